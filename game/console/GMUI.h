#pragma once

#include <deque>
#include <string>

#include "game/ui/UILogicBase.h"

namespace eng {
struct KeyEvent;
struct TextInputEvent;
}  // namespace eng

namespace game {

// The developer console: a tip panel with a command line and the last answers.
class GMUI : public UILogicInstance<GMUI> {
  public:
    static constexpr std::size_t kShownLines = 11;

    void Open();
    // Opens the console, or shows / hides the one that is there.
    void Toggle();
    bool IsShown() const;
    void Hide();

    void OnCreate(UIBehaviourBase* uibase) override;
    void Destroy() override;

    // Typing while the console is shown; false when it is not (the key goes elsewhere).
    bool HandleText(const eng::TextInputEvent& text);
    bool HandleKey(const eng::KeyEvent& key);

    // Runs a command line as if typed, shows and gives its answer.
    std::string Submit(const std::string& line);

    const std::string& CommandLine() const { return commandLine_; }
    const std::deque<std::string>& History() const { return lines_; }

  private:
    friend class UILogicInstance<GMUI>;
    GMUI() = default;
    void Refresh();

    std::string commandLine_;
    std::deque<std::string> lines_;
};

}  // namespace game
