#pragma once

#include "engine/core/Callback.h"
#include "engine/resources/Asset.h"
#include "engine/resources/FileFetch.h"
#include "game/resources/AssetType.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace game {

enum class ELoadStatus : std::int32_t {
    // Bundle fetch in flight.
    Start = 0,
    Finish = 1,
    // No references left; waiting to be unloaded.
    Delete = 2,
    Error = 3,
    // A fresh record.
    Max = 4,
};

enum class EAssetCode : std::int32_t { Scuess = 0, Error = 1 };

// The answer to a load request.
struct AssetLoadRet {
    std::int32_t id = 0;
    EAssetCode status = EAssetCode::Scuess;
    std::string name;
};

// An opaque value a requester gets back unchanged with its callbacks.
using CallbackParam = std::any;

using LoadLocalResourceCallback = eng::Callback<void(
    EAssetType type, const std::string& name, const std::shared_ptr<eng::Asset>& obj,
    std::int32_t resid, const CallbackParam& param)>;
using LoadLocalAssetCallback = eng::Callback<void(EAssetType type, const std::string& name,
                                                  const std::shared_ptr<eng::FileFetch>& fetch,
                                                  std::int32_t resid, const CallbackParam& param)>;
using LoadLocalProgress =
    eng::Callback<void(EAssetType type, const std::string& name, float progress, std::int32_t resid,
                       const CallbackParam& param)>;

// One store request's callbacks; either function may be missing.
struct LoadResourceCallback {
    LoadLocalResourceCallback m_LoadFinishCallback;
    LoadLocalProgress m_LoadProgressCallback;
    CallbackParam m_CallbackParam;
};

// One bundle request's callbacks; either function may be missing.
struct LoadAssetCallback {
    LoadLocalAssetCallback m_LoadFinishCallback;
    LoadLocalProgress m_LoadProgressCallback;
    CallbackParam m_CallbackParam;
};

// The record of one loaded (or loading) asset.
class AssetInfoBase {
  public:
    virtual ~AssetInfoBase() = default;

    // A new request id: 1, 2, ... unique for the life of the process.
    static std::int32_t MakeID();

    void AddRef() { ++m_nRefCount; }
    void DelRef() { --m_nRefCount; }

    static inline std::int32_t s_nIDs = 0;

    std::string m_strName;
    ELoadStatus m_eStatus = ELoadStatus::Max;
    EAssetType m_eType = EAssetType::Max;
    std::int32_t m_nRefCount = 0;
    std::shared_ptr<eng::Asset> m_resObject;
    std::shared_ptr<eng::FileFetch> m_fetch;
};

class LoadAssetInfo : public AssetInfoBase {
  public:
    // Adds a reference and gives a new id. The callbacks are kept under that id only when
    // one of them is present and no callback of that kind is waiting yet, so a waiting
    // callback later fires once, with the first request's id and parameter.
    std::int32_t AddCallbackParam(LoadLocalResourceCallback finish, LoadLocalProgress progress,
                                  CallbackParam param);
    std::int32_t AddCallbackParam(LoadLocalAssetCallback finish, LoadLocalProgress progress,
                                  CallbackParam param);

    // Engine clock (scaled seconds) when the count last fell to zero; 0 after a revival.
    float m_fNullRefTime = 0.0f;
    bool m_bBundleRes = false;
    std::map<std::int32_t, LoadAssetCallback> m_mapAssetCallbackList;
    std::map<std::int32_t, LoadResourceCallback> m_mapResourceCallbackList;
};

}  // namespace game
