#pragma once

#include <string_view>

namespace game {

// Game-wide defaults read by the scene loader, the asset loader, the content update and the
// event bus.
struct GlobalVariable {
    // Scenes are loaded by name from the built-in store; false loads them as resource bundles.
    static inline bool isResourcePath = true;
    // Seconds an unreferenced loaded asset stays loaded before it is released.
    static constexpr float g_fAssetKeepTime = 30.0f;
    static constexpr std::string_view g_strVersionListPath = "Version/ResourceData.bytes";
    static constexpr std::string_view g_strDependListPath = "ResBundle/Depends.assetBundle";

    // Event ids of the bus; they share one id space with the battle's event ids, so 10001 and
    // 10002 are also the gold and equipment notifications.
    static constexpr int Event_LoadingUITip = 10001;
    static constexpr int Event_LoadingProgressbar = 10002;
    static constexpr int Event_HttpError = 10004;
    static constexpr int Event_SocketError = 10005;
    static constexpr int Event_ConnetOk = 10100;
    static constexpr int Event_CloseWaitLoading = 10200;
    static constexpr int Event_battle_seccess = 10500;
    static constexpr int Event_battle_fail = 10501;
    static constexpr int Event_Exp_Change = 11001;
    static constexpr int Event_LevelUp = 11002;
    static constexpr int Event_Gold_Change = 11003;
};

}  // namespace game
