/*
 * Runs the console panel: typed text gathers in commandLine_, Return hands it to Submit, and
 * Submit passes it to ConsoleCommands and adds the echoed line and the answer to lines_. Refresh
 * then rebuilds both labels from these two fields. The fields belong to this object and not to the
 * panel, so the history can grow while no panel is bound.
 */
#include "game/console/GMUI.h"

#include <sstream>

#include "engine/media/PlatformEvents.h"
#include "engine/ui/Label.h"
#include "game/console/ConsoleCommands.h"
#include "game/ui/PanelManager.h"

namespace game {
namespace {

void SetLabel(eng::Node* node, const std::string& text) {
    if (auto* label = node ? node->GetComponent<eng::Label>() : nullptr)
        label->SetText(text);
}

// Drops the last UTF-8 character.
void PopCharacter(std::string& text) {
    // Continuation bytes have the form 10xxxxxx, so bytes are dropped until one that is not. For
    // "é" (C3 A9), A9 masks to 80 and the loop goes on; C3 masks to C0 and ends it.
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80)
            break;
    }
}

}  // namespace

void GMUI::Open() {
    PanelManager::Instance().CreateTipPanel(EUILogicType::GMUI);
}

void GMUI::Toggle() {
    // An existing panel is only switched on or off, which keeps its typed text; a new one is
    // requested only when there is none.
    if (eng::Node* panel = node.Get()) {
        panel->SetActive(!panel->ActiveSelf());
        return;
    }
    Open();
}

bool GMUI::IsShown() const {
    const eng::Node* panel = node.Get();
    return panel && panel->ActiveInHierarchy();
}

void GMUI::Hide() {
    if (eng::Node* panel = node.Get())
        panel->SetActive(false);
}

void GMUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    // Lines from an earlier panel or from Submit are kept, so the greeting appears only with an
    // empty history.
    if (lines_.empty())
        lines_.push_back("developer console; type help");
    Refresh();
}

void GMUI::Destroy() {
    UILogicBase::Destroy();
}

bool GMUI::HandleText(const eng::TextInputEvent& text) {
    if (!IsShown())
        return false;
    for (char c : text.utf8) {
        // The key that toggles the console is not part of a command.
        if (c != '`' && c != '\n' && c != '\r')
            commandLine_ += c;
    }
    Refresh();
    return true;
}

bool GMUI::HandleKey(const eng::KeyEvent& key) {
    if (!IsShown() || !key.down)
        return false;
    if (key.key == "Return" || key.key == "Keypad Enter") {
        // The input is copied and cleared before Submit, whose Refresh then already draws an empty
        // prompt.
        const std::string line = commandLine_;
        commandLine_.clear();
        Submit(line);
        return true;
    }
    if (key.key == "Backspace") {
        PopCharacter(commandLine_);
        Refresh();
        return true;
    }
    return false;
}

std::string GMUI::Submit(const std::string& line) {
    const std::string answer = ConsoleCommands::Execute(line);
    lines_.push_back("> " + line);
    std::istringstream in(answer);
    for (std::string part; std::getline(in, part);)
        lines_.push_back(part);
    // The oldest lines go first. An answer of 12 lines keeps its last 11 and pushes out even its
    // own echoed command.
    while (lines_.size() > kShownLines)
        lines_.pop_front();
    Refresh();
    return answer;
}

void GMUI::Refresh() {
    // Without a bound panel there are no labels to fill; OnCreate draws the stored lines later.
    if (!IsBound())
        return;
    std::string shown;
    for (const std::string& line : lines_)
        shown += (shown.empty() ? "" : "\n") + line;
    SetLabel(FindWidget("Output"), shown);
    SetLabel(FindWidget("Input"), "> " + commandLine_ + "_");
}

}  // namespace game
