/*
 * Tracks resources by kind and name between a request and its release. CreateResource files an
 * entry, queues the callbacks in it and passes the request to AssetManager, which answers through
 * the LoadLocal methods. Those find the entry again by kind and name, store the result and empty
 * the finish queue; an answer whose entry is gone is ignored. The getters only read what an entry
 * holds and start no load, so they return nothing useful before the answer has come.
 */
#include "game/resources/ResourceManager.h"

#include "engine/core/Log.h"
#include "game/resources/AssetManager.h"
#include "game/resources/FilePath.h"

#include <algorithm>
#include <utility>

namespace game {

// The map gets its keys here and nowhere else, so pointers from ListOf stay valid as long as the
// manager lives. A kind without a key is what ListOf reports as null.
ResourceManager::ResourceManager() {
    // Music, Version, Movie, AssetDataEnd and Max have no list: requests for them fail.
    for (EAssetType kind :
         {EAssetType::Lua, EAssetType::Sound, EAssetType::Effect, EAssetType::Model,
          EAssetType::Scene, EAssetType::Txt, EAssetType::Animation, EAssetType::Texture,
          EAssetType::UI, EAssetType::Font, EAssetType::Icon, EAssetType::Atlas,
          EAssetType::Other}) {
        m_ResourceData.emplace(kind, EntryList{});
    }
}

ResourceManager::EntryList* ResourceManager::ListOf(EAssetType type) {
    auto it = m_ResourceData.find(type);
    return it == m_ResourceData.end() ? nullptr : &it->second;
}

const ResourceManager::EntryList* ResourceManager::ListOf(EAssetType type) const {
    auto it = m_ResourceData.find(type);
    return it == m_ResourceData.end() ? nullptr : &it->second;
}

// The result is a shared pointer, so a caller that holds it can go on using the entry even after a
// callback has released the resource and erased it from the list.
std::shared_ptr<ResourceData> ResourceManager::Find(EAssetType type,
                                                    const std::string& name) const {
    const EntryList* list = ListOf(type);
    if (!list)
        return nullptr;
    return list->Find(name);
}

// A known name reuses its entry but still goes to the loader again, even if the object is already
// held; the new finish callback waits for an answer and is not run from here.
std::int32_t ResourceManager::CreateResource(const std::string& szResourceName,
                                             AssetLoadFinish callBack, CallbackParam callBackParam,
                                             AssetLoadProgress progressCallBack) {
    if (szResourceName.empty())
        return -1;
    const EAssetType kind = FilePath::GetAssetType(szResourceName);
    EntryList* list = ListOf(kind);
    if (!list) {
        eng::Log::Error("资源加载出错  name=" + szResourceName);
        return -1;
    }
    auto entry = Find(kind, szResourceName);
    const bool created = !entry;
    if (created) {
        entry = std::make_shared<ResourceData>();
        entry->m_szAssetName = szResourceName;
        // The entry must be listed before the loader is asked, because the answer is matched to it
        // by name.
        list->Put(szResourceName, entry);
    }
    // Noted before the moves below, since a moved-from callback can no longer tell whether it was
    // set. The failure path needs these flags to remove only what this call added.
    const bool addedCallback = static_cast<bool>(callBack);
    const bool addedProgress = static_cast<bool>(progressCallBack);
    if (addedCallback)
        entry->m_callBackList.push_back(std::move(callBack));
    if (addedProgress)
        entry->m_ProgressCallBack.push_back(std::move(progressCallBack));

    auto answer = AssetManager::Instance().LoadLocalResource(
        kind, szResourceName,
        game::LoadLocalResourceCallback(this, &ResourceManager::LoadLocalResourceCallback),
        game::LoadLocalProgress(this, &ResourceManager::LoadLocalProgress),
        std::move(callBackParam));
    if (answer)
        return answer->id;

    // A failed request takes back what it added, so its callback can never run later and
    // repeated failing requests do not pile up callbacks.
    if (created) {
        list->Erase(szResourceName);
    } else {
        // This call's callbacks were appended last, so pop_back removes them and leaves earlier
        // requests waiting: with two queued, a failing third leaves those two.
        if (addedCallback && !entry->m_callBackList.empty())
            entry->m_callBackList.pop_back();
        if (addedProgress && !entry->m_ProgressCallBack.empty())
            entry->m_ProgressCallBack.pop_back();
    }
    return 0;
}

// Progress callbacks get a final 1.0 and are cleared before the finish callbacks run, so no
// progress of this load follows its finish.
void ResourceManager::LoadLocalResourceCallback(EAssetType type, const std::string& name,
                                                const std::shared_ptr<eng::Asset>& obj,
                                                std::int32_t resid, const CallbackParam& param) {
    auto entry = Find(type, name);
    if (!entry)
        return;
    entry->m_resObject = obj;
    if (!entry->m_ProgressCallBack.empty()) {
        // Iterates over a copy because a callback may call CreateResource for the same name, which
        // can grow the vector and invalidate its iterators.
        const auto progress = entry->m_ProgressCallBack;
        for (const auto& callback : progress)
            callback(resid, param, 1.0f);
        entry->m_ProgressCallBack.clear();
    }
    RunWaitingCallbacks(*entry, name, resid, param);
}

// Stores the fetch and its bundle but no object, so GetResource then goes to the bundle. Txt
// content is kept as bytes only, and a fetch without a bundle leaves an earlier one in place.
void ResourceManager::LoadLocalAssetCallback(EAssetType type, const std::string& name,
                                             const std::shared_ptr<eng::FileFetch>& fetch,
                                             std::int32_t resid, const CallbackParam& param) {
    auto entry = Find(type, name);
    if (!entry)
        return;
    if (type != EAssetType::Txt && fetch) {
        if (auto bundle = fetch->Bundle())
            entry->m_Bundle = std::move(bundle);
    }
    entry->m_Fetch = fetch;
    RunWaitingCallbacks(*entry, name, resid, param);
}

void ResourceManager::LoadLocalProgress(EAssetType type, const std::string& name, float progress,
                                        std::int32_t resid, const CallbackParam& param) {
    auto entry = Find(type, name);
    if (!entry || entry->m_ProgressCallBack.empty())
        return;
    // Copied for the same reason as in LoadLocalResourceCallback: a callback may add to the list.
    const auto callbacks = entry->m_ProgressCallBack;
    for (const auto& callback : callbacks)
        callback(resid, param, progress);
}

// One answer serves the whole queue, and every callback run gets that answer's resid and param. If
// requests 5 and 6 both wait, the answer to 5 runs both callbacks with 5, and the answer to 6
// finds the queue empty.
void ResourceManager::RunWaitingCallbacks(ResourceData& entry, const std::string& name,
                                          std::int32_t resid, const CallbackParam& param) {
    // A callback that requests this resource again appends to the list and is served here.
    while (!entry.m_callBackList.empty()) {
        // A copy keeps the callable alive if the queue is changed while it runs.
        const AssetLoadFinish callback = entry.m_callBackList.front();
        try {
            if (callback)
                callback(resid, param);
        } catch (const std::exception& e) {
            eng::Log::Error("资源加载回调出错 name=" + name + " " + e.what());
            // An exception stops here and does not reach the loader. The rest of the queue is
            // dropped: if A, B and C wait and B throws, C is not run.
            entry.m_callBackList.clear();
            return;
        } catch (...) {
            eng::Log::Error("资源加载回调出错 name=" + name + " unknown exception");
            entry.m_callBackList.clear();
            return;
        }
        // The callback may have led to the queue being emptied, and pop_front on an empty deque is
        // undefined.
        if (!entry.m_callBackList.empty())
            entry.m_callBackList.pop_front();
    }
}

std::shared_ptr<eng::Asset> ResourceManager::GetResource(const std::string& szResourceName) {
    auto entry = Find(FilePath::GetAssetType(szResourceName), szResourceName);
    if (!entry)
        return nullptr;
    // The directly loaded object wins; the bundle is asked only when there is none.
    if (entry->m_resObject)
        return entry->m_resObject;
    if (entry->m_Bundle)
        return entry->m_Bundle->LoadAsset(szResourceName);
    return nullptr;
}

std::shared_ptr<ResourceData> ResourceManager::GetResource(
    EAssetType eType, const std::string& szResourceName) const {
    return Find(eType, szResourceName);
}

std::optional<eng::Bytes> ResourceManager::GetBytesResource(
    const std::string& szResourceName) const {
    auto entry = Find(FilePath::GetAssetType(szResourceName), szResourceName);
    if (!entry)
        return std::nullopt;
    // An empty fetch counts as no answer here, so the bytes asset still gets its turn.
    if (entry->m_Fetch && !entry->m_Fetch->Bytes().empty())
        return entry->m_Fetch->Bytes();
    if (auto bytes = eng::AssetCast<eng::BytesAsset>(entry->m_resObject))
        return bytes->Data();
    return std::nullopt;
}

std::shared_ptr<eng::ResourceBundle> ResourceManager::GetResourceBundle(
    const std::string& szResourceName) const {
    auto entry = Find(FilePath::GetAssetType(szResourceName), szResourceName);
    return entry ? entry->m_Bundle : nullptr;
}

void ResourceManager::ReleaseResource(const std::string& szResourceName) {
    if (szResourceName.empty())
        return;
    const EAssetType kind = FilePath::GetAssetType(szResourceName);
    EntryList* list = ListOf(kind);
    if (!list) {
        eng::Log::Error("ReleaseResource   type null  name=" + szResourceName);
        return;
    }
    auto entry = Find(kind, szResourceName);
    if (!entry)
        return;
    // The entry stays while DeleteAsset returns false, so other users of the name can still find
    // it.
    if (AssetManager::Instance().DeleteAsset(szResourceName))
        list->Erase(szResourceName);
}

void ResourceManager::ReleaseResourceType(EAssetType type) {
    const EntryList* list = ListOf(type);
    if (!list)
        return;
    // Walks a snapshot, so the loop holds its own references and does not depend on the list
    // staying unchanged.
    for (const auto& entry : list->Snapshot()) {
        if (entry->m_szAssetName.find("ui019") == std::string::npos)
            AssetManager::Instance().DeleteAsset(entry->m_szAssetName);
    }
}

void ResourceManager::ReleaseUselessResource() {
    ReleaseResourceType(EAssetType::Sound);
}

}  // namespace game
