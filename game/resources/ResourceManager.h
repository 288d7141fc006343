#pragma once

#include "game/app/Singleton.h"
#include "game/resources/AssetInfo.h"
#include "game/resources/AssetType.h"
#include "game/resources/OrderedNameMap.h"
#include "game/resources/ResourceData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Loads content by resource name: the kind comes from the name, one cache entry per loaded
// resource keeps the finish callbacks of every request still waiting, and a release drops one
// reference in the asset loader. Frame thread only; callbacks run from AssetManager::Tick.
class ResourceManager : public Singleton<ResourceManager> {
  public:
    ResourceManager();

    // 1 or more: the request id; 0: no such resource; -1: empty name or a kind that cannot
    // be loaded. Any of the callbacks may be empty.
    std::int32_t CreateResource(const std::string& szResourceName, AssetLoadFinish callBack,
                                CallbackParam callBackParam = {},
                                AssetLoadProgress progressCallBack = {});

    // The loaded object, or the asset of that name from the entry's bundle, or null.
    std::shared_ptr<eng::Asset> GetResource(const std::string& szResourceName);
    // The cache entry, or null.
    std::shared_ptr<ResourceData> GetResource(EAssetType eType,
                                              const std::string& szResourceName) const;
    // The raw bytes (a fetch's bytes, or a bytes asset's content), or nothing.
    std::optional<eng::Bytes> GetBytesResource(const std::string& szResourceName) const;
    std::shared_ptr<eng::ResourceBundle> GetResourceBundle(const std::string& szResourceName) const;

    // Drops one reference; the entry goes when the loader has none left.
    void ReleaseResource(const std::string& szResourceName);
    // Drops one reference of every entry of the kind whose name lacks "ui019"; keeps entries.
    void ReleaseResourceType(EAssetType type);
    void ReleaseUselessResource();

    // What the loader calls back.
    void LoadLocalResourceCallback(EAssetType type, const std::string& name,
                                   const std::shared_ptr<eng::Asset>& obj, std::int32_t resid,
                                   const CallbackParam& param);
    void LoadLocalAssetCallback(EAssetType type, const std::string& name,
                                const std::shared_ptr<eng::FileFetch>& fetch, std::int32_t resid,
                                const CallbackParam& param);
    void LoadLocalProgress(EAssetType type, const std::string& name, float progress,
                           std::int32_t resid, const CallbackParam& param);

    // Turns dependency loading on; nothing in the game sets it.
    static inline bool isUseBundle = false;

  private:
    // One entry per name, in request order.
    using EntryList = OrderedNameMap<ResourceData>;
    EntryList* ListOf(EAssetType type);
    const EntryList* ListOf(EAssetType type) const;
    std::shared_ptr<ResourceData> Find(EAssetType type, const std::string& name) const;
    void RunWaitingCallbacks(ResourceData& entry, const std::string& name, std::int32_t resid,
                             const CallbackParam& param);

    std::map<EAssetType, EntryList> m_ResourceData;
};

}  // namespace game
