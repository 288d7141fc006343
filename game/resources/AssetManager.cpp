/*
 * Loads assets by name, shares one record among all requests for a name and unloads it some time
 * after the last release. LoadLocalResource loads from the store at once and leaves the answer in
 * a due list; LoadLocalAsset starts a fetch whose record waits in the loading map until
 * PollFetches moves it to the loaded map. Each accepted request adds a reference and DeleteAsset
 * takes one away; at zero the record is only marked, so a new request can revive it until
 * SweepUnused removes it. Tick drives all of this and has to be called regularly.
 */
#include "game/resources/AssetManager.h"

#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ResourceStore.h"
#include "game/app/GlobalVariable.h"
#include "game/resources/FilePath.h"
#include "game/resources/FileUtils.h"
#include "game/resources/ResourcePaths.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

// In seconds of accumulated frame time.
constexpr float kSweepInterval = 2.0f;

float EngineClock() {
    return static_cast<float>(eng::Time::TimeSinceStart());
}

// Calls `call(id, callbacks)` for each waiting request, walking a copy so callbacks may
// register or withdraw requests; one withdrawn meanwhile is skipped.
template <typename Map, typename Call>
void ForEachWaiting(const Map& waiting, Call&& call) {
    // The callbacks run from the copy, so one that withdraws its own request does not destroy the
    // function being called.
    const Map pending = waiting;
    for (const auto& [id, callbacks] : pending) {
        // Looks in the live map, where a withdrawal by an earlier callback shows.
        if (waiting.find(id) != waiting.end())
            call(id, callbacks);
    }
}

// As ForEachWaiting, then removes the requests it walked, also when a callback throws, so a
// failing callback is not delivered again.
template <typename Map, typename Call>
void DeliverAndClear(Map& waiting, Call&& call) {
    // The ids are noted before any callback runs, so the cleanup removes just the requests that
    // were waiting at the start.
    std::vector<std::int32_t> walked;
    for (const auto& entry : waiting)
        walked.push_back(entry.first);
    struct Cleanup {
        Map& waiting;
        const std::vector<std::int32_t>& walked;
        ~Cleanup() {
            for (std::int32_t id : walked)
                waiting.erase(id);
        }
    } cleanup{waiting, walked};
    ForEachWaiting(waiting, call);
}

// A request for an asset that is already loaded: a record waiting to be unloaded comes back,
// and the answer is due on the next tick like any other.
template <typename FinishCallback>
AssetLoadRet RequestLoadedAsset(LoadAssetInfo& info, const std::string& name,
                                std::vector<std::string>& dueList, FinishCallback finish,
                                LoadLocalProgress progress, CallbackParam param) {
    // The reference count is zero at this point, and AddCallbackParam below brings it back to one.
    // Clearing the mark first keeps the next sweep from unloading an asset that is in use again.
    if (info.m_eStatus == ELoadStatus::Delete) {
        info.m_eStatus = ELoadStatus::Finish;
        info.m_fNullRefTime = 0.0f;
    }
    const std::int32_t id =
        info.AddCallbackParam(std::move(finish), std::move(progress), std::move(param));
    // The name may end up in the list twice. That does no harm to the answers, as the first
    // delivery empties the waiting callbacks and the second finds none.
    dueList.push_back(name);
    eng::FrameDemand::Now();
    return AssetLoadRet{id, EAssetCode::Scuess, name};
}

}  // namespace

std::shared_ptr<LoadAssetInfo> AssetManager::GetLocalAssetFinsishInfo(
    const std::string& strName) const {
    return strName.empty() ? nullptr : m_mapLocalAssetLoadFinish.Find(strName);
}

std::shared_ptr<LoadAssetInfo> AssetManager::GetLocalAssetLoadingInfo(
    const std::string& strName) const {
    return strName.empty() ? nullptr : m_mapLocalAssetLoading.Find(strName);
}

// The loaded map comes first. PollFetches runs no callback between taking a record out of one map
// and putting it in the other, so callers do not see a record in neither while it moves.
std::shared_ptr<LoadAssetInfo> AssetManager::FindRecord(const std::string& name) const {
    if (auto loaded = m_mapLocalAssetLoadFinish.Find(name))
        return loaded;
    return m_mapLocalAssetLoading.Find(name);
}

