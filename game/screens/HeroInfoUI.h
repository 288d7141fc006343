#pragma once

#include <cstdint>
#include <vector>

#include "game/resources/CueList.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The hero roster: one hero at a time, choosing the hero for the next run, level-ups for gold
// and hero 10 unlocked by a reward video.
class HeroInfoUI : public UILogicInstance<HeroInfoUI> {
  public:
    static constexpr std::int32_t kVideoHero = 10;
    // Played on the hero's picture after a level-up.
    static constexpr const char* kLevelUpEffect = cue::effect::hero_level_up;
    static constexpr float kLevelUpEffectSeconds = 2.0f;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;

    void checkUnlock();
    void SetHero(std::int32_t id);
    void Left(eng::Node* obj);
    void Right(eng::Node* obj);
    void Choice(eng::Node* obj);
    void LevelUp(eng::Node* obj);
    void Back(eng::Node* obj);
    // A finished video of type 3.
    void AdReward();

    std::vector<std::int32_t> HeroIDList;
    std::int32_t HeroIndex = 0;
    bool bsave = false;

  private:
    friend class UILogicInstance<HeroInfoUI>;
    HeroInfoUI() = default;
    std::int32_t ShownId() const;
    // Charges a confirmed level-up of hero `id` from `level`.
    void RaiseLevel(std::int32_t id, std::int32_t level);
};

}  // namespace game
