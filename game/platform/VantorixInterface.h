#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

// Where screens ask for a reward video and where the native host reports back; a component
// on "AppMain". Each reward goes to the screen that asked, through PlatformHooks.
class VantorixInterface : public eng::Cloneable<VantorixInterface> {
  public:
    // The component on "AppMain", added when missing.
    static VantorixInterface& GetInstance();

    std::string_view TypeName() const override { return "VantorixInterface"; }

    // 1 the revive, 2 the gold video, 3 the hero unlock.
    void ShowMovie(std::int32_t type);
    // A finished video: hands the reward to the screen that asked, then reports it.
    void AdRewad();
    // "code#..." from the native host: 3 tells the player the video loads, 2 is a reward.
    void GetSdkEvent(const std::string& data);
    void GetChannelID(std::function<void(const std::string&)> callback) {
        channelCallback = std::move(callback);
    }

    std::int32_t movieType = 1;
    std::string ChannelID, modelName, sdkverseion, Operators, modelinfo, wifimac, l3gmac, netstate;
    std::function<void(const std::string&)> channelCallback;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
