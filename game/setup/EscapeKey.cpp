#include "game/setup/EscapeKey.h"

#include <set>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Tweens.h"
#include "game/console/GMUI.h"
#include "game/tables/Language.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UILogicBase.h"
#include "game/ui/UILogicManager.h"

namespace game {
namespace {

// Screens the back key never closes: the base screens and the ones that cover a change.
const std::set<std::string>& BaseScreens() {
    static const std::set<std::string> names = {"LoginUI", "MainUI", "BattleUI"};
    return names;
}

const std::set<std::string>& CoveringScreens() {
    static const std::set<std::string> names = {"LoadingUI", "ChangeDayEffectUI", "WaitLoadingUI"};
    return names;
}

// A panel fading out has been closed already; a second close would answer twice.
bool IsClosing(const eng::Node& panel) {
    const auto* fade = panel.GetComponent<eng::TweenAlpha>();
    return fade && fade->IsPlaying() && fade->to == 0.0f;
}

// The topmost panel that is shown and not already fading out, or null.
eng::Node* TopOpenPanel() {
    eng::Node* parent = PanelManager::Instance().Parent();
    for (int i = parent ? parent->ChildCount() - 1 : -1; i >= 0; --i) {
        eng::Node* panel = parent->Child(i);
        if (panel->ActiveSelf() && !IsClosing(*panel))
            return panel;
    }
    return nullptr;
}

bool AnswerMessageBox(eng::Node* panel) {
    if (panel->Name() != "MessageBoxUI")
        return false;
    auto& box = MessageBoxUI::Instance();
    if (box.massageType == EMassageType::Confim)
        box.BtnCancleClick(panel);
    else
        box.BtnOKClick(panel);
    return true;
}

}  // namespace

void HandleBack(const std::function<void(eng::Node*)>& click) {
    eng::Node* panel = TopOpenPanel();
    if (!panel)
        return;
    const std::string& name = panel->Name();
    if (CoveringScreens().count(name) || AnswerMessageBox(panel))
        return;
    // The battle's back button asks whether to give up; other base screens have none.
    if (name == "BattleUI") {
        if (eng::Node* back = panel->Find("bottom/back"); back && back->ActiveInHierarchy())
            click(back);
        return;
    }
    if (BaseScreens().count(name))
        return;
    if (eng::Node* back = panel->Find("AB/Button"); back && back->ActiveInHierarchy()) {
        click(back);
        return;
    }
    if (UILogicBase* logic = UILogicManager::GetUILogic(name))
        logic->CloseUI();
}

void HandleEscape(eng::World& world) {
    if (GMUI::Instance().IsShown()) {
        GMUI::Instance().Hide();
        return;
    }
    if (eng::Node* panel = TopOpenPanel(); panel && !BaseScreens().count(panel->Name())) {
        const std::string& name = panel->Name();
        if (CoveringScreens().count(name) || AnswerMessageBox(panel))
            return;
        if (UILogicBase* logic = UILogicManager::GetUILogic(name))
            logic->CloseUI();
        else
            eng::Destroy(panel);
        return;
    }
    (void)world;
    MessageBoxUI::Instance().OpenMassageConfim(
        Language::TranslateLabelText("确定要退出游戏吗？"), [](bool leave) {
            if (eng::World* live = eng::World::Current(); leave && live)
                live->RequestQuit();
        });
}

}  // namespace game
