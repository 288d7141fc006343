#include "game/update/UpdataDataManger.h"

#include "engine/core/Log.h"
#include "game/resources/FilePath.h"
#include "game/resources/FileUtils.h"
#include "game/tables/DataManager.h"
#include "game/update/DownLoadHelper.h"
#include "game/update/HttpService.h"
#include "game/update/ListedFile.h"
#include "game/update/SafeName.h"
#include "game/update/TableCheck.h"
#include "game/update/UpdateLimits.h"

#include <algorithm>
#include <cctype>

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
    const std::string listPath = LocalListPath();
    std::string localdata;
    if (FileUtils::FileExists(listPath))
        localdata = FileUtils::LoadStringFile(listPath);
    else
        FileUtils::ensureFolder(listPath);
    HttpService* service = HttpService::Singleton();
    if (!service) {
        journal.Fail("no world to run the HTTP service in");
        return;
    }
    service->Load(UpdateURL + "/" + md5File,
                  HttpService::FinishCallback(this, &UpdataDataManger::OnServerList),
                  std::any(localdata), 0);
}

void UpdataDataManger::OnServerList(const std::shared_ptr<eng::HttpFetch>& www,
                                    const std::any& param) {
    std::string serverdata;
    const std::string url = UpdateURL + "/" + md5File;
    if (!www) {
        journal.Note("timed out: " + url);
    } else if (!www->Error().empty()) {
        journal.Note("cannot fetch " + url + ": " + www->Error());
    } else if (www->Bytes().size() > UpdateLimits::Current().maxListBytes) {
        journal.Note("refused " + url + ": a list larger than " +
                     std::to_string(UpdateLimits::Current().maxListBytes) + " bytes");
    } else {
        serverdata = www->Text();
        journal.Note("fetched " + url + " (" + std::to_string(serverdata.size()) + " bytes)");
    }
    const auto* localdata = std::any_cast<std::string>(&param);
    CheckUpdataFile(serverdata, localdata ? *localdata : std::string());
}

bool UpdataDataManger::IsTableName(const std::string& name) const {
    return DataManager::FindEnum(name.substr(0, name.find('.'))) != ETXT_NAME::Max;
}

void UpdataDataManger::CheckUpdataFile(const std::string& serverdata,
                                       const std::string& localdata) {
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
    if (entries.size() > UpdateLimits::Current().maxListEntries) {
        journal.Fail("the table list has more than " +
                     std::to_string(UpdateLimits::Current().maxListEntries) + " entries");
        return;
    }

    updateVersionData.clear();
    fetchOrder_.clear();
    const bool haveLocal = !localdata.empty();
    localVersionData = haveLocal ? ReadVersionMap(localdata) : VersionMap{};
    const std::vector<std::string> reserved = {md5File};
    for (const auto& fields : entries) {
        if (haveLocal ? fields.size() < 2 : fields.size() != 2)
            continue;
        const std::string& name = fields[0];
        if (haveLocal && name.find(".bytes") != std::string::npos && !IsTableName(name))
            continue;
        if (!AcceptListedFile(name, fields[1], reserved, journal))
            continue;
        const std::string md5 = Lower(fields[1]);
        if (haveLocal) {
            const auto local = localVersionData.find(name);
            const bool present =
                FileUtils::FileExists(FilePath::GetDataFilePath(localres + name, false));
            if (present && local != localVersionData.end() && Lower(local->second) == md5)
                continue;
        }
        if (!updateVersionData.contains(name))
            fetchOrder_.push_back(name);
        updateVersionData[name] = md5;
    }

    maxDataNum = static_cast<std::int32_t>(fetchOrder_.size());
    updateDataNameList.clear();
    for (const auto& name : fetchOrder_) {
        if (name.ends_with(".lua"))
            updateDataNameList.push_back(name.substr(0, name.size() - 4));
    }
    DownLoadData();
}

void UpdataDataManger::DownLoadData() {
    if (fetchOrder_.empty()) {
        journal.Finish(maxDataNum == 0 ? "tables are up to date" : "tables updated");
        return;
    }
    const std::string name = fetchOrder_.front();
    const std::string url = ListedFileUrl(UpdateURL, name);
    const UpdateLimits& limits = UpdateLimits::Current();
    if (journal.installedBytes > limits.maxRunBytes) {
        journal.Fail("this update has installed more than " + std::to_string(limits.maxRunBytes) +
                     " bytes");
        return;
    }
    // Until the new file is verified the old one stays in place; the placeholder makes an
    // interrupted update fetch the file again.
    saveLocalVersion(name, kPendingMd5);
    DownLoadHelper* helper = DownLoadHelper::GetInstance();
    if (!helper) {
        journal.Fail("no world to run the download in");
        return;
    }
    const std::string path = FilePath::GetDataFilePath(localres + name, false);
    helper->StartDownload(
        url, path, path,
        [this, name, url](const DownloadResult& result) { OnDataDownloaded(name, url, result); },
        {}, updateVersionData[name],
        // A table that would not decode would keep the game on its loading screen for good.
        [name](const std::string& bytes) { return TableFileProblem(name, bytes); });
}

void UpdataDataManger::OnDataDownloaded(const std::string& name, const std::string& url,
                                        const DownloadResult& result) {
    if (!result.ok) {
        eng::Log::Error("DownLoadData   error " + url);
        eng::Log::Error(result.error);
        journal.Fail(result.error);
        return;
    }
    journal.Note("fetched " + url + " (" + std::to_string(result.bytesFetched) + " bytes)");
    journal.Note("verified " + name + " md5 " + result.md5);
    journal.Note("installed " + localres + name);
    journal.installedBytes += result.installedBytes;
    saveLocalVersion(name, updateVersionData[name]);
    updateVersionData.erase(name);
    fetchOrder_.pop_front();
    DownLoadData();
}

void UpdataDataManger::saveLocalVersion(const std::string& name, const std::string& md5) {
    localVersionData[name] = md5;
    FileUtils::SaveStringFile(LocalListPath(), FormatVersionList(localVersionData));
}

}  // namespace game
