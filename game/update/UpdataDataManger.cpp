/*
 * Brings the game tables in step with a server's list of names and MD5s. StartCheckDataUpdate
 * fetches the list, CheckUpdataFile queues the tables whose bytes on disk differ, and DownLoadData
 * and OnDataDownloaded take turns until the queue is empty, keeping the bytes in memory.
 * InstallFetched then judges the new tables together with the current ones and the save before it
 * writes any of them. The steps run from download callbacks and share fetchOrder_, fetched_ and
 * updateVersionData, so runs must not overlap. A table that cannot be fetched, checked or written
 * ends the run through journal.Fail.
 */
#include "game/update/UpdataDataManger.h"

#include "engine/core/Log.h"
#include "game/player/GameData.h"
#include "game/resources/FilePath.h"
#include "game/resources/FileUtils.h"
#include "game/update/DownLoadHelper.h"
#include "game/update/InstallGate.h"
#include "game/update/ListedFile.h"
#include "game/update/Md5.h"
#include "game/update/SafeName.h"
#include "game/update/TableCheck.h"
#include "game/update/UpdateLimits.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace game {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string UpdataDataManger::LocalListPath() const {
    return FilePath::GetDataFilePath(localres + md5File, false);
}

void UpdataDataManger::StartCheckDataUpdate(const std::string& url) {
    journal.Begin();
    UpdateURL = url;
    serverListAbsent = false;
    const std::string listPath = LocalListPath();
    std::string localdata;
    std::string error;
    // A missing local list is no error and leaves `localdata` empty; one that exists but cannot be
    // read ends the run.
    if (FileUtils::FileExists(listPath) && !ReadUpdateFile(listPath, localdata, error)) {
        journal.Fail(error);
        return;
    }
    DownLoadHelper* helper = DownLoadHelper::GetInstance();
    if (!helper) {
        journal.Fail("no world to run the download in");
        return;
    }
    const std::string listUrl = UpdateURL + "/" + md5File;
    // The callback keeps a bare `this`, so this object has to outlive the download. The URL and
    // the local list are captured by value because the locals are gone by then.
    helper->StartDownload(
        listUrl, "", "",
        [this, listUrl, localdata](const DownloadResult& result) {
            OnServerList(listUrl, localdata, result);
        },
        {}, {}, {}, UpdateLimits::Current().maxListBytes);
}

void UpdataDataManger::OnServerList(const std::string& url, const std::string& localdata,
                                    const DownloadResult& result) {
    std::string serverdata;
    if (!result.ok) {
        // Set only for a 404 or an unreachable server, so other failures can be told from a server
        // that has no list. Either way the empty `serverdata` goes on to CheckUpdataFile, which
        // ends the run.
        serverListAbsent = result.httpStatus == 404 || result.unreachable;
        journal.Note("cannot fetch " + result.error);
    } else {
        serverdata = result.bytes;
        journal.Note("fetched " + url + " (" + std::to_string(serverdata.size()) + " bytes)");
    }
    CheckUpdataFile(serverdata, localdata);
}

