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
#include <vector>

namespace game {

struct DownloadResult;

// Updates the game tables from an update server: fetches the server's table list, compares it
// with the local one and downloads the changed files one at a time into the data folder's
// "ResTxt/", each verified against its MD5 before it replaces the old file.
class UpdataDataManger : public Singleton<UpdataDataManger> {
  public:
    // Recorded for a file while it is being replaced, so an interrupted update fetches it again.
    static constexpr const char* kPendingMd5 = "12121211";

    UpdataDataManger() = default;

    // Fetches `url` + "/md5_list.txt" and compares it with the local table list.
    void StartCheckDataUpdate(const std::string& url);
    // Picks the files to fetch from the server list and starts fetching them.
    void CheckUpdataFile(const std::string& serverdata, const std::string& localdata);
    // Records `name` with `md5` in the local table list and writes the list.
    void saveLocalVersion(const std::string& name, const std::string& md5);

    // "<data folder>/ResTxt/md5_list.txt".
    std::string LocalListPath() const;

    std::string UpdateURL;
    std::string localres = "ResTxt/";
    std::string md5File = "md5_list.txt";
    VersionMap localVersionData;
    // The files still to fetch, name to MD5.
    VersionMap updateVersionData;
    // The script files among them, without ".lua".
    std::vector<std::string> updateDataNameList;
    std::int32_t maxDataNum = 0;

    UpdateJournal journal;

  private:
    void OnServerList(const std::shared_ptr<eng::HttpFetch>& www, const std::any& param);
    void DownLoadData();
    void OnDataDownloaded(const std::string& name, const std::string& url,
                          const DownloadResult& result);
    bool IsTableName(const std::string& name) const;

    // The order in which updateVersionData is fetched.
    std::deque<std::string> fetchOrder_;
};

}  // namespace game
