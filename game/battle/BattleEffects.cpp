/*
 * Puts named effect objects under a node and recycles them once they are idle. A request first
 * looks through the shared list for an inactive object of that name, then tries a loaded template,
 * and otherwise asks for the resource and finishes in its load callback. These routes end in the
 * same placing step, which sets layer and transform, shows the object and starts its end timer.
 * That timer hides the object and parks it under a hidden holder, still in the list for the next
 * request.
 */
#include "game/battle/BattleEffects.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/resources/NodeTemplateAsset.h"
#include "engine/ui/Tween.h"
#include "game/core/TimerManager.h"
#include "game/resources/ResourceManager.h"
#include "game/ui/PanelManager.h"

namespace game {
namespace {

// How many times each effect object has been placed, so an end timer of an earlier use
// never hides a later one.
std::unordered_map<const eng::Node*, int>& Uses() {
    static std::unordered_map<const eng::Node*, int> uses;
    return uses;
}

void SetLayerRecursively(eng::Node* node, int layer) {
    node->SetLayer(layer);
    for (int i = 0; i < node->ChildCount(); ++i)
        SetLayerRecursively(node->Child(i), layer);
}

// Looks the resource up by name and casts it; ShowEffect takes a null result as not loaded yet,
// and its load callback takes it as a failure.
std::shared_ptr<eng::NodeTemplateAsset> LoadedEffect(const std::string& name) {
    return eng::AssetCast<eng::NodeTemplateAsset>(ResourceManager::Instance().GetResource(name));
}

}  // namespace

eng::Node* BattleEffects::EffectParentNode() {
    // The reference goes empty when the node is destroyed, so a lost holder is made again on the
    // next call.
    if (eng::Node* parked = EffectParent.Get())
        return parked;
    eng::Node* holder = PanelManager::Instance().GetActionParent();
    if (!holder)
        return nullptr;
    eng::Node* parked = holder->CreateChild("EffectParent");
    parked->SetActive(false);
    EffectParent = eng::NodeRef(parked);
    return parked;
}

void BattleEffects::Reset() {
    EffectObjList.clear();
    EffectParent = eng::NodeRef();
    // Use numbers start at 1, so a timer left from before the reset reads 0 here and leaves its
    // node alone.
    Uses().clear();
}

void BattleEffects::Place(eng::Node* effect, eng::Node* parent, eng::Vec3 position,
                          eng::Vec3 rotation, bool isSpecial, float time, const BackAction& back) {
    effect->SetParent(parent);
    const int special = isSpecial ? eng::Layers::NameToLayer("SpecialEffect") : -1;
    // A negative special layer falls back to the parent's, so an ordinary effect is drawn with the
    // node it sits on.
    const int layer = special >= 0 ? special : parent->Layer();
    SetLayerRecursively(effect, layer);
    effect->SetLocalPosition(position);
    effect->SetLocalEulerAngles(rotation);
    effect->SetLocalScale({1, 1, 1});
    effect->SetActive(true);
    eng::RestartStartTweens(*effect);
    // Counted before the callback and the timer. If use 1 is hidden early and the object is placed
    // again as use 2, the first timer finds 2 instead of 1 and does nothing.
    const int use = ++Uses()[effect];
    if (back)
        back(effect);
    // With no time given no timer is made, and the effect stays until something else hides or
    // destroys it.
    if (time <= 0)
        return;
    eng::NodeRef ref(effect);
    TimerManager& timers = TimerManager::Instance();
    timers.Init();
    timers.Schedule(time, TimerTickCallback::Closure([ref, use](Timer& timer) {
                        // Disposed before the checks, so the timer is released even when its
                        // effect is gone or in use again.
                        TimerManager::Instance().Dispose(&timer);
                        eng::Node* node = ref.Get();
                        if (!node || Uses()[node] != use)
                            return;
                        node->SetActive(false);
                        if (eng::Node* parked = EffectParentNode())
                            node->SetParent(parked);
                    }),
                    true);
}

void BattleEffects::ShowEffect(const std::string& effectname, eng::Node* parent, eng::Vec3 position,
                               eng::Vec3 rotation, bool isSpecial, float time,
                               BackAction backaction) {
    if (!parent || effectname.empty())
        return;
    // Effects destroyed along with their parent leave empty references; they must go first, since
    // the loop below uses each node without a null check.
    std::erase_if(EffectObjList, [](const eng::NodeRef& ref) { return !ref.Get(); });
    for (const eng::NodeRef& ref : EffectObjList) {
        eng::Node* effect = ref.Get();
        if (!effect->ActiveSelf() && effect->Name() == effectname) {
            Place(effect, parent, position, rotation, isSpecial, time, backaction);
            return;
        }
    }
    auto make = [effectname, position, rotation, isSpecial, time, backaction](
                    eng::Node* into, const std::shared_ptr<eng::NodeTemplateAsset>& asset) {
        std::unique_ptr<eng::Node> copy = asset->Copy();
        // The name is what the search above compares, so a copy without it would not be found for
        // reuse.
        copy->SetName(effectname);
        eng::Node* effect = into->AddChild(std::move(copy));
        EffectObjList.emplace_back(effect);
        Place(effect, into, position, rotation, isSpecial, time, backaction);
    };
    if (auto asset = LoadedEffect(effectname)) {
        make(parent, asset);
        return;
    }
    // The load may finish much later, so the parent is held by a reference that can be checked
    // then, not by a bare pointer.
    eng::NodeRef target(parent);
    const int request = ResourceManager::Instance().CreateResource(
        effectname,
        AssetLoadFinish::Closure([effectname, target, make](std::int32_t, const CallbackParam&) {
            auto asset = LoadedEffect(effectname);
            if (!asset) {
                eng::Log::Error("ShowAddackedEffect  null  effectname=" + effectname);
                return;
            }
            // The parent left while the effect was loading: nothing to show it on.
            if (eng::Node* into = target.Get())
                make(into, asset);
        }));
    if (request <= 0)
        eng::Log::Error("ShowAddackedEffect  null  effectname=" + effectname);
}

}  // namespace game
