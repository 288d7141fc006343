#pragma once

#include <atomic>
#include <string>

#include "engine/core/Component.h"
#include "game/core/Timer.h"

namespace game {

// The game's wrapper of the advertising service, a component on "AppMain". The service here
// is a stand-in: a reward video is ready a short while after registration (never, when the
// settings say so) and plays as a full-screen countdown.
class AdSDK : public eng::Cloneable<AdSDK> {
  public:
    static inline std::string mPlacementId_rewardvideo_all;
    static inline const std::string showingScenario = "1100";

    // The component on "AppMain", added when missing.
    static AdSDK& Instance();

    AdSDK() = default;
    // A copy starts unregistered, with nothing waiting.
    AdSDK(const AdSDK& other) : Cloneable(other) {}
    ~AdSDK() override;
    std::string_view TypeName() const override { return "AdSDK"; }

    // Registers on first use, then shows the video when it is ready; silent when it is not.
    void Show();
    // Subscribes to the placement's events and starts loading its video; only the first call acts.
    void Register();
    bool IsReady() const { return loaded_ && !neverReady_; }

    bool bload = false;
    // Set by the service's reward event; read and cleared on the next frame.
    std::atomic<bool> Breward{false};

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnRegisterTimer(Timer& timer);
    void OnLoadTimer(Timer& timer);
    void OnVideoEnd(bool watched);

    bool loaded_ = false;
    bool neverReady_ = false;
    float loadSeconds_ = 2.0f;
    int videoSeconds_ = 5;
};

}  // namespace game
