#pragma once

#include "engine/core/Component.h"
#include "game/update/InstallGate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// How a download or an extraction ended.
struct DownloadResult {
    bool ok = false;
    std::string error;
    // Bytes received from the server.
    std::uint64_t bytesFetched = 0;
    // The MD5 of the verified file, when one was asked for.
    std::string md5;
    // Full paths of the files written, in order.
    std::vector<std::string> installed;
    std::uint64_t installedBytes = 0;
    // The download itself, when it was asked to be kept in memory (an empty save file).
    std::string bytes;
    // The HTTP status of a failed reply ("HTTP 404"); 0 when none came or the reply was fine.
    long httpStatus = 0;
    // The server could not be reached at all.
    bool unreachable = false;
};

// Downloads and archive extractions of the content update, one job per helper, advanced each
// frame and answered on the frame thread (no thread of its own: the request runs in the
// transport); a helper removes itself once it has answered. A component on the node "AppMain".
class DownLoadHelper : public eng::Component {
  public:
    using DownloadBack = std::function<void(const DownloadResult& result)>;
    using ProgressBack = std::function<void(float progress)>;
    // Looks at a verified download before it is installed; a non-empty answer says what is
    // wrong with it, and nothing is installed. Runs on the frame thread.
    using ContentCheck = std::function<std::string(const std::string& bytes)>;

    // A new helper on "AppMain" for one job; null without a world.
    static DownLoadHelper* GetInstance();

    DownLoadHelper();
    ~DownLoadHelper() override;
    std::unique_ptr<eng::Component> Clone() const override {
        return std::make_unique<DownLoadHelper>();
    }

    // Downloads `url`. A `saveFile` ending in ".gz" is unpacked into the file `outFile` (the
    // packed form is not kept); one ending in ".zip" is saved and extracted into the folder
    // `outFile`, and removed again when extraction fails; any other download is saved as
    // `saveFile`; with an empty `saveFile` nothing is written, the result holds the bytes and
    // `outFile` only names the download in messages.
    // With `expectedMd5`, the unpacked file (or the archive) must have that MD5. Every file is
    // written under a temporary name, never through a link, and renamed into place only once
    // complete and verified, so a failure installs nothing. `maxBytes`, when not 0, caps the
    // reply and its unpacked form below UpdateLimits::maxFileBytes.
    void StartDownload(const std::string& url, const std::string& saveFile,
                       const std::string& outFile, DownloadBack completion,
                       ProgressBack progress = {}, const std::string& expectedMd5 = {},
                       ContentCheck check = {}, std::size_t maxBytes = 0);
    // Extracts the zip archive `zipFile` into the folder `outFile`, all or nothing; with
    // `isUnZipOverRelease` the archive is deleted after a successful extraction. `route` says
    // which archive it is, for the install gate.
    void StartUnZip(const std::string& zipFile, const std::string& outFile, DownloadBack completion,
                    ProgressBack progress, bool isUnZipOverRelease,
                    EUpdateRoute route = EUpdateRoute::Archive);
    // The platform's asset copy reports that the shipped archive is in the data folder.
    void startUnZip(const std::string& data);

    bool Busy() const;

    // One job's steps; the kinds live beside the helper.
    class Job;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    bool RefuseWhenBusy(const DownloadBack& completion);
    void Begin(std::unique_ptr<Job> job, DownloadBack completion, ProgressBack progress);

    std::unique_ptr<Job> job_;
};

}  // namespace game
