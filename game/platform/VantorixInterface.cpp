/*
 * Connects screens that want a reward video with the events that come back. ShowMovie remembers
 * the type and starts the video; a reward event arrives through GetSdkEvent, and AdRewad picks the
 * hook by the remembered type, then reports to analytics.
 */
#include "game/platform/VantorixInterface.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/platform/AdSDK.h"
#include "game/platform/AnalyticsSDK.h"
#include "game/platform/PlatformHooks.h"
#include "game/ui/PopWordUI.h"

namespace game {
namespace {

eng::Ref<VantorixInterface>& Stored() {
    static eng::Ref<VantorixInterface> stored;
    return stored;
}

void RunReward(const std::function<void()>& hook, const char* name) {
    if (hook)
        hook();
    else
        eng::Log::Error(std::string("reward video: nothing handles the ") + name + " reward");
}

}  // namespace

VantorixInterface& VantorixInterface::GetInstance() {
    if (VantorixInterface* live = Stored().Get())
        return *live;
    eng::World* world = eng::World::Current();
    if (!world)
        throw std::logic_error("VantorixInterface needs a world");
    eng::Node* host = world->FindActive("AppMain");
    if (!host)
        host = world->CreateRoot("AppMain");
    auto* bridge = host->GetComponent<VantorixInterface>();
    if (!bridge)
        bridge = host->AddComponent<VantorixInterface>();
    // Stored here as well as in Awake, which also covers a component found already on the node.
    Stored() = bridge;
    return *bridge;
}

void VantorixInterface::Awake() {
    Stored() = this;
}

void VantorixInterface::OnDestroy() {
    // Only the stored component clears the reference, so destroying a duplicate leaves the current
    // one reachable.
    if (Stored().Get() == this)
        Stored() = nullptr;
}

void VantorixInterface::ShowMovie(std::int32_t type) {
    // The reward event carries no type, so this field alone decides who gets the reward; a second
    // request before the reward replaces the first.
    movieType = type;
    eng::Log::Message("ShowMovie");
    AdSDK::Instance().Show();
}

void VantorixInterface::AdRewad() {
    const PlatformHooks& hooks = PlatformHooks::Current();
    if (movieType == 2)
        RunReward(hooks.onGoldReward, "gold");
    else if (movieType == 1)
        RunReward(hooks.onReviveReward, "revive");
    else
        RunReward(hooks.onHeroReward, "hero");
    // Runs after the hook, and also when the hook was missing.
    AnalyticsSDK::Instance().AddAD("");
}

void VantorixInterface::GetSdkEvent(const std::string& data) {
    // Without a "#" the whole text is taken as the code, so "2" and "2#ok" both mean a reward,
    // while "2x#ok" is ignored.
    const std::string first = data.substr(0, data.find('#'));
    int code = 0;
    auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), code);
    if (first.empty() || ec != std::errc() || end != first.data() + first.size())
        return;
    if (code == 3)
        PopWordUI::Instance().Pop("视频加载中", PopWordUI::Green());
    else if (code == 2)
        AdRewad();
}

}  // namespace game
