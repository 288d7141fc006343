#pragma once

#include "game/ui/UILogicBase.h"

namespace game {

// The nine achievement counters with their progress.
class ChengjiuUI : public UILogicInstance<ChengjiuUI> {
  public:
    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    void Back(eng::Node* obj);

  private:
    friend class UILogicInstance<ChengjiuUI>;
    ChengjiuUI() = default;
};

}  // namespace game
