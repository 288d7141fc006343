#pragma once

#include "engine/net/HttpFetch.h"
#include "game/app/Singleton.h"
#include "game/update/UpdateJournal.h"
#include "game/update/VersionList.h"

#include <any>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct DownloadResult;

// Updates the game tables from an update server: fetches the server's table list, compares it
// with the tables on disk and downloads the changed ones one at a time, each verified against
// its MD5. Only once all are in, and the game could run on them with the current save, do they
// replace the old files in the data folder's "ResTxt/"; otherwise nothing changes.
class UpdataDataManger : public Singleton<UpdataDataManger> {
  public:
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
    // The script files among them, without ".lua" (the table list names none any more).
    std::vector<std::string> updateDataNameList;
    std::int32_t maxDataNum = 0;
    // The last check found no table list on the server: HTTP 404, or no server to ask.
    bool serverListAbsent = false;

    UpdateJournal journal;

  private:
    void OnServerList(const std::string& url, const std::string& localdata,
                      const DownloadResult& result);
    void DownLoadData();
    void OnDataDownloaded(const std::string& name, const std::string& url,
                          const DownloadResult& result);
    // Checks the fetched tables together with the rest and installs them, or refuses them all.
    void InstallFetched();
    // The bytes the game reads for the table file `name` now: the data folder's, else the
    // shipped one; false with `error` when neither can be read.
    bool CurrentTable(const std::string& name, std::string& bytes, std::string& error) const;

    // The order in which updateVersionData is fetched.
    std::deque<std::string> fetchOrder_;
    // Verified downloads waiting for the check, name to bytes.
    std::map<std::string, std::string> fetched_;
};

}  // namespace game
