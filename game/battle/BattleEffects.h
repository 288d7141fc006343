#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace game {

// Plays named effects under a node, reusing idle effect objects of the same name.
class BattleEffects {
  public:
    using BackAction = std::function<void(eng::Node* effect)>;

    // Plays `effectname` under parent at a local position and rotation (degrees) for `time`
    // seconds, or until the parent's effects are cleared for 0 or less. A resource not loaded
    // yet is requested and plays when it arrives, its time counted from then.
    static void ShowEffect(const std::string& effectname, eng::Node* parent, eng::Vec3 position,
                           eng::Vec3 rotation, bool isSpecial, float time,
                           BackAction backaction = {});
    // The hidden node idle effects are parked under, made on first use.
    static eng::Node* EffectParentNode();
    // Forgets every effect object (tests and a new scene).
    static void Reset();

    static inline std::vector<eng::NodeRef> EffectObjList;
    static inline eng::NodeRef EffectParent;

  private:
    static void Place(eng::Node* effect, eng::Node* parent, eng::Vec3 position, eng::Vec3 rotation,
                      bool isSpecial, float time, const BackAction& back);
};

}  // namespace game
