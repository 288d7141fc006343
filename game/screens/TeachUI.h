#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The seven-step tutorial over a new player's first run.
class TeachUI : public UILogicInstance<TeachUI> {
  public:
    static constexpr std::int32_t kLastStep = 6;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    // Starts the steps above a copy of the hero card `node`; asked before the panel exists,
    // the steps start once it does.
    void StartTeach(eng::Node* heroCard);
    void SetTeachInfo();
    void Next(eng::Node* obj);

    std::int32_t teachIndex = 0;

  private:
    friend class UILogicInstance<TeachUI>;
    TeachUI() = default;
    void SetPanelAlpha(float alpha);
    void Begin(eng::Node* heroCard);

    bool startPending_ = false;
    eng::NodeRef pendingHero_;
    // The battle screen the tutorial covers; when it goes, so does the tutorial.
    eng::NodeRef battle_;
};

}  // namespace game
