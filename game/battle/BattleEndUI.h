#pragma once

#include "game/ui/UILogicBase.h"

namespace game {

// The end-of-run screen: the run's gold against the stage's best, revive or replay, or leave.
class BattleEndUI : public UILogicInstance<BattleEndUI> {
  public:
    void Open(int g);
    void OnCreate(UIBehaviourBase* uibase) override;
    void Close(eng::Node* go);
    void okClick(eng::Node* go);
    // The reward of the revive video has arrived.
    void AdAward();

    int getGold = 0;
    // The OK button offers the revive video.
    bool bmovieStart = false;

  private:
    BattleEndUI() = default;
    friend class UILogicInstance<BattleEndUI>;
    // The fade, then a new battle screen with the menus and this screen closed.
    void RestartBattle();
};

}  // namespace game
