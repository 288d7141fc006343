/*
 * Shows short messages in a tip panel: words that rise and fade, each a copy of a template node,
 * and one tip that slides in and out. Both need the panel, so a call that comes too early opens it
 * instead; a tip text then waits in pendingTopTip_ until OnCreate shows it. A word is destroyed by
 * a delayed call, while a timer sends the tip back.
 */
#include "game/ui/PopWordUI.h"

#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tweens.h"
#include "game/core/TimerManager.h"
#include "game/ui/PanelManager.h"

namespace game {
namespace {

template <typename T>
T* TweenOn(eng::Node& node) {
    auto* tween = node.GetComponent<T>();
    return tween ? tween : node.AddComponent<T>();
}

template <typename T, typename V>
void Replay(eng::Node& node, V from, V to) {
    // Reuses the tween already on the node, so repeated calls do not pile up. The range is set
    // before the reset, which makes the tween start from the new value.
    T* tween = TweenOn<T>(node);
    tween->from = from;
    tween->to = to;
    tween->ResetToBeginning();
    tween->PlayForward();
}

}  // namespace

void PopWordUI::Open() {
    PanelManager::Instance().CreateTipPanel(EUILogicType::PopWordUI);
}

void PopWordUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    itemObj = FindWidget("word_item");
    // The template itself stays hidden; Pop switches on the copies.
    if (eng::Node* item = itemObj.Get())
        item->SetActive(false);
    node->SetLocalPosition({0.0f, 420.0f, 0.0f});
    if (eng::Node* tip = FindWidget("topTip/info"))
        tip->SetActive(false);
    if (pendingTopTip_) {
        // Copied out and cleared first, because ShowTopTip stores into pendingTopTip_ again if it
        // cannot find the tip.
        const std::string tip = *pendingTopTip_;
        pendingTopTip_.reset();
        ShowTopTip(tip);
    }
}

void PopWordUI::Destroy() {
    UILogicBase::Destroy();
    itemObj = nullptr;
}

void PopWordUI::Pop(const std::string& info) {
    Pop(info, eng::Color::White());
}

void PopWordUI::Pop(const std::string& info, const eng::Color& color) {
    eng::Node* item = itemObj.Get();
    if (!item || !node) {
        Open();
        return;
    }
    eng::Node* word = eng::Instantiate(*item, node.Get());
    word->SetLocalPosition({});
    word->SetLocalScale(eng::Vec3::One());
    word->SetActive(true);
    // With the panel at 420, a word ends at 420 + 150 = 570, below the screen top at 640.
    Replay<eng::TweenPosition>(*word, eng::Vec3{}, eng::Vec3{0.0f, kWordRise, 0.0f});
    Replay<eng::TweenScale>(*word, eng::Vec3{0.6f, 0.6f, 1.0f}, eng::Vec3::One());
    Replay<eng::TweenAlpha>(*word, 1.0f, 0.0f);
    if (auto* label = word->GetComponentInChildren<eng::Label>(true)) {
        label->SetText(info);
        label->SetColor(color);
    }
    eng::NodeRef ref(word);
    // Owned by the word's own fade, so the pending destroy dies with the word.
    word->GetWorld()->Invoke(
        [ref] {
            if (eng::Node* live = ref.Get())
                eng::Destroy(live);
        },
        kWordSeconds, word->GetComponent<eng::TweenAlpha>());
}

void PopWordUI::ShowTopTip(const std::string& info) {
    eng::Node* tip = FindWidget("topTip/info");
    if (!tip) {
        pendingTopTip_ = info;
        Open();
        return;
    }
    tip->SetActive(true);
    tip->SetLocalPosition({0.0f, 205.0f, 0.0f});
    if (eng::Node* labelNode = FindWidget("topTip/info/Label")) {
        if (auto* label = labelNode->GetComponent<eng::Label>())
            label->SetText(info);
    }
    // Slides down by 310, from 205 to -105. OnTopTipTimer later moves it from -105 up to 405,
    // which is 200 above where it began.
    Replay<eng::TweenPosition>(*tip, eng::Vec3{0.0f, 205.0f, 0.0f}, eng::Vec3{0.0f, -105.0f, 0.0f});
    TimerManager::Instance().Schedule(kTopTipSeconds,
                                      TimerTickCallback(this, &PopWordUI::OnTopTipTimer), true);
}

void PopWordUI::OnTopTipTimer(Timer& timer) {
    // Disposed of on its first tick, so the tip is sent back once for each schedule.
    TimerManager::Instance().Dispose(&timer);
    if (eng::Node* tip = FindWidget("topTip/info"))
        Replay<eng::TweenPosition>(*tip, eng::Vec3{0.0f, -105.0f, 0.0f},
                                   eng::Vec3{0.0f, 405.0f, 0.0f});
}

}  // namespace game
