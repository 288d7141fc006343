#include "game/update/DownLoadHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/net/HttpTransfer.h"
#include "game/resources/FileUtils.h"
#include "game/update/AppMainNode.h"
#include "game/update/Gzip.h"
#include "game/update/InstallGate.h"
#include "game/update/Md5.h"
#include "game/update/UpdateLimits.h"
#include "game/update/UpdateManager.h"
#include "game/update/ZipExtract.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace game {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void WriteInPlace(const std::string& path, std::string_view bytes) {
    std::string error;
    if (!WriteUpdateFile(path, bytes, error))
        throw std::runtime_error(error);
}

std::uint64_t SizeOf(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

// One download or extraction on its own worker thread.
class DownLoadHelper::Job : public eng::FetchControl {
  public:
    using Work = std::function<void(Job& job, DownloadResult& result)>;

    explicit Job(Work work) : work_(std::move(work)) {}
    ~Job() override {
        stop_.store(true, std::memory_order_relaxed);
        if (worker_.joinable())
            worker_.join();
    }

    void Start() {
        worker_ = std::thread([this] {
            DownloadResult result;
            try {
                work_(*this, result);
                result.ok = true;
            } catch (const std::exception& e) {
                result.ok = false;
                result.error = e.what();
            }
            result_ = std::move(result);
            done_.store(true, std::memory_order_release);
        });
    }

    void SetProgress(float fraction) override {
        progress_.store(std::clamp(fraction, 0.0f, 1.0f), std::memory_order_release);
    }
    const std::atomic<bool>& StopRequested() const override { return stop_; }

    bool Done() const { return done_.load(std::memory_order_acquire); }
    float Progress() const { return progress_.load(std::memory_order_acquire); }
    // Only once Done().
    const DownloadResult& Result() const { return result_; }

    DownloadBack completion;
    ProgressBack progress;
    float reported = -1.0f;

  private:
    Work work_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0.0f};
    DownloadResult result_;
};

DownLoadHelper::DownLoadHelper() = default;
DownLoadHelper::~DownLoadHelper() = default;

DownLoadHelper* DownLoadHelper::GetInstance() {
    eng::Node* node = FindOrMakeAppMainNode();
    return node ? node->AddComponent<DownLoadHelper>() : nullptr;
}

bool DownLoadHelper::Busy() const {
    return job_ != nullptr;
}

void DownLoadHelper::Begin(std::unique_ptr<Job> job, DownloadBack completion,
                           ProgressBack progress) {
    if (job_) {
        DownloadResult busy;
        busy.error = "DownLoadHelper: a job is already running";
        if (completion)
            completion(busy);
        return;
    }
    job->completion = std::move(completion);
    job->progress = std::move(progress);
    job_ = std::move(job);
    job_->Start();
}

void DownLoadHelper::StartDownload(const std::string& url, const std::string& saveFile,
                                   const std::string& outFile, DownloadBack completion,
                                   ProgressBack progress, const std::string& expectedMd5,
                                   ContentCheck check, std::size_t maxBytes) {
    UpdateLimits limits = UpdateLimits::Current();
    if (maxBytes != 0)
        limits.maxFileBytes = std::min(limits.maxFileBytes, maxBytes);
    eng::HttpRequest request{url, std::nullopt, eng::HttpLimits::Defaults()};
    request.limits.maxResponseBytes =
        std::min(request.limits.maxResponseBytes, limits.maxFileBytes);
    auto work = [request, saveFile, outFile, limits, expectedMd5, check](Job& job,
                                                                         DownloadResult& result) {
        eng::Bytes body;
        try {
            body = eng::PerformHttp(request, job);
        } catch (const eng::HttpError& e) {
            throw std::runtime_error(request.url + ": " + e.what());
        }
        result.bytesFetched = body.size();
        std::string data(body.begin(), body.end());
        const bool gz = saveFile.ends_with(".gz");
        const bool zip = saveFile.ends_with(".zip");
        // In memory, `outFile` only names the download in messages.
        const std::string target = gz || saveFile.empty() ? outFile : saveFile;
        if (gz)
            data = Gunzip(data, limits.maxFileBytes);
        if (!expectedMd5.empty()) {
            result.md5 = Md5Hex(data);
            if (result.md5 != Lower(expectedMd5))
                throw std::runtime_error("MD5 mismatch for " + target + ": the list says " +
                                         expectedMd5 + ", the download has " + result.md5);
        }
        if (check) {
            if (const std::string problem = check(data); !problem.empty())
                throw std::runtime_error(target + " is not usable: " + problem);
        }
        if (saveFile.empty()) {
            result.bytes = std::move(data);
            return;
        }
        WriteInPlace(target, data);
        if (!zip) {
            result.installed.push_back(target);
            result.installedBytes = data.size();
            return;
        }
        std::vector<std::string> names;
        try {
            names = ExtractZip(target, outFile, limits, EUpdateRoute::Archive, {},
                               &job.StopRequested());
        } catch (...) {
            std::error_code ec;
            std::filesystem::remove(target, ec);
            throw;
        }
        for (const auto& name : names) {
            const auto path = std::filesystem::path(outFile) / name;
            result.installed.push_back(path.string());
            result.installedBytes += SizeOf(path);
        }
    };
    Begin(std::make_unique<Job>(std::move(work)), std::move(completion), std::move(progress));
}

void DownLoadHelper::StartUnZip(const std::string& zipFile, const std::string& outFile,
                                DownloadBack completion, ProgressBack progress,
                                bool isUnZipOverRelease, EUpdateRoute route) {
    eng::Log::Message("StartUnZip ZipFile==  " + zipFile + "    outFile  =" + outFile);
    const UpdateLimits limits = UpdateLimits::Current();
    auto work = [zipFile, outFile, limits, isUnZipOverRelease, route](Job& job,
                                                                      DownloadResult& result) {
        const auto names = ExtractZip(
            zipFile, outFile, limits, route, [&job](float p) { job.SetProgress(p); },
            &job.StopRequested());
        for (const auto& name : names) {
            const auto path = std::filesystem::path(outFile) / name;
            result.installed.push_back(path.string());
            result.installedBytes += SizeOf(path);
        }
        if (isUnZipOverRelease) {
            std::error_code ec;
            std::filesystem::remove(zipFile, ec);
        }
    };
    Begin(std::make_unique<Job>(std::move(work)), std::move(completion), std::move(progress));
}

void DownLoadHelper::startUnZip(const std::string& data) {
    (void)data;
    // This helper only relays the report; the extraction gets a helper of its own.
    if (!job_)
        eng::Destroy(this);
    UpdateManager::Instance().UnZipResource(false);
}

void DownLoadHelper::Update() {
    if (!job_)
        return;
    if (!job_->Done()) {
        const float progress = job_->Progress();
        if (job_->progress && progress != job_->reported) {
            job_->reported = progress;
            job_->progress(progress);
        }
        return;
    }
    std::unique_ptr<Job> job = std::move(job_);
    // The helper's one job is over; it goes before the answer may start the next one.
    eng::Destroy(this);
    if (job->progress)
        job->progress(1.0f);
    if (job->completion) {
        try {
            job->completion(job->Result());
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("DownLoadHelper: completion failed: ") + e.what());
        }
    }
}

void DownLoadHelper::OnDestroy() {
    job_.reset();
}

}  // namespace game
