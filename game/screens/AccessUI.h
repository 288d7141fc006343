#pragma once

#include <cstdint>

#include "game/ui/UILogicBase.h"

namespace eng {
class Node;
}

namespace game {

// Accessibility, opened from the settings: game speed, text size, a colour-blind-safe look
// of the cards and reduced motion. Each row steps its setting and stores it at once.
class AccessUI : public UILogicInstance<AccessUI> {
  public:
    static constexpr const char* kName = "AccessUI";
    static constexpr std::int32_t kTitleText = 1340;
    static constexpr std::int32_t kSpeedText = 1341;
    // Normal, fast and instant, by EGameSpeed.
    static constexpr std::int32_t kSpeedNames[] = {1342, 1343, 1344};
    static constexpr std::int32_t kTextSizeText = 1345;
    static constexpr std::int32_t kColourBlindText = 1346;
    static constexpr std::int32_t kReducedMotionText = 1347;
    // The names of the kind badges: monster, hazard, healing, other.
    static constexpr std::int32_t kKindNames[] = {1348, 1349, 1350, 1351};

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    // Redraws every row.
    void init();
    void speedSet(eng::Node* obj);
    void textSizeSet(eng::Node* obj);
    void colourBlindSet(eng::Node* obj);
    void reducedMotionSet(eng::Node* obj);
    void Close(eng::Node* obj);

  private:
    friend class UILogicInstance<AccessUI>;
    AccessUI() = default;
};

}  // namespace game
