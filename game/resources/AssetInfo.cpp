/*
 * Hands out request ids and books each load request on its asset's record, counting a reference
 * every time but keeping callbacks only when none of that kind wait.
 */
#include "game/resources/AssetInfo.h"

#include <limits>

namespace game {

std::int32_t AssetInfoBase::MakeID() {
    // Wraps to 1 rather than overflowing; ids stay positive.
    if (s_nIDs == std::numeric_limits<std::int32_t>::max())
        s_nIDs = 0;
    return ++s_nIDs;
}

std::int32_t LoadAssetInfo::AddCallbackParam(LoadLocalResourceCallback finish,
                                             LoadLocalProgress progress, CallbackParam param) {
    // Counted even when the callbacks are not kept. If request 7 waits and 8 joins it, the count
    // is 2 but only 7 is in the map.
    AddRef();
    const std::int32_t id = MakeID();
    if ((finish || progress) && m_mapResourceCallbackList.empty()) {
        m_mapResourceCallbackList.emplace(
            id, LoadResourceCallback{std::move(finish), std::move(progress), std::move(param)});
    }
    return id;
}

std::int32_t LoadAssetInfo::AddCallbackParam(LoadLocalAssetCallback finish,
                                             LoadLocalProgress progress, CallbackParam param) {
    AddRef();
    const std::int32_t id = MakeID();
    if ((finish || progress) && m_mapAssetCallbackList.empty()) {
        m_mapAssetCallbackList.emplace(
            id, LoadAssetCallback{std::move(finish), std::move(progress), std::move(param)});
    }
    return id;
}

}  // namespace game
