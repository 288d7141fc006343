#pragma once

#include <cstdint>

#include "game/ui/UILogicBase.h"

namespace game {

// The story book.
class GushiUI : public UILogicInstance<GushiUI> {
  public:
    static constexpr std::int32_t kStoryText = 1999;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    void Close(eng::Node* obj);
    // Whether some of the story lies below the view, scrolled as it is now.
    bool MoreBelow();

    // Text within this many units of the view's bottom counts as shown.
    static constexpr float kScrollMarkSlack = 2.0f;

  private:
    friend class UILogicInstance<GushiUI>;
    void ShowScrollMark();
    GushiUI() = default;
};

}  // namespace game
