#pragma once

#include "engine/core/Node.h"
#include "game/core/EventBase.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The gold bar above the menus: the player's gold and the button for the gold video.
class MainUI : public UILogicInstance<MainUI> {
  public:
    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    void Destroy() override;

    void ShowAddGold();
    void HideAddGold() {}
    void ChangeGlod(const EventParam& param);
    void AddGold(eng::Node* obj);

    eng::NodeRef goldLabel;

  private:
    friend class UILogicInstance<MainUI>;
    MainUI() = default;
    void ShowGold();
};

}  // namespace game