void UpdataDataManger::CheckUpdataFile(const std::string& serverdata,
                                       const std::string& localdata) {
    // StartCheckDataUpdate has already begun the journal; this serves a direct call with list text
    // in hand.
    if (journal.State() != EUpdateState::Running)
        journal.Begin();
    if (serverdata.empty()) {
        eng::Log::Error(" httperror   url=" + UpdateURL);
        journal.Fail("no table list from " + UpdateURL);
        return;
    }
    std::string_view text = serverdata;
    if (text.ends_with('#'))
        text.remove_suffix(1);
    const auto entries = SplitVersionList(text);
    if (text.size() > UpdateLimits::Current().maxListBytes ||
        entries.size() > UpdateLimits::Current().maxListEntries) {
        journal.Fail("the table list is larger than " +
                     std::to_string(UpdateLimits::Current().maxListBytes) +
                     " bytes or has more than " +
                     std::to_string(UpdateLimits::Current().maxListEntries) + " entries");
        return;
    }

    // An earlier run that failed may have left queued names and fetched bytes behind, and
    // InstallFetched would install those along with the new ones.
    updateVersionData.clear();
    fetchOrder_.clear();
    fetched_.clear();
    localVersionData = localdata.empty() ? VersionMap{} : ReadVersionMap(localdata);
    for (const auto& fields : entries) {
        if (fields.size() != 2) {
            journal.Refuse("refused the table list entry \"" +
                           PrintableName(fields.empty() ? "" : fields[0]) + "\": not name:md5");
            continue;
        }
        const std::string& name = fields[0];
        // A refused entry is skipped and the rest of the list still goes ahead.
        if (!AcceptListedFile(name, fields[1], EUpdateRoute::Tables, journal))
            continue;
        // Md5Hex gives lower-case digits, while IsMd5Text also lets upper-case ones through, so
        // the text is lowered before the two are compared.
        const std::string md5 = Lower(fields[1]);
        // The bytes on disk decide, so a damaged or replaced table is fetched again whatever
        // the local list says.
        std::string onDisk;
        std::string error;
        const std::string path = FilePath::GetDataFilePath(localres + name, false);
        if (FileUtils::FileExists(path) && ReadUpdateFile(path, onDisk, error) &&
            Md5Hex(onDisk) == md5) {
            // The table is already right and only the local list lags behind, so the list is
            // corrected without a download.
            if (localVersionData[name] != md5)
                saveLocalVersion(name, md5);
            continue;
        }
        // A name queued twice is fetched once: the queue keeps its first place, while the map
        // below takes the MD5 of the later entry.
        if (!updateVersionData.contains(name))
            fetchOrder_.push_back(name);
        updateVersionData[name] = md5;
    }

    // Stays fixed while the queue shrinks; DownLoadData reads 0 as "nothing had to be fetched".
    maxDataNum = static_cast<std::int32_t>(fetchOrder_.size());
    updateDataNameList.clear();
    DownLoadData();
}

// Starts one download at a time and is called again after each success. An empty queue means
// either that there was nothing to do or that the fetched tables are ready to install.
void UpdataDataManger::DownLoadData() {
    if (fetchOrder_.empty()) {
        if (fetched_.empty()) {
            journal.Finish(maxDataNum == 0 ? "tables are up to date" : "tables updated");
            return;
        }
        InstallFetched();
        return;
    }
    const std::string name = fetchOrder_.front();
    const std::string url = ListedFileUrl(UpdateURL, name);
    DownLoadHelper* helper = DownLoadHelper::GetInstance();
    if (!helper) {
        journal.Fail("no world to run the download in");
        return;
    }
    helper->StartDownload(
        url, "", localres + name,
        [this, name, url](const DownloadResult& result) { OnDataDownloaded(name, url, result); },
        {}, updateVersionData[name],
        // A table that would not decode would keep the game on its loading screen for good.
        [name](const std::string& bytes) { return TableFileProblem(name, bytes); });
}

void UpdataDataManger::OnDataDownloaded(const std::string& name, const std::string& url,
                                        const DownloadResult& result) {
    // Stopping here leaves the installed tables as they were, since nothing is written before the
    // whole queue has been fetched.
    if (!result.ok) {
        eng::Log::Error("DownLoadData   error " + url);
        eng::Log::Error(result.error);
        journal.Fail(result.error);
        return;
    }
    journal.Note("fetched " + url + " (" + std::to_string(result.bytesFetched) + " bytes)");
    journal.Note("verified " + name + " md5 " + result.md5);
    fetched_[name] = result.bytes;
    // The front is still `name`, because DownLoadData reads it without removing it. It must go
    // before the next call, or the same table would be fetched again.
    fetchOrder_.pop_front();
    DownLoadData();
}

