/*
 * Brings the data folder up to date in two procedures, each with its own journal. CheckResource
 * sees to the shipped archive, then asks the server for its version, installs that version's
 * archive and asks again until there is nothing newer to fetch. CheckResourceList compares the
 * server's file list with the local one and fetches the differing files one at a time, from the
 * address CheckResource stored. Steps hand over through download, extraction and timer callbacks,
 * so the progress of a run lives in members such as serverChecks_, fetchOrder_ and the journals.
 */
#include "game/update/UpdateManager.h"

#include "engine/core/Log.h"
#include "game/app/GlobalVariable.h"
#include "game/core/TimerManager.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/FilePath.h"
#include "game/resources/FileUtils.h"
#include "game/resources/ResourceManager.h"
#include "game/update/DownLoadHelper.h"
#include "game/update/InstallGate.h"
#include "game/update/ListedFile.h"
#include "game/update/SafeName.h"
#include "game/update/UpdateLimits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

namespace game {
namespace {

// Name of the local list within the data folder. With ".gz" added it names the server's packed
// list, and with "server" added the unpacked download that waits to be read.
const std::string kVersionList(GlobalVariable::g_strVersionListPath);

// `false` picks the data folder; `true`, as in CopyShippedArchive, picks the shipped files.
std::string DataFile(const std::string& name) {
    return FilePath::GetDataFilePath(name, false);
}

std::string DataFolder() {
    return FilePath::GetDataFilePath("", false);
}

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// At most 200 bytes of `text`, control characters shown as escapes.
std::string LogPrefix(const std::string& text) {
    constexpr std::size_t kShown = 200;
    // The cut comes before the escaping, so escapes can make the result longer than 200
    // characters. A text of 5000 bytes ends in "... (5000 bytes)".
    std::string shown = PrintableName(text.substr(0, kShown));
    if (text.size() > kShown)
        shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

bool ReadInt32(const nlohmann::json& value, std::int32_t& out) {
    if (!value.is_number_integer())
        return false;
    const auto wide = value.get<std::int64_t>();
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(wide);
    return true;
}

}  // namespace

void UpdateManager::CheckResource(const std::string& url) {
    // Begin comes before Schedule, so that a failure to get a timer is recorded in the new run and
    // not wiped by it.
    journal.Begin();
    serverChecks_ = 0;
    UpdateResUrl = url;
    if (!TimerManager::Instance().Schedule(
            0.5f, TimerTickCallback(this, &UpdateManager::OnArchiveCheckTimer), true))
        journal.Fail("the timer service is not running");
}

// The timer is given back before the next step runs, as that step may schedule a timer of its own.
void UpdateManager::OnArchiveCheckTimer(Timer& timer) {
    TimerManager::Instance().Dispose(&timer);
    CheckResourceUnZip();
}

void UpdateManager::OnServerCheckTimer(Timer& timer) {
    TimerManager::Instance().Dispose(&timer);
    CheckClientAndRes();
}

// Puts a pause between rounds and lets the current callback return first, so rounds do not nest on
// the stack. Without a timer nothing would carry the run on, hence the failure.
void UpdateManager::ScheduleServerCheck(float seconds) {
    if (!TimerManager::Instance().Schedule(
            seconds, TimerTickCallback(this, &UpdateManager::OnServerCheckTimer), true))
        journal.Fail("the timer service is not running");
}

// The version list's presence stands for a filled data folder. On a first start this runs twice:
// once to set off the extraction, and again from UnZipResource's callback, where one of the first
// two branches leads on to the server.
void UpdateManager::CheckResourceUnZip() {
    if (FileUtils::FileExists(DataFile(kVersionList))) {
        PreLoad();
        ScheduleServerCheck(1.0f);
        return;
    }
    // The shipped archive was unpacked this run but brought no list: on to the server.
    if (reUnzip) {
        ScheduleServerCheck(1.0f);
        return;
    }
    FileUtils::ensureFolder(DataFolder());
    eng::Log::Message("OnInitAndroid ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
    eng::Log::Message("DoAndroidPreDeCompression in");
    const bool copied = CopyShippedArchive();
    eng::Log::Message("DoAndroidPreDeCompression end");
    if (!copied) {
        // Nothing shipped to unpack: the server may still have resources.
        journal.Note(std::string("no shipped ") + kArchiveName + " to unpack");
        ScheduleServerCheck(1.0f);
        return;
    }
    if (DownLoadHelper* helper = DownLoadHelper::GetInstance())
        helper->startUnZip(DataFile(kArchiveName));
    else
        journal.Fail("no world to run the extraction in");
}

// The desktop form of the platform's asset copy: the shipped archive lies in the
// streaming-assets folder.
bool UpdateManager::CopyShippedArchive() {
    const std::string source = FilePath::GetDataFilePath(kArchiveName, true);
    if (!FileUtils::FileExists(source))
        return false;
    const std::string target = DataFile(kArchiveName);
    // The copy is made under a second name and renamed once complete, so a copy cut short never
    // stands under the name that gets unpacked.
    const std::string partial = target + ".part";
    // Both names are tested before anything is written, because writing through a link could put
    // the data outside the data folder.
    for (const std::string& name :
         {std::string(kArchiveName), std::string(kArchiveName) + ".part"}) {
        if (const std::string link = LinkOnPath(DataFolder(), name); !link.empty()) {
            eng::Log::Error("cannot copy " + source + " into the data folder: " + link);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::copy_file(source, partial, std::filesystem::copy_options::overwrite_existing,
                               ec);
    // The rename is tried only after a good copy and reports into the same `ec`, so the test below
    // covers both steps.
    if (!ec)
        std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        eng::Log::Error("cannot copy " + source + " to " + target);
        return false;
    }
    return true;
}

// Reached on each archive check that finds the version list; the flag lets only the first call do
// the loading.
void UpdateManager::PreLoad() {
    if (bPreLoad)
        return;
    bPreLoad = true;
    if (ResourceManager::isUseBundle) {
        for (const char* name : {"BlairMdITC_num_fontpkg", "bbbbb_atlaspkg", "aaaaa_atlaspkg",
                                 "Chinese_fontpkg", "SystemUseRender_texpkg"})
            ResourceManager::Instance().CreateResource(name, AssetLoadFinish());
    }
    DependResourceManager::Instance().InitDependInfo();
}

// `isStringAssets` selects the archive among the shipped files instead of the copy in the data
// folder. reUnzip is set before the extraction starts, so a second call does nothing and
// CheckResourceUnZip, called from the callback, moves on instead of unpacking again.
void UpdateManager::UnZipResource(bool isStringAssets) {
    if (reUnzip)
        return;
    reUnzip = true;
    isFifstUnZip = true;
    DownLoadHelper* helper = DownLoadHelper::GetInstance();
    if (!helper) {
        journal.Fail("no world to run the extraction in");
        return;
    }
    const std::string archive = FilePath::GetDataFilePath(kArchiveName, isStringAssets);
    helper->StartUnZip(
        archive, DataFolder(),
        [this, archive](const DownloadResult& result) {
            if (!result.ok) {
                eng::Log::Error("UnZipResource failed: " + result.error);
                journal.Fail(result.error);
                return;
            }
            journal.Note("unpacked " + archive + " (" + std::to_string(result.installed.size()) +
                         " files)");
            journal.installedBytes += result.installedBytes;
            // With reUnzip set this only schedules the server check, so the copied archive is
            // deleted before that check begins.
            CheckResourceUnZip();
            FileUtils::DeleteFile(DataFile(kArchiveName));
        },
        [this](float progress) { sendLoadingEvent("unzip", progress); }, false,
        EUpdateRoute::ShippedArchive);
}

// Tries the file once: the flag is set first, so a missing or malformed file is not read again and
// clientResVersion keeps the value it had.
void UpdateManager::LoadClientVersion() {
    if (clientVersionLoaded_)
        return;
    clientVersionLoaded_ = true;
    const std::string path = DataFile(kClientVersionFile);
    if (!FileUtils::FileExists(path))
        return;
    std::string text;
    std::string readError;
    if (!ReadUpdateFile(path, text, readError)) {
        eng::Log::Warning(readError);
        return;
    }
    std::int32_t version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    // The whole text must be the number: "12" is taken, while "12a", " 12" and "12" with a line
    // break after it are refused.
    if (error != std::errc() || end != text.data() + text.size()) {
        eng::Log::Warning("the installed resource version in " + path + " is not a number");
        return;
    }
    clientResVersion = version;
}

void UpdateManager::SaveClientVersion() {
    std::string error;
    if (!WriteUpdateFile(DataFile(kClientVersionFile), std::to_string(clientResVersion), error))
        eng::Log::Error("cannot remember the resource version: " + error);
}

// One round of the version check. Each installed or unpacked archive leads to another round, and
// serverChecks_ ends the run if the server keeps announcing versions: with a limit of 3, three
// requests go out and the fourth round fails.
void UpdateManager::CheckClientAndRes() {
    // A run already open must keep its lines and byte count, which Begin would clear.
    if (journal.State() != EUpdateState::Running)
        journal.Begin();
    if (UpdateResUrl.empty()) {
        journal.Finish("no update server");
        return;
    }
    if (++serverChecks_ > kMaxServerChecks) {
        serverChecks_ = 0;
        journal.Fail("the update server announced a new version " +
                     std::to_string(kMaxServerChecks) + " times in a row");
        return;
    }
    LoadClientVersion();
    DownLoadHelper* helper = DownLoadHelper::GetInstance();
    if (!helper) {
        journal.Fail("no world to run the download in");
        return;
    }
    // No file or target folder is named, as the reply is read from result.bytes; the list limit is
    // passed along to bound it.
    helper->StartDownload(
        UpdateResUrl + "/version.txt", "", "",
        [this](const DownloadResult& result) { OnVersionReply(result); }, {}, {}, {},
        UpdateLimits::Current().maxListBytes);
}

void UpdateManager::OnVersionReply(const DownloadResult& result) {
    const std::string url = UpdateResUrl + "/version.txt";
    if (!result.ok) {
        eng::Log::Error("backInfo " + url + " : " + result.error);
        journal.Fail("cannot fetch " + result.error);
        return;
    }
    journal.Note("fetched " + url + " (" + std::to_string(result.bytes.size()) + " bytes)");
    CheckBack(result.bytes);
}

// Reads the reply into locals and assigns the members only once all of it is valid, so a malformed
// reply leaves clientRet, serverResVersion and serverUrl as they were.
void UpdateManager::CheckBack(const std::string& info) {
    if (journal.State() != EUpdateState::Running)
        journal.Begin();
    // A hostile reply could be large or hold control characters: the log gets a short prefix.
    eng::Log::Message("checkBack info=" + LogPrefix(info));
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so fails the test below.
    const nlohmann::json reply = nlohmann::json::parse(info, nullptr, false);
    std::int32_t ret = 0;
    // A reply without "version" keeps the version known so far.
    std::int32_t version = serverResVersion;
    bool valid = reply.is_object() && reply.contains("ret") && ReadInt32(reply["ret"], ret);
    if (valid && reply.contains("version"))
        valid = ReadInt32(reply["version"], version);
    if (valid && reply.contains("url"))
        valid = reply["url"].is_string();
    if (!valid) {
        const std::string why =
            "the version reply is not {\"ret\": integer, \"version\": "
            "integer, \"url\": text}: " +
            LogPrefix(info);
        eng::Log::Error("checkBack " + why);
        journal.Fail(why);
        return;
    }
    clientRet = ret;
    serverResVersion = version;
    if (reply.contains("url"))
        serverUrl = reply["url"].get<std::string>();
    eng::Log::Message("clientRet=" + std::to_string(clientRet));
    switch (clientRet) {
        case 2:
            serverChecks_ = 0;
            journal.Fail("the update server refused the update (ret 2)");
            return;
        case 4:
            // Version 0 rules out a download, so CheckOrDownLoadNewVersion goes on to look for an
            // archive already on disk.
            serverResVersion = 0;
            break;
        case 3:
            if (isShowSuggestUpdata) {
                // Clearing the flag makes this ending happen once; a later ret 3 goes on to the
                // version comparison.
                isShowSuggestUpdata = false;
                serverChecks_ = 0;
                journal.Finish("the update server suggests a newer app (ret 3)");
                return;
            }
            break;
        default:
            break;
    }
    CheckOrDownLoadNewVersion();
}

// A "url" without a scheme names a file on the update server itself, so a published folder
// works wherever it is served.
std::string UpdateManager::ArchiveUrl() const {
    const std::string lower = Lower(serverUrl.substr(0, 8));
    if (lower.starts_with("http://") || lower.starts_with("https://"))
        return serverUrl;
    return ListedFileUrl(UpdateResUrl, serverUrl);
}

// Any difference counts, not just a higher number: with client version 7 and server version 5, the
// server's archive is fetched to "5.zip". When the versions agree or the server's is 0, an archive
// named after the client version is unpacked if it lies in the data folder, and otherwise the run
// is finished.
void UpdateManager::CheckOrDownLoadNewVersion() {
    if (serverResVersion != 0 && serverResVersion != clientResVersion) {
        DownLoadHelper* helper = DownLoadHelper::GetInstance();
        if (!helper) {
            journal.Fail("no world to run the download in");
            return;
        }
        const std::string zip = DataFile(std::to_string(serverResVersion) + ".zip");
        helper->StartDownload(
            ArchiveUrl(), zip, DataFolder(),
            [this, zip](const DownloadResult& result) { OnVersionDownloaded(zip, result); },
            [this](float progress) { sendLoadingEvent("download", progress); });
        return;
    }
    const std::string zip = DataFile(std::to_string(clientResVersion) + ".zip");
    if (!FileUtils::FileExists(zip)) {
        serverChecks_ = 0;
        journal.Finish("resources are at version " + std::to_string(clientResVersion));
        return;
    }
    DownLoadHelper* helper = DownLoadHelper::GetInstance();
    if (!helper) {
        journal.Fail("no world to run the extraction in");
        return;
    }
    helper->StartUnZip(
        zip, DataFolder(),
        [this, zip](const DownloadResult& result) {
            if (result.ok)
                journal.Note("unpacked " + zip + " (" + std::to_string(result.installed.size()) +
                             " files)");
            else
                journal.Note("cannot unpack " + zip + ": " + result.error);
            // Kept, the archive would be unpacked again on every check.
            FileUtils::DeleteFile(zip);
            // With the archive gone, the next round can finish if the server announces nothing
            // new. A failed extraction is noted but does not end the run.
            CheckClientAndRes();
        },
        {}, false);
}

void UpdateManager::OnVersionDownloaded(const std::string& zip, const DownloadResult& result) {
    if (!result.ok) {
        eng::Log::Error("server data error url=" + serverUrl + " : " + result.error);
        journal.Fail(result.error);
        return;
    }
    NoteInstalled(journal, serverUrl, result);
    // The version is taken over and saved only after the archive has been installed, so a failed
    // download is tried again at the next check.
    clientResVersion = serverResVersion;
    SaveClientVersion();
    // Were the archive left here, the next round would find the versions equal and unpack it a
    // second time.
    FileUtils::DeleteFile(zip);
    // The sum covers all rounds of this run. What has just been installed stays; the run ends
    // before another archive is fetched.
    if (journal.installedBytes > UpdateLimits::Current().maxRunBytes) {
        journal.Fail("this update has installed more than " +
                     std::to_string(UpdateLimits::Current().maxRunBytes) + " bytes");
        return;
    }
    ScheduleServerCheck(0.5f);
}

// Serves both procedures: the journal passed in gets the lines and is charged with the bytes.
void UpdateManager::NoteInstalled(UpdateJournal& log, const std::string& url,
                                  const DownloadResult& result) {
    log.Note("fetched " + url + " (" + std::to_string(result.bytesFetched) + " bytes)");
    if (!result.md5.empty())
        log.Note("verified md5 " + result.md5);
    const std::string folder = DataFolder();
    // Paths inside the data folder are shortened: with the folder "data/", "data/a.txt" is noted
    // as "a.txt".
    for (const auto& path : result.installed)
        log.Note("installed " + (path.starts_with(folder) ? path.substr(folder.size()) : path));
    log.installedBytes += result.installedBytes;
}

// Needs UpdateResUrl to be set already. A missing local list counts as empty, so every accepted
// file is fetched, whereas a list that exists but cannot be read ends the run.
void UpdateManager::CheckResourceList() {
    listJournal.Begin();
    if (UpdateResUrl.empty()) {
        listJournal.Fail("no update server");
        return;
    }
    const std::string localList = DataFile(kVersionList);
    localVersionData.clear();
    if (FileUtils::FileExists(localList)) {
        std::string text;
        std::string error;
        if (!ReadUpdateFile(localList, text, error)) {
            listJournal.Fail(error);
            return;
        }
        localVersionData = ReadVersionMap(text);
    }
    DownLoadHelper* helper = DownLoadHelper::GetInstance();
    if (!helper) {
        listJournal.Fail("no world to run the download in");
        return;
    }
    const std::string url = UpdateResUrl + "/" + kVersionList + ".gz";
    // The download is unpacked beside the local list, not over it; the local list changes only as
    // files are installed.
    helper->StartDownload(
        url, DataFile(kVersionList + ".gz"), DataFile(kVersionList + "server"),
        [this, url](const DownloadResult& result) { OnResourceListDownloaded(url, result); }, {},
        {}, {}, UpdateLimits::Current().maxListBytes);
}

void UpdateManager::OnResourceListDownloaded(const std::string& url, const DownloadResult& result) {
    if (!result.ok) {
        eng::Log::Error("server data error url=" + url + " : " + result.error);
        listJournal.Fail(result.error);
        return;
    }
    listJournal.Note("fetched " + url + " (" + std::to_string(result.bytesFetched) + " bytes)");
    const std::string serverList = DataFile(kVersionList + "server");
    std::string text;
    std::string error;
    const bool read = ReadUpdateFile(serverList, text, error);
    // Deleted whether or not it could be read, so none of the returns below leaves it behind.
    FileUtils::DeleteFile(serverList);
    if (!read) {
        listJournal.Fail(error);
        return;
    }
    const UpdateLimits& limits = UpdateLimits::Current();
    const auto entries = SplitVersionList(text);
    if (text.size() > limits.maxListBytes || entries.size() > limits.maxListEntries) {
        listJournal.Fail("the resource list is larger than " + std::to_string(limits.maxListBytes) +
                         " bytes or " + std::to_string(limits.maxListEntries) + " entries");
        return;
    }
    listedFiles_.clear();
    fetchOrder_.clear();
    for (const auto& fields : entries) {
        if (fields.size() != 2)
            continue;
        const std::string& name = fields[0];
        if (!AcceptListedFile(name, fields[1], EUpdateRoute::ResourceList, listJournal))
            continue;
        const std::string md5 = Lower(fields[1]);
        const auto local = localVersionData.find(name);
        // A file is skipped only if it exists and its listed MD5 matches, ignoring case. One that
        // was deleted is fetched again even though the local list still names it.
        if (FileUtils::FileExists(DataFile(name)) && local != localVersionData.end() &&
            Lower(local->second) == md5)
            continue;
        // A name listed twice is queued once and the later MD5 counts: if both entries differ from
        // the local one, a single fetch is checked against the second.
        if (!listedFiles_.contains(name))
            fetchOrder_.push_back(name);
        listedFiles_[name] = md5;
    }
    // Kept because the queue is empty by the time DownLoadGZFile has to tell "up to date" from
    // "updated".
    listedCount_ = static_cast<std::int32_t>(fetchOrder_.size());
    DownLoadGZFile();
}

// Forms a loop with OnGZFileDownloaded, one file per pass. The front name stays queued until its
// file is installed.
void UpdateManager::DownLoadGZFile() {
    if (fetchOrder_.empty()) {
        listJournal.Finish(listedCount_ == 0 ? "resource files are up to date"
                                             : "resource files updated");
        return;
    }
    // Tested before each further fetch but after the test for an empty queue, so a run whose last
    // file crosses the limit still finishes.
    if (listJournal.installedBytes > UpdateLimits::Current().maxRunBytes) {
        listJournal.Fail("this update has installed more than " +
                         std::to_string(UpdateLimits::Current().maxRunBytes) + " bytes");
        return;
    }
    DownLoadHelper* helper = DownLoadHelper::GetInstance();
    if (!helper) {
        listJournal.Fail("no world to run the download in");
        return;
    }
    // A copy, since the queue entry is popped while the callback is still at work with the name.
    const std::string name = fetchOrder_.front();
    const std::string url = ListedFileUrl(UpdateResUrl, name) + ".gz";
    helper->StartDownload(
        url, DataFile(name + ".gz"), DataFile(name),
        [this, name, url](const DownloadResult& result) { OnGZFileDownloaded(name, url, result); },
        {}, listedFiles_[name]);
}

void UpdateManager::OnGZFileDownloaded(const std::string& name, const std::string& url,
                                       const DownloadResult& result) {
    // The first failure ends the run with the remaining names still queued; the next list check
    // clears them and compares afresh.
    if (!result.ok) {
        eng::Log::Error("server data error url=" + url + " : " + result.error);
        listJournal.Fail(result.error);
        return;
    }
    NoteInstalled(listJournal, url, result);
    // Saved after each file, so an interrupted run need not fetch it again. It must come before
    // the erase, after which listedFiles_[name] would give an empty MD5.
    saveLocalVersion(name, listedFiles_[name]);
    listedFiles_.erase(name);
    fetchOrder_.pop_front();
    DownLoadGZFile();
}

// Rewrites the whole list for each file. A failed write is only logged; the next CheckResourceList
// reads the list from disk again, so a file missing there is fetched once more.
void UpdateManager::saveLocalVersion(const std::string& name, const std::string& md5) {
    localVersionData[name] = md5;
    std::string error;
    if (!WriteUpdateFile(DataFile(kVersionList), FormatVersionList(localVersionData), error))
        eng::Log::Error("cannot write the resource list: " + error);
}

void UpdateManager::sendLoadingEvent(const std::string& tip, float progress) {
    (void)tip;
    (void)progress;
}

}  // namespace game