// The object is loaded inside the call, but its callbacks wait for DeliverDue, so a requester has
// the id before its finish callback runs. A failed load returns nothing and leaves no record,
// reference or callback behind.
std::optional<AssetLoadRet> AssetManager::LoadLocalResource(EAssetType eType,
                                                            const std::string& strAssetName,
                                                            LoadLocalResourceCallback loadCallBack,
                                                            LoadLocalProgress loadProgress,
                                                            CallbackParam callBackParam) {
    if (strAssetName.empty()) {
        eng::Log::Error("LoadLocalResource failed asset name is null");
        return std::nullopt;
    }
    if (auto info = m_mapLocalAssetLoadFinish.Find(strAssetName))
        return RequestLoadedAsset(*info, strAssetName, m_listLoadFinishCallback,
                                  std::move(loadCallBack), std::move(loadProgress),
                                  std::move(callBackParam));
    const std::string storePath = ResourcePaths::GetStorePath(eType, strAssetName);
    auto object = eng::ResourceStore::Main().Load(storePath);
    if (!object) {
        eng::Log::Error(storePath + ": Load resource error!!!");
        return std::nullopt;
    }
    auto info = std::make_shared<LoadAssetInfo>();
    info->m_strName = strAssetName;
    info->m_eStatus = ELoadStatus::Finish;
    info->m_eType = eType;
    info->m_resObject = std::move(object);
    info->m_bBundleRes = false;
    const std::int32_t id = info->AddCallbackParam(std::move(loadCallBack), std::move(loadProgress),
                                                   std::move(callBackParam));
    // The name can still be due from an earlier record that was removed before its turn; one entry
    // is enough to serve the new one.
    if (std::find(m_listLoadFinishCallback.begin(), m_listLoadFinishCallback.end(), strAssetName) ==
        m_listLoadFinishCallback.end()) {
        m_listLoadFinishCallback.push_back(strAssetName);
        TellFrameDemand();
    }
    m_mapLocalAssetLoadFinish.Put(strAssetName, std::move(info));
    return AssetLoadRet{id, EAssetCode::Scuess, strAssetName};
}

// Answers in one of three ways: from a loaded record, by joining a fetch under way, or by starting
// a new fetch. The result says that the request was accepted, not that the fetch succeeded.
std::optional<AssetLoadRet> AssetManager::LoadLocalAsset(EAssetType eType,
                                                         const std::string& strAssetName,
                                                         LoadLocalAssetCallback loadCallBack,
                                                         LoadLocalProgress loadProgress,
                                                         CallbackParam callBackParam) {
    if (strAssetName.empty()) {
        eng::Log::Error("LoadlocalAsset failed asset name is null");
        return std::nullopt;
    }
    if (auto info = m_mapLocalAssetLoadFinish.Find(strAssetName))
        return RequestLoadedAsset(*info, strAssetName, m_listLoadFinishCallback,
                                  std::move(loadCallBack), std::move(loadProgress),
                                  std::move(callBackParam));
    if (auto info = m_mapLocalAssetLoading.Find(strAssetName)) {
        // Joins the running fetch, so a name is not fetched twice at once.
        const std::int32_t id = info->AddCallbackParam(
            std::move(loadCallBack), std::move(loadProgress), std::move(callBackParam));
        return AssetLoadRet{id, EAssetCode::Scuess, strAssetName};
    }
    auto info = std::make_shared<LoadAssetInfo>();
    info->m_strName = strAssetName;
    info->m_eStatus = ELoadStatus::Start;
    info->m_eType = eType;
    info->m_bBundleRes = true;

    const std::string file = ResourcePaths::GetBundleFileName(eType, strAssetName);
    bool fromStreaming = false;
    // A Lua bundle is looked for in the data folder under its own name, so "main" means
    // ResLua/main.assetBundle there. When that is missing, the streaming copy is used.
    if (eType == EAssetType::Lua) {
        fromStreaming = !FileUtils::FileExists(
            FilePath::GetDataFilePath("ResLua/" + strAssetName + ".assetBundle", false));
    } else {
        // Outside Lua, the loading screen's package comes from streaming, and a text asset does
        // when the data folder has no copy. Other types use the data folder without a check, so a
        // missing file shows up as a fetch error.
        fromStreaming = strAssetName == "LoadingUI_uipkg" ||
                        (eType == EAssetType::Txt &&
                         !FileUtils::FileExists(FilePath::GetDataFilePath(file, false)));
    }
    std::string url;
    if (fromStreaming) {
        url = FilePath::GetDataFilePath(file, true);
        eng::Log::Message("LoadFromStreaming  strPath=" + url);
    } else {
        // Only the data folder path gets the file prefix; the streaming path is used as it comes.
        url = "file:///" + FilePath::GetDataFilePath(file, false);
    }
    info->m_fetch = eng::FileFetch::Start(url);
    m_mapLocalAssetLoading.Put(strAssetName, info);
    const std::int32_t id = info->AddCallbackParam(std::move(loadCallBack), std::move(loadProgress),
                                                   std::move(callBackParam));
    return AssetLoadRet{id, EAssetCode::Scuess, strAssetName};
}

