#pragma once

#include <cstdint>

#include "game/ui/UILogicBase.h"

namespace game {

// The seven-step tutorial over a new player's first run.
class TeachUI : public UILogicInstance<TeachUI> {
  public:
    static constexpr std::int32_t kLastStep = 6;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    // Starts the steps above a copy of the hero card `node`.
    void StartTeach(eng::Node* heroCard);
    void SetTeachInfo();
    void Next(eng::Node* obj);

    std::int32_t teachIndex = 0;

  private:
    friend class UILogicInstance<TeachUI>;
    TeachUI() = default;
    void SetPanelAlpha(float alpha);
};

}  // namespace game