bool UpdataDataManger::CurrentTable(const std::string& name, std::string& bytes,
                                    std::string& error) const {
    // The installed copy wins over the shipped one. If it exists but cannot be read, the call
    // fails instead of falling back, so the new tables are not checked against a different one.
    const std::string installed = FilePath::GetDataFilePath(localres + name, false);
    if (FileUtils::FileExists(installed))
        return ReadUpdateFile(installed, bytes, error);
    const std::string shipped = FilePath::GetDataFilePath(localres + name, true);
    return ReadUpdateFile(shipped, bytes, error);
}

void UpdataDataManger::InstallFetched() {
    // TableSetProblems needs the full set, so tables that were not fetched are filled in from the
    // current ones. With only SceneConfig fetched, the hero and language tables come from
    // CurrentTable.
    std::map<std::string, std::string> tables = fetched_;
    for (const std::string& name : GameTableFiles()) {
        if (tables.contains(name))
            continue;
        std::string error;
        if (!CurrentTable(name, tables[name], error)) {
            journal.Fail("cannot check the new tables against " + name + ": " + error);
            return;
        }
    }
    // Stays unset when there is no save, which skips the id check. A save that exists but cannot
    // be read fails the run, because its ids could not be checked.
    std::optional<std::string> save;
    const std::string savePath = GameData::SavePath();
    if (FileUtils::FileExists(savePath)) {
        std::string error;
        save.emplace();
        if (!ReadUpdateFile(savePath, *save, error)) {
            journal.Fail(error);
            return;
        }
    }
    const std::vector<std::string> problems = TableSetProblems(tables, save);
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            eng::Log::Warning("update refused the new tables: " + problem);
        std::string why = "refused the new tables, the old ones stay: " + problems.front();
        if (problems.size() > 1)
            why += " (and " + std::to_string(problems.size() - 1) + " more problems)";
        journal.Fail(why);
        return;
    }
    // Every new table is written beside its old one first, so a full disk cannot leave a mix
    // of new and old tables; the renames that follow cannot run out of space.
    std::vector<std::string> written;
    // Safe to call with some renames already done: removing a ".next" file that is gone is no
    // error, and the error_code overload reports failures without throwing.
    auto dropWritten = [&written] {
        std::error_code ec;
        for (const std::string& path : written)
            std::filesystem::remove(path + ".next", ec);
    };
    for (const auto& [name, bytes] : fetched_) {
        const std::string path = FilePath::GetDataFilePath(localres + name, false);
        std::string error;
        if (!WriteUpdateFile(path + ".next", bytes, error)) {
            dropWritten();
            journal.Fail(error);
            return;
        }
        // Noted only after the write succeeded, so the list names just the files that dropWritten
        // has to remove.
        written.push_back(path);
    }
    for (const auto& [name, bytes] : fetched_) {
        const std::string path = FilePath::GetDataFilePath(localres + name, false);
        std::error_code ec;
        std::filesystem::rename(path + ".next", path, ec);
        if (ec) {
            dropWritten();
            journal.Fail("cannot install " + path + ": " + ec.message());
            return;
        }
        journal.Note("installed " + localres + name);
        journal.installedBytes += bytes.size();
        // Recorded after the rename, so the list does not claim a table that is not in place. If
        // the run stops in between, the next check hashes the file, finds it right and corrects
        // the list.
        saveLocalVersion(name, updateVersionData[name]);
    }
    fetched_.clear();
    journal.Finish("tables updated");
}

// Rewrites the whole list for each table, keeping entries for other names. A failed write is only
// logged, since CheckUpdataFile goes by the bytes on disk and not by this list.
void UpdataDataManger::saveLocalVersion(const std::string& name, const std::string& md5) {
    localVersionData[name] = md5;
    std::string error;
    if (!WriteUpdateFile(LocalListPath(), FormatVersionList(localVersionData), error))
        eng::Log::Error("cannot write the table list: " + error);
}

}  // namespace game
