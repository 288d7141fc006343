#pragma once

#include "engine/core/Callback.h"
#include "engine/resources/Asset.h"
#include "engine/resources/FileFetch.h"
#include "engine/resources/ResourceBundle.h"
#include "game/resources/AssetInfo.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace game {

using AssetLoadFinish = eng::Callback<void(std::int32_t resid, const CallbackParam& param)>;
using AssetLoadProgress =
    eng::Callback<void(std::int32_t resid, const CallbackParam& param, float progress)>;

// One cached resource of the resource manager.
struct ResourceData {
    std::string m_szAssetName;
    std::shared_ptr<eng::Asset> m_resObject;
    // Set only by bundle loads.
    std::shared_ptr<eng::ResourceBundle> m_Bundle;
    std::shared_ptr<eng::FileFetch> m_Fetch;
    // Progress callbacks joined into one; empty for none.
    std::vector<AssetLoadProgress> m_ProgressCallBack;
    // Finish callbacks waiting, in request order.
    std::deque<AssetLoadFinish> m_callBackList;
};

}  // namespace game
