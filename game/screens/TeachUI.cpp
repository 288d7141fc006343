/*
 * Walks the player through the tutorial steps over the battle screen. Open creates the panel and
 * OnCreate binds it; StartTeach begins at once on a bound panel, otherwise it leaves the hero card
 * in pendingHero_ for OnCreate to pick up. Open has to come before StartTeach, since it drops a
 * pending start. Begin resets teachIndex, SetTeachInfo shows that step, and Next moves on until
 * the last step closes the panel.
 */
#include "game/screens/TeachUI.h"

#include <string>

#include "engine/ui/Panel.h"
#include "engine/ui/Tween.h"
#include "game/battle/BHero.h"
#include "game/battle/BattleLogic.h"
#include "game/player/GameData.h"
#include "game/screens/ScreenWidgets.h"
#include "game/tables/Language.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"
#include "game/ui/UILogicManager.h"

namespace game {

void TeachUI::Open() {
    // A start left over from a run that ended before its tutorial loaded is not this run's.
    startPending_ = false;
    PanelManager::Instance().CreatePanel(EUILogicType::TeachUI);
}

void TeachUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("Panel/ok"), UIBehaviourBase::VoidDelegate(this, &TeachUI::Next));
    widgets::SetActive(FindWidget("info"), false);
    SetPanelAlpha(0.0f);
    for (int i = 0; i <= kLastStep; ++i)
        widgets::SetActive(FindOptionalWidget(std::to_string(i)), false);
    // A run that ends under the tutorial takes it along; the flag stays unset.
    battle_ = PanelManager::Instance().FindPanel(UILogicManager::GetUIName(EUILogicType::BattleUI));
    // Taken once, at creation: with no live battle panel at that moment the tick never closes the
    // tutorial.
    const bool covering = battle_.IsAlive();
    uibase->TickAction = [this, covering, closing = false]() mutable {
        eng::Node* battle = battle_.Get();
        if (!covering || closing || (battle && battle->ActiveSelf() && !battle->IsDestroyed()))
            return;
        // Closed through the panels, not CloseUI, which would drop this callback mid-call.
        closing = true;
        PanelManager::Instance().ClosePanel(UIName);
    };
    // Runs last, when the step widgets are hidden and the button is wired; clearing the flag keeps
    // a later OnCreate from replaying the start.
    if (startPending_) {
        startPending_ = false;
        Begin(pendingHero_.Get());
        pendingHero_ = nullptr;
    }
}

void TeachUI::SetPanelAlpha(float alpha) {
    if (auto* panel =
            FindWidget("Panel") ? FindWidget("Panel")->GetComponent<eng::Panel>() : nullptr)
        panel->SetAlpha(alpha);
}

void TeachUI::StartTeach(eng::Node* heroCard) {
    if (!IsBound()) {
        startPending_ = true;
        pendingHero_ = heroCard;
        return;
    }
    Begin(heroCard);
}

void TeachUI::Begin(eng::Node* heroCard) {
    eng::Node* root = transform.Get();
    // Without a root or a card only the copy is skipped; the steps still run.
    if (root && heroCard) {
        eng::Node* copy = root->AddChild(heroCard->Clone());
        copy->SetLocalScale({1.0f, 1.0f, 1.0f});
        copy->SetLocalPosition({0.0f, BHero::heroY, 0.0f});
    }
    teachIndex = 0;
    SetTeachInfo();
}

void TeachUI::SetTeachInfo() {
    // Indexes both text tables, so teachIndex must lie in 0 to kLastStep here.
    const auto step = static_cast<std::size_t>(teachIndex);
    widgets::SetText(FindWidget("info/title"), Language::GetLanguage(Language::teachTitle[step]));
    widgets::SetText(FindWidget("info/Label"), Language::GetLanguage(Language::teachinfo[step]));
    eng::Node* info = FindWidget("info");
    widgets::SetActive(info, true);
    for (int i = 0; i <= kLastStep; ++i)
        widgets::SetActive(FindOptionalWidget(std::to_string(i)), i == teachIndex);
    SetPanelAlpha(0.0f);
    if (eng::Node* panel = FindWidget("Panel")) {
        if (auto* fade = panel->GetComponent<eng::Tweener>()) {
            fade->delay = 1.0f;
            // Rewinds the fade, which has already played for the step before.
            fade->ResetToBeginning();
            fade->PlayForward();
        }
    }
    if (!info)
        return;
    // Steps 3 to 5 match no branch and keep the height of 152 set at step 2.
    if (teachIndex <= 1)
        info->SetLocalPosition({0.0f, 20.0f, 0.0f});
    else if (teachIndex == 2)
        info->SetLocalPosition({0.0f, 152.0f, 0.0f});
    else if (teachIndex == kLastStep)
        info->SetLocalPosition({0.0f, 50.0f, 0.0f});
}

void TeachUI::Next(eng::Node*) {
    ++teachIndex;
    // Step 6 is still shown; the click on it makes teachIndex 7, which ends the tutorial and sets
    // TeachID.
    if (teachIndex <= kLastStep) {
        SetTeachInfo();
        return;
    }
    BattleLogic::Instance().ShowChoiceTip();
    GameData::Instance().TeachID = 1;
    CloseUI();
}

}  // namespace game