// True means that no reference is left, or that there was no record; false means others still hold
// it. After three requests the first two releases give false and the third gives true.
bool AssetManager::DeleteAsset(const std::string& sResName) {
    auto info = FindRecord(sResName);
    if (!info)
        return true;
    // Extra releases do not drive the count below zero, so later requests still count.
    if (info->m_nRefCount <= 0)
        return true;
    info->DelRef();
    if (info->m_nRefCount > 0)
        return false;
    // The record stays in its map with everything loaded. The time noted here starts the keep
    // period that SweepUnused measures, and a request within it needs no new load.
    info->m_fNullRefTime = EngineClock();
    info->m_eStatus = ELoadStatus::Delete;
    return true;
}

// Also withdraws the callbacks of request nId, whichever map they are in, before giving up its
// reference. An id that is not waiting erases nothing, but the reference is still released.
bool AssetManager::DeleteAsset(const std::string& sResName, std::int32_t nId) {
    auto info = FindRecord(sResName);
    if (!info) {
        eng::Log::Error("Delete not exist asset : " + sResName);
        return true;
    }
    info->m_mapAssetCallbackList.erase(nId);
    info->m_mapResourceCallbackList.erase(nId);
    return DeleteAsset(sResName);
}

// Unloads without waiting for the keep time, though only a loaded record that nobody references.
// The local pointer keeps the record alive after it leaves the map.
void AssetManager::ForceRemoveResource(const std::string& name) {
    auto info = m_mapLocalAssetLoadFinish.Find(name);
    if (!info || info->m_eStatus != ELoadStatus::Delete)
        return;
    m_mapLocalAssetLoadFinish.Erase(name);
    UnloadBundle(*info);
    eng::ResourceStore::Main().UnloadUnusedAssets();
}

// Due answers go out before the fetches are polled. The frame demand comes last because a callback
// run by PollFetches can make new names due after DeliverDue has finished.
void AssetManager::Tick() {
    DeliverDue();
    PollFetches();
    SweepUnused();
    TellFrameDemand();
}

void AssetManager::TellFrameDemand() const {
    // A finished load is handed over on the next tick. A fetch on another thread ends when it
    // ends, in no frame of the game's own.
    if (!m_listLoadFinishCallback.empty())
        eng::FrameDemand::Now();
}

void AssetManager::DeliverDue() {
    // An index rather than an iterator, since callbacks can append to the list and make it
    // reallocate.
    std::size_t next = 0;
    // Names appended by callbacks during the walk are served in the same walk; on a throw,
    // the names not reached yet stay due for the next tick.
    struct Cleanup {
        std::vector<std::string>& due;
        std::size_t& next;
        ~Cleanup() {
            // Counts the name being served as reached. If the third of five throws, next is 3, so
            // three names go and two stay. The min guards against a list that has become shorter
            // meanwhile.
            due.erase(due.begin(),
                      due.begin() + static_cast<std::ptrdiff_t>(std::min(next, due.size())));
        }
    } cleanup{m_listLoadFinishCallback, next};
    while (next < m_listLoadFinishCallback.size()) {
        // Copied and counted before any callback runs, so neither growth of the list nor a throw
        // can disturb it.
        const std::string name = m_listLoadFinishCallback[next++];
        auto info = m_mapLocalAssetLoadFinish.Find(name);
        // The record may have been unloaded since its name was added.
        if (!info)
            continue;
        ReportProgress(*info);
        ReportFinish(*info);
    }
}

// Completes at most one fetch per call: each path that takes a record out of the loading map
// returns. Fetches still running before it in the walk have their progress reported; those after
// it wait for the next tick.
void AssetManager::PollFetches() {
    if (m_mapLocalAssetLoading.Empty())
        return;
    for (const auto& info : m_mapLocalAssetLoading.Snapshot()) {
        // The snapshot may hold records that a callback has since removed or replaced, so each is
        // compared with the live map. The same test follows ReportProgress, which runs callbacks
        // itself.
        if (m_mapLocalAssetLoading.Find(info->m_strName) != info)
            continue;
        if (info->m_fetch) {
            ReportProgress(*info);
            if (m_mapLocalAssetLoading.Find(info->m_strName) != info)
                continue;
            if (info->m_fetch && !info->m_fetch->IsDone())
                continue;
        }
        m_mapLocalAssetLoading.Erase(info->m_strName);
        if (!info->m_fetch) {
            eng::Log::Error("Update LoadAssetInfo is null name is " + info->m_strName);
            return;
        }
        // A failed fetch goes to neither map, so its waiting callbacks are not run and the next
        // request for the name starts a new fetch.
        if (!info->m_fetch->Error().empty()) {
            eng::Log::Error("load asset error name is " + info->m_strName +
                            "  error : " + info->m_fetch->Error());
            info->m_fetch->Dispose();
            return;
        }
        // In the loaded map before its callbacks run, so a callback asking again finds it.
        m_mapLocalAssetLoadFinish.Put(info->m_strName, info);
        // A record released to zero while loading keeps its mark: it enters the loaded map without
        // reporting, and its keep time runs from the release, not from the end of the fetch.
        if (info->m_eStatus != ELoadStatus::Delete) {
            info->m_eStatus = ELoadStatus::Finish;
            ReportFinish(*info);
        }
        return;
    }
}

