/*
 * Runs content downloads and archive extractions as jobs that Update advances one step a frame. A
 * Start call builds a job and hands it to Begin; Update then calls Step until it reports success
 * or throws. A download job waits for its fetch, unpacks, verifies and writes the data, and for a
 * zip goes on stepping the extraction over later frames. Failures travel as exceptions up to
 * Update, which turns them into the result's error text. The helper is marked for destruction
 * before the completion runs, so follow-up work needs another helper.
 */
#include "game/update/DownLoadHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/net/HttpFetch.h"
#include "game/resources/FileUtils.h"
#include "game/update/AppMainNode.h"
#include "game/update/Gzip.h"
#include "game/update/InstallGate.h"
#include "game/update/Md5.h"
#include "game/update/UpdateLimits.h"
#include "game/update/UpdateManager.h"
#include "game/update/ZipExtract.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace game {
namespace {

// Used on the listed MD5, which may be in upper case. The unsigned char parameter matters:
// std::tolower is undefined for negative values, which a plain char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Turns a failed write into an exception, so that it ends the job through the same catch in Update
// as every other step that throws.
void WriteInPlace(const std::string& path, std::string_view bytes) {
    std::string error;
    if (!WriteUpdateFile(path, bytes, error))
        throw std::runtime_error(error);
}

// Gives 0 when the size cannot be read; the error_code overload keeps a failed count from failing
// an extraction that has already finished.
std::uint64_t SizeOf(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

// One download or extraction, advanced a step each frame on the frame thread: the request runs
// in the transport (libcurl's worker, or the browser's fetch between frames), the checks and the
// writes here, an archive a few entries a frame.
class DownLoadHelper::Job {
  public:
    virtual ~Job() = default;
    // Advances the job; true once it has succeeded. Throws what makes it fail.
    virtual bool Step(DownloadResult& result) = 0;
    virtual float Progress() const = 0;

    // Lives in the job so that details noted before a throw, such as the HTTP status, still reach
    // the completion.
    DownloadResult result;
    DownloadBack completion;
    ProgressBack progress;
    // Starts below any real progress, so that a first value of 0 already counts as a change and is
    // reported.
    float reported = -1.0f;
};

namespace {

// An archive is unpacked about this much a frame.
constexpr std::uint64_t kUnpackBytesPerStep = std::uint64_t{4} << 20;

// Called only after the last step, so a failed extraction lists no files. Sizes are read back from
// disk and added up: files of 300 and 200 bytes give 500.
void NoteExtracted(const ZipExtraction& zip, const std::string& folder, DownloadResult& result) {
    for (const auto& name : zip.Installed()) {
        const auto path = std::filesystem::path(folder) / name;
        result.installed.push_back(path.string());
        result.installedBytes += SizeOf(path);
    }
}

class UnZipJob final : public DownLoadHelper::Job {
  public:
    UnZipJob(std::string zipFile, std::string outFile, UpdateLimits limits, bool removeAfter,
             EUpdateRoute route)
        : zipFile_(std::move(zipFile)),
          outFile_(std::move(outFile)),
          limits_(limits),
          removeAfter_(removeAfter),
          route_(route) {}

    bool Step(DownloadResult& out) override {
        // Opened on the first step and not in the constructor, because an exception here is caught
        // by Update, while one thrown in StartUnZip would reach the caller.
        if (!zip_)
            zip_ = std::make_unique<ZipExtraction>(zipFile_, outFile_, limits_, route_);
        if (!zip_->Step(kUnpackBytesPerStep))
            return false;
        NoteExtracted(*zip_, outFile_, out);
        if (removeAfter_) {
            // A failure to delete the archive is ignored: the files are in place, so the job still
            // succeeds.
            std::error_code ec;
            std::filesystem::remove(zipFile_, ec);
        }
        return true;
    }
    float Progress() const override { return zip_ ? zip_->Progress() : 0.0f; }

  private:
    std::string zipFile_;
    std::string outFile_;
    UpdateLimits limits_;
    bool removeAfter_;
    EUpdateRoute route_;
    std::unique_ptr<ZipExtraction> zip_;
};

// Works in two phases told apart by zip_: while it is null the job waits for the fetch and then
// handles the whole body in one step; once it is set, each step only continues the extraction.
class DownloadJob final : public DownLoadHelper::Job {
  public:
    struct Order {
        std::string url;
        std::string saveFile;
        std::string outFile;
        UpdateLimits limits;
        std::string expectedMd5;
        DownLoadHelper::ContentCheck check;
    };

    explicit DownloadJob(Order order) : order_(std::move(order)) {
        eng::HttpLimits limits = eng::HttpLimits::Defaults();
        // Caps the reply at the smaller of the two limits. For ".gz" the same maxFileBytes bounds
        // the unpacked data again in Step, since a small reply can unpack to a large file.
        limits.maxResponseBytes = std::min(limits.maxResponseBytes, order_.limits.maxFileBytes);
        fetch_ = eng::HttpFetch::Get(order_.url, limits);
    }

    bool Step(DownloadResult& out) override {
        if (zip_)
            return StepArchive(out);
        if (!fetch_->IsDone())
            return false;
        if (!fetch_->Error().empty()) {
            // Status and reachability are stored before the throw, because the exception carries
            // only text.
            out.httpStatus = fetch_->ErrorStatus();
            out.unreachable = fetch_->Unreachable();
            throw std::runtime_error(order_.url + ": " + fetch_->Error());
        }
        const eng::Bytes& body = fetch_->Bytes();
        out.bytesFetched = body.size();
        // `body` refers to memory of the fetch, so the data is copied out before Dispose is
        // called.
        std::string data(body.begin(), body.end());
        fetch_->Dispose();
        const std::string& saveFile = order_.saveFile;
        // The ending decides what outFile means. With saveFile "a.txt.gz" and outFile "a.txt", the
        // target is "a.txt"; with "p.zip" and "out", the archive goes to "p.zip" and its entries
        // under "out".
        const bool gz = saveFile.ends_with(".gz");
        const bool zip = saveFile.ends_with(".zip");
        // In memory, `outFile` only names the download in messages.
        const std::string target = gz || saveFile.empty() ? order_.outFile : saveFile;
        if (gz)
            data = Gunzip(data, order_.limits.maxFileBytes);
        if (!order_.expectedMd5.empty()) {
            out.md5 = Md5Hex(data);
            // Only the listed value is lower-cased, so the comparison relies on Md5Hex giving
            // lower-case digits.
            if (out.md5 != Lower(order_.expectedMd5))
                throw std::runtime_error("MD5 mismatch for " + target + ": the list says " +
                                         order_.expectedMd5 + ", the download has " + out.md5);
        }
        // Runs after the MD5 test and before any write, so the check sees the unpacked, matching
        // data and can still stop the installation.
        if (order_.check) {
            if (const std::string problem = order_.check(data); !problem.empty())
                throw std::runtime_error(target + " is not usable: " + problem);
        }
        if (saveFile.empty()) {
            out.bytes = std::move(data);
            return true;
        }
        WriteInPlace(target, data);
        if (!zip) {
            out.installed.push_back(target);
            out.installedBytes = data.size();
            return true;
        }
        // Must be set before Guarded runs, whose handler removes the file named here.
        archive_ = target;
        Guarded([this] {
            zip_ = std::make_unique<ZipExtraction>(archive_, order_.outFile, order_.limits,
                                                   EUpdateRoute::Archive);
        });
        return StepArchive(out);
    }

    // Download and extraction are reported on separate scales and not combined, so the value can
    // drop when a zip moves from one to the other.
    float Progress() const override {
        return zip_ ? zip_->Progress() : (fetch_->IsDisposed() ? 1.0f : fetch_->Progress());
    }

  private:
    bool StepArchive(DownloadResult& out) {
        bool done = false;
        Guarded([this, &done] { done = zip_->Step(kUnpackBytesPerStep); });
        if (done)
            NoteExtracted(*zip_, order_.outFile, out);
        return done;
    }

    // A saved archive that cannot be extracted is removed again.
    template <typename Call>
    void Guarded(Call&& call) {
        try {
            call();
        } catch (...) {
            // The extraction is dropped first, so that whatever it holds is released before the
            // archive is removed. The rethrow lets Update record the reason.
            zip_.reset();
            std::error_code ec;
            std::filesystem::remove(archive_, ec);
            throw;
        }
    }

    Order order_;
    std::shared_ptr<eng::HttpFetch> fetch_;
    std::string archive_;
    std::unique_ptr<ZipExtraction> zip_;
};

}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete Job
// type, which the header only declares.
DownLoadHelper::DownLoadHelper() = default;
DownLoadHelper::~DownLoadHelper() = default;

// No instance is shared: each call adds another component, so jobs started through separate calls
// run side by side.
DownLoadHelper* DownLoadHelper::GetInstance() {
    eng::Node* node = FindOrMakeAppMainNode();
    return node ? node->AddComponent<DownLoadHelper>() : nullptr;
}

bool DownLoadHelper::Busy() const {
    return job_ != nullptr;
}

// Replaces job_ without looking at it, so callers go through RefuseWhenBusy first; a running job
// would otherwise be dropped unanswered.
void DownLoadHelper::Begin(std::unique_ptr<Job> job, DownloadBack completion,
                           ProgressBack progress) {
    job->completion = std::move(completion);
    job->progress = std::move(progress);
    job_ = std::move(job);
}

// A refusal is answered at once, before the Start call returns, and leaves the running job alone.
// Callers must be ready for a completion that comes this early.
bool DownLoadHelper::RefuseWhenBusy(const DownloadBack& completion) {
    if (!job_)
        return false;
    DownloadResult busy;
    busy.error = "DownLoadHelper: a job is already running";
    if (completion)
        completion(busy);
    return true;
}

void DownLoadHelper::StartDownload(const std::string& url, const std::string& saveFile,
                                   const std::string& outFile, DownloadBack completion,
                                   ProgressBack progress, const std::string& expectedMd5,
                                   ContentCheck check, std::size_t maxBytes) {
    if (RefuseWhenBusy(completion))
        return;
    // maxBytes can only tighten the limit: with a limit of 1000, a maxBytes of 200 gives 200,
    // while 5000 leaves 1000.
    UpdateLimits limits = UpdateLimits::Current();
    if (maxBytes != 0)
        limits.maxFileBytes = std::min(limits.maxFileBytes, maxBytes);
    DownloadJob::Order order{url, saveFile, outFile, limits, expectedMd5, std::move(check)};
    Begin(std::make_unique<DownloadJob>(std::move(order)), std::move(completion),
          std::move(progress));
}

void DownLoadHelper::StartUnZip(const std::string& zipFile, const std::string& outFile,
                                DownloadBack completion, ProgressBack progress,
                                bool isUnZipOverRelease, EUpdateRoute route) {
    eng::Log::Message("StartUnZip ZipFile==  " + zipFile + "    outFile  =" + outFile);
    if (RefuseWhenBusy(completion))
        return;
    Begin(std::make_unique<UnZipJob>(zipFile, outFile, UpdateLimits::Current(), isUnZipOverRelease,
                                     route),
          std::move(completion), std::move(progress));
}

// A helper that has a job of its own stays until Update has answered it; an idle one has nothing
// left to do and goes now.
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
    bool done = false;
    try {
        done = job_->Step(job_->result);
        job_->result.ok = done;
    } catch (const std::exception& e) {
        done = true;
        job_->result.ok = false;
        job_->result.error = e.what();
    }
    if (!done) {
        const float progress = job_->Progress();
        // Reported only when the value differs from the last one sent, so a stalled job does not
        // call back every frame.
        if (job_->progress && progress != job_->reported) {
            job_->reported = progress;
            job_->progress(progress);
        }
        return;
    }
    // Moved to a local so that Busy() is already false inside the callbacks and OnDestroy cannot
    // free the job while its completion runs.
    std::unique_ptr<Job> job = std::move(job_);
    // The helper's one job is over; it goes before the answer may start the next one.
    eng::Destroy(this);
    // Sent for failed jobs too, so 1.0 means finished; only result.ok tells success.
    if (job->progress)
        job->progress(1.0f);
    if (job->completion) {
        try {
            job->completion(job->result);
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("DownLoadHelper: completion failed: ") + e.what());
        }
    }
}

// A job cut off here gets no completion call.
void DownLoadHelper::OnDestroy() {
    job_.reset();
}

}  // namespace game
