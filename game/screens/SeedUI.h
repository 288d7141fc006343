#pragma once

#include "game/screens/SeedEntry.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The seed pad of the stage select: ten digit keys, clear and erase, OK and cancel; the number
// keys type and Backspace erases while it is open. OK gives the stage select the seed of the
// next run (none when empty).
class SeedUI : public UILogicInstance<SeedUI> {
  public:
    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    void Destroy() override;

    // A key of the keyboard: a digit (also on the keypad) or Backspace; true when it is one.
    bool TypeKey(const std::string& key, bool down);

    const SeedEntry& Entry() const { return entry_; }

  private:
    friend class UILogicInstance<SeedUI>;
    SeedUI() = default;
    void Digit(eng::Node* key);
    void Erase(eng::Node* key);
    void Clear(eng::Node* key);
    void Ok(eng::Node* button);
    void Cancel(eng::Node* button);
    void Show();

    SeedEntry entry_;
};

}  // namespace game
