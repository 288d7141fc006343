/*
 * Shows the player's gold above the menus and keeps it current. OnCreate finds the label, fills it
 * and registers for the gold event; each event makes ShowGold read the total from GameData again,
 * so the event's own parameter is not used. Destroy unregisters before it drops the label.
 */
#include "game/screens/MainUI.h"

#include <string>

#include "game/battle/BattleConfig.h"
#include "game/core/GameEventMgr.h"
#include "game/player/GameData.h"
#include "game/screens/GoldMovieUI.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

void MainUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::MainUI);
}

void MainUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    goldLabel = FindWidget("AT/Label");
    // The event reports only later changes, so the first value has to be written here.
    ShowGold();
    GameEventMgr::Instance().RegisterEvent(BattleConfig::GoldChange_event,
                                           HandlerEvent(this, &MainUI::ChangeGlod));
    uibase->AddClick(FindWidget("AT/add/Label"),
                     UIBehaviourBase::VoidDelegate(this, &MainUI::AddGold));
    ShowAddGold();
}

void MainUI::Destroy() {
    // A closed bar must not follow the gold any more.
    GameEventMgr::Instance().UnRegisterEvent(BattleConfig::GoldChange_event,
                                             HandlerEvent(this, &MainUI::ChangeGlod));
    // Cleared after unregistering, so no gold event can arrive while the label is gone.
    goldLabel = nullptr;
    UILogicBase::Destroy();
}

void MainUI::ShowAddGold() {
    widgets::SetActive(FindWidget("AT/add"), true);
}

void MainUI::ChangeGlod(const EventParam&) {
    ShowGold();
}

void MainUI::AddGold(eng::Node*) {
    GoldMovieUI::Instance().Open();
}

void MainUI::ShowGold() {
    widgets::SetText(goldLabel.Get(), std::to_string(GameData::Instance().GetGold()));
}

}  // namespace game
