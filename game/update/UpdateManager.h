#pragma once

#include "engine/net/HttpFetch.h"
#include "game/app/Singleton.h"
#include "game/update/UpdateJournal.h"
#include "game/update/VersionList.h"

#include <any>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace game {

class Timer;
struct DownloadResult;

// The resource side of the content update: unpacks the resource archive shipped with the app
// into the data folder, asks the update server for the current resource version and installs
// its archive, and brings the listed resource files up to date by their MD5 sums.
class UpdateManager : public Singleton<UpdateManager> {
  public:
    static constexpr const char* kArchiveName = "Resource.zip";
    // The data file that remembers the installed resource version across runs.
    static constexpr const char* kClientVersionFile = "Version/ClientResVersion.txt";
    // Version checks in one procedure; a server that keeps announcing new versions is stopped.
    static constexpr int kMaxServerChecks = 4;

    UpdateManager() = default;

    // Stores the server URL and, 0.5 seconds later, runs the archive check.
    void CheckResource(const std::string& url);
    // Unpacks the shipped archive on the first run, then goes on to the version check.
    void CheckResourceUnZip();
    // Extracts the archive once per process into the data folder.
    void UnZipResource(bool isStringAssets);
    // Asks the server for "/version.txt"; the reply goes to CheckBack.
    void CheckClientAndRes();
    // Reads the server's JSON reply {"ret", "version", "url"} and decides what follows.
    void CheckBack(const std::string& info);
    // Installs the server's archive when its version is new, else a left-over local one.
    void CheckOrDownLoadNewVersion();
    // Fetches the server's resource list and downloads every changed file (as ".gz").
    void CheckResourceList();
    // Downloads the next file of the resource list.
    void DownLoadGZFile();
    // Records `name` with `md5` in the local resource list and writes the list.
    void saveLocalVersion(const std::string& name, const std::string& md5);
    // Progress of the current step; no screen shows it.
    void sendLoadingEvent(const std::string& tip, float progress);

    std::string UpdateResUrl;
    std::string serverUrl;
    std::int32_t clientResVersion = 0;
    std::int32_t serverResVersion = 0;
    std::int32_t clientRet = 0;
    VersionMap localVersionData;
    bool reUnzip = false;
    bool isFifstUnZip = false;
    bool bPreLoad = false;
    static inline bool isShowSuggestUpdata = true;
    static inline bool isRoadedLua = false;

    // The archive and version procedure (CheckResource, CheckClientAndRes).
    UpdateJournal journal;
    // The resource list procedure (CheckResourceList).
    UpdateJournal listJournal;

  private:
    void OnArchiveCheckTimer(Timer& timer);
    void OnServerCheckTimer(Timer& timer);
    void ScheduleServerCheck(float seconds);
    void PreLoad();
    bool CopyShippedArchive();
    void OnVersionReply(const DownloadResult& result);
    void OnVersionDownloaded(const std::string& zip, const DownloadResult& result);
    void OnResourceListDownloaded(const std::string& url, const DownloadResult& result);
    void OnGZFileDownloaded(const std::string& name, const std::string& url,
                            const DownloadResult& result);
    // The version archive's URL: "url" of the reply, taken relative to the server when it has
    // no scheme.
    std::string ArchiveUrl() const;
    void LoadClientVersion();
    void SaveClientVersion();
    void NoteInstalled(UpdateJournal& log, const std::string& url, const DownloadResult& result);

    int serverChecks_ = 0;
    bool clientVersionLoaded_ = false;
    VersionMap listedFiles_;
    std::deque<std::string> fetchOrder_;
    std::int32_t listedCount_ = 0;
};

}  // namespace game
