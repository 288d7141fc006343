/*
 * Plays the part of a reward-video service using timers and a local video screen. Awake reads the
 * settings and schedules Register, which starts the first load; OnLoadTimer then marks a video as
 * loaded. Show uses up that video, and OnVideoEnd starts the next load and, if the video was
 * watched, raises a flag that Update turns into the reward. The object is a component on the
 * AppMain node, found or created by Instance.
 */
#include "game/platform/AdSDK.h"

#include <stdexcept>

#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/core/TimerManager.h"
#include "game/platform/AdVideoUI.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/VantorixInterface.h"
#include "game/platform/VideoCap.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/PopWordUI.h"

namespace game {
namespace {

eng::Ref<AdSDK>& Stored() {
    static eng::Ref<AdSDK> stored;
    return stored;
}

}  // namespace

AdSDK& AdSDK::Instance() {
    // The stored reference spares the node search; without it, an existing component on AppMain is
    // reused before a new one is added.
    if (AdSDK* live = Stored().Get())
        return *live;
    eng::World* world = eng::World::Current();
    if (!world)
        throw std::logic_error("AdSDK needs a world");
    eng::Node* host = world->FindActive("AppMain");
    if (!host)
        host = world->CreateRoot("AppMain");
    AdSDK* sdk = host->GetComponent<AdSDK>();
    if (!sdk)
        sdk = host->AddComponent<AdSDK>();
    Stored() = sdk;
    return *sdk;
}

AdSDK::~AdSDK() = default;

void AdSDK::Awake() {
    Stored() = this;
    const PlatformSettings& settings = PlatformSettings::Current();
    mPlacementId_rewardvideo_all = settings.Get("placement_id");
    neverReady_ = settings.GetBool("video_never_ready", false);
    loadSeconds_ = settings.GetFloat("video_load_seconds", 2.0f);
    videoSeconds_ = settings.GetInt("video_seconds", 5);
    // A setting of 0 or less still plays for one second.
    if (videoSeconds_ < 1)
        videoSeconds_ = 1;
    const bool configured = !settings.Get("app_id").empty() && !settings.Get("app_key").empty();
    eng::Log::Message(configured ? "Developer advertising initialised"
                                 : "Developer advertising initialised without app id or key");
    TimerManager::Instance().Schedule(3.0f, TimerTickCallback(this, &AdSDK::OnRegisterTimer), true);
}

void AdSDK::OnRegisterTimer(Timer& timer) {
    // Timers repeat, so disposing it on its first firing makes this a one-time delay.
    TimerManager::Instance().Dispose(&timer);
    Register();
}

void AdSDK::Register() {
    // Both the delayed timer and Show can lead here; the flag lets only the first call start a
    // load.
    if (bload)
        return;
    bload = true;
    // When Show gets here first, the delayed timer is still pending. A new callback with the same
    // object and method equals the old one, so it finds that timer.
    TimerManager::Instance().Dispose(TimerTickCallback(this, &AdSDK::OnRegisterTimer));
    eng::Log::Message("Developer reward video listeners registered");
    TimerManager::Instance().Schedule(loadSeconds_, TimerTickCallback(this, &AdSDK::OnLoadTimer),
                                      true);
}

void AdSDK::OnLoadTimer(Timer& timer) {
    TimerManager::Instance().Dispose(&timer);
    // No new load is scheduled here, so loaded_ stays false.
    if (neverReady_) {
        eng::Log::Message("Developer onVideoAdLoadFail");
        return;
    }
    loaded_ = true;
    eng::Log::Message("Developer onVideoAdLoaded");
}

void AdSDK::Show() {
    // Registering only starts the load timer; loaded_ is not set until that timer fires in a later
    // pass.
    if (!bload)
        Register();
    const bool ready = IsReady();
    eng::Log::Message(std::string("Developer Auto isReady video....") + (ready ? "true" : "false"));
    if (!ready)
        return;
    // A real service stops filling a placement after its daily cap; the player is told why.
    if (!VideoCap::Allowed(VideoCap::Today())) {
        eng::Log::Message("Developer daily video cap of " + std::to_string(VideoCap::DailyCap()) +
                          " reached");
        PopWordUI::Instance().Pop(Language::GetLanguage(TextIds::videoCapReached),
                                  eng::Color{1.0f, 1.0f, 1.0f, 1.0f});
        return;
    }
    // Cleared only after the cap check, so a refused request keeps its loaded video. It stays
    // false until the load started by OnVideoEnd completes.
    loaded_ = false;
    eng::Log::Message("Developer onVideoAdPlayStart");
    AdVideoUI::Instance().Play(videoSeconds_, [this](bool watched) { OnVideoEnd(watched); });
}

void AdSDK::OnVideoEnd(bool watched) {
    // A video closed early gives no reward and does not count towards the daily cap.
    if (watched) {
        VideoCap::Count(VideoCap::Today());
        eng::Log::Message("Developer onVideoAdPlayEnd");
        eng::Log::Message("Developer onReward------->{\"placement\":\"reward\",\"scenario\":\"" +
                          showingScenario + "\"}");
        // The reward only raises the flag; the next frame's Update delivers it.
        Breward.store(true);
        // Asks for a frame at once, so that the reward does not wait for some other reason to draw
        // one.
        eng::FrameDemand::Now();
    }
    eng::Log::Message("Developer onVideoAdClosed");
    // The next video starts loading once this one is gone.
    TimerManager::Instance().Schedule(loadSeconds_, TimerTickCallback(this, &AdSDK::OnLoadTimer),
                                      true);
}

void AdSDK::Update() {
    // Reads and clears the flag in one step, so a raised reward is not delivered again on the next
    // frame.
    if (!Breward.exchange(false))
        return;
    VantorixInterface::GetInstance().AdRewad();
}

void AdSDK::OnDestroy() {
    // Both callbacks point at this object, so a timer left behind would call into a destroyed
    // component.
    TimerManager::Instance().Dispose(TimerTickCallback(this, &AdSDK::OnRegisterTimer));
    TimerManager::Instance().Dispose(TimerTickCallback(this, &AdSDK::OnLoadTimer));
    // The check keeps the reference when it already points at another instance.
    if (Stored().Get() == this)
        Stored() = nullptr;
}

}  // namespace game