// While keepUnused_ is set the timer stands still too, so the time does not count towards the next
// sweep.
void AssetManager::SweepUnused() {
    if (keepUnused_ || m_mapLocalAssetLoadFinish.Empty())
        return;
    UpdateTime += eng::Time::DeltaTime();
    // The time has to pass the interval, not just reach it: frames of half a second add up to 2.0
    // on the fourth and sweep on the fifth.
    if (UpdateTime <= kSweepInterval)
        return;
    UpdateTime = 0.0f;
    const double now = eng::Time::TimeSinceStart();
    for (const auto& info : m_mapLocalAssetLoadFinish.Snapshot()) {
        // Goes only for records that are marked and whose keep time is over. A revived record has
        // lost its mark and is passed by.
        if (info->m_eStatus != ELoadStatus::Delete ||
            now - static_cast<double>(info->m_fNullRefTime) <
                static_cast<double>(GlobalVariable::g_fAssetKeepTime)) {
            continue;
        }
        m_mapLocalAssetLoadFinish.Erase(info->m_strName);
        UnloadBundle(*info);
        // One record per sweep, which spreads the unloading: three expired records take three
        // sweeps.
        return;
    }
}

// Bundle records report how far the fetch is. Store records are complete by the time they get
// here, so they report 1 once before their finish callback.
void AssetManager::ReportProgress(LoadAssetInfo& info) {
    if (info.m_bBundleRes) {
        if (!info.m_fetch)
            return;
        // Read once, so every waiting request is told the same value.
        const float progress = info.m_fetch->Progress();
        ForEachWaiting(info.m_mapAssetCallbackList,
                       [&](std::int32_t id, const LoadAssetCallback& cb) {
                           if (cb.m_LoadProgressCallback)
                               cb.m_LoadProgressCallback(info.m_eType, info.m_strName, progress, id,
                                                         cb.m_CallbackParam);
                       });
        return;
    }
    ForEachWaiting(info.m_mapResourceCallbackList, [&](std::int32_t id,
                                                       const LoadResourceCallback& cb) {
        if (cb.m_LoadProgressCallback)
            cb.m_LoadProgressCallback(info.m_eType, info.m_strName, 1.0f, id, cb.m_CallbackParam);
    });
}

// Each waiting finish callback is called and its request removed, so a second report finds nothing
// to deliver. Requests that gave only a progress callback are cleared here as well.
void AssetManager::ReportFinish(LoadAssetInfo& info) {
    if (info.m_bBundleRes) {
        if (!info.m_fetch)
            return;
        // A callback may release the asset and have the record unloaded, which resets m_fetch. The
        // local pointer keeps the fetch object alive until the delivery ends; the store branch
        // does the same with its object.
        const std::shared_ptr<eng::FileFetch> fetch = info.m_fetch;
        DeliverAndClear(info.m_mapAssetCallbackList,
                        [&](std::int32_t id, const LoadAssetCallback& cb) {
                            if (cb.m_LoadFinishCallback)
                                cb.m_LoadFinishCallback(info.m_eType, info.m_strName, fetch, id,
                                                        cb.m_CallbackParam);
                        });
        return;
    }
    const std::shared_ptr<eng::Asset> object = info.m_resObject;
    DeliverAndClear(info.m_mapResourceCallbackList, [&](std::int32_t id,
                                                        const LoadResourceCallback& cb) {
        if (cb.m_LoadFinishCallback)
            cb.m_LoadFinishCallback(info.m_eType, info.m_strName, object, id, cb.m_CallbackParam);
    });
}

// Works for both kinds of record, as a store record has no fetch. The bundle is unloaded while the
// fetch that opened it still exists, and only then is the fetch disposed of.
void AssetManager::UnloadBundle(LoadAssetInfo& info) {
    if (info.m_fetch) {
        if (auto bundle = info.m_fetch->OpenedBundle())
            bundle->Unload(true);
        info.m_fetch->Dispose();
        info.m_fetch.reset();
    }
    // Dropped before the store looks for unused assets, so this record's own reference does not
    // count as a use.
    info.m_resObject.reset();
    eng::ResourceStore::Main().UnloadUnusedAssets();
}

}  // namespace game
