#pragma once

#include "engine/core/Component.h"

namespace game {

class Timer;

// The start-up sequence on the driver's node: loading screen, localisation, and half a second
// later the switch to the main step.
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
};

}  // namespace game
