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

  private:
    friend class UILogicInstance<GushiUI>;
    GushiUI() = default;
};

}  // namespace game
