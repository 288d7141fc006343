#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

// Marks its node to survive engine scene loads when it starts.
class DoNotDestory : public eng::Cloneable<DoNotDestory> {
  public:
    std::string_view TypeName() const override { return "DoNotDestory"; }

  protected:
    void Start() override {
        if (eng::World* world = GetWorld())
            world->KeepAcrossLoads(node());
    }
};

}  // namespace game
