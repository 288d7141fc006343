#pragma once

#include "game/app/Singleton.h"
#include "game/resources/AssetInfo.h"
#include "game/resources/AssetType.h"
#include "game/resources/OrderedNameMap.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The lowest layer of resource loading: loads by kind and name from the built-in store
// (at once) or from bundle files in the data folders (through a file fetch), counts the
// references of each asset, delivers completion callbacks from Tick and unloads an asset
// g_fAssetKeepTime seconds after its last reference was dropped. Frame thread only.
class AssetManager : public Singleton<AssetManager> {
  public:
    AssetManager() = default;

    // Nothing when the name is empty or the store has no such asset.
    std::optional<AssetLoadRet> LoadLocalResource(EAssetType eType, const std::string& strAssetName,
                                                  LoadLocalResourceCallback loadCallBack,
                                                  LoadLocalProgress loadProgress,
                                                  CallbackParam callBackParam);
    // Nothing for an empty name.
    std::optional<AssetLoadRet> LoadLocalAsset(EAssetType eType, const std::string& strAssetName,
                                               LoadLocalAssetCallback loadCallBack,
                                               LoadLocalProgress loadProgress,
                                               CallbackParam callBackParam);

    // Drops one reference; true when none are left or the name has no record.
    bool DeleteAsset(const std::string& sResName);
    // The same, first withdrawing the callbacks registered under request `nId`.
    bool DeleteAsset(const std::string& sResName, std::int32_t nId);
    // Unloads at once an asset that is waiting to be unloaded.
    void ForceRemoveResource(const std::string& name);

    std::shared_ptr<LoadAssetInfo> GetLocalAssetFinsishInfo(const std::string& strName) const;
    std::shared_ptr<LoadAssetInfo> GetLocalAssetLoadingInfo(const std::string& strName) const;

    // Per frame, before the logic step and the timers: due callbacks, one finished bundle
    // fetch, and one unload every sweep of about two seconds.
    void Tick();

    // While on, an asset whose last reference was dropped stays loaded instead of being
    // unloaded after the keep time: the headless bot's runs load the same screens, pictures
    // and music again and again, and draw none of them.
    static void KeepUnused(bool keep) { keepUnused_ = keep; }

    std::size_t LoadedCount() const { return m_mapLocalAssetLoadFinish.Size(); }
    std::size_t LoadingCount() const { return m_mapLocalAssetLoading.Size(); }

    // Time gathered toward the next unload sweep.
    float UpdateTime = 0.0f;

  private:
    static inline bool keepUnused_ = false;

    void DeliverDue();
    void PollFetches();
    void SweepUnused();
    // Tells eng::FrameDemand of finished loads still to hand over.
    void TellFrameDemand() const;
    void ReportProgress(LoadAssetInfo& info);
    void ReportFinish(LoadAssetInfo& info);
    void UnloadBundle(LoadAssetInfo& info);
    std::shared_ptr<LoadAssetInfo> FindRecord(const std::string& name) const;

    OrderedNameMap<LoadAssetInfo> m_mapLocalAssetLoadFinish;
    OrderedNameMap<LoadAssetInfo> m_mapLocalAssetLoading;
    std::vector<std::string> m_listLoadFinishCallback;
};

}  // namespace game
