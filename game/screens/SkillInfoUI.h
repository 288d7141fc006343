#pragma once

#include <cstdint>

#include "engine/core/Node.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The skill book: up to ten hero skills, up to three chosen for runs, level-ups for gold.
class SkillInfoUI : public UILogicInstance<SkillInfoUI> {
  public:
    static constexpr std::size_t kMaxListed = 10;
    static constexpr std::size_t kMaxChosen = 3;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;

    void checkUnlock();
    void skillClick(eng::Node* entry);
    void ChoieceSkill(eng::Node* obj);
    void skillLevelUp(eng::Node* obj);
    void Back(eng::Node* obj);

    std::int32_t selectSkillid = 0;
    eng::NodeRef lastselectobj;
    std::int32_t level = 1;
    std::int32_t power = 0;
    std::int32_t maxcd = 0;

  private:
    friend class UILogicInstance<SkillInfoUI>;
    SkillInfoUI() = default;
    void ShowChosenCount();
    bool IsChosen(std::int32_t id) const;
    // Charges a confirmed level-up of skill `id` from level `from`.
    void RaiseLevel(std::int32_t id, std::int32_t from);
};

}  // namespace game
