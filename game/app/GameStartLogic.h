#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace game {

class Timer;

// The start-up sequence on the driver's node: loading screen, localisation, the content update
// check, and half a second later (or once the check is over) the switch to the main step.
class GameStartLogic : public eng::Cloneable<GameStartLogic> {
  public:
    std::string_view TypeName() const override { return "GameStartLogic"; }
    // Removes this component (the start menu calls it once it is up).
    void LoginUICreateBack();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnStartMainStep(Timer& timer);
    void OnUpdateChecked();

    bool mainStepDue_ = false;
    bool updateChecked_ = false;
    // Cleared when this component goes, for the check's answer that may come later.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
