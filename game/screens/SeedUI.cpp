/*
 * Runs the seed pad: clicks on the pad and keys of the keyboard edit one SeedEntry, and Show
 * redraws the value after a change. OnCreate fills the entry from the seed StageUI holds and
 * installs the keyboard handler, which Destroy removes. Ok hands the value back to StageUI; Cancel
 * closes and leaves the earlier choice as it was.
 */
#include "game/screens/SeedUI.h"

#include "game/screens/ScreenWidgets.h"
#include "game/screens/StageUI.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/PanelManager.h"
#include "game/ui/TypedKeys.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {
namespace {

// '0' to '9' for "0" to "9" and "Keypad 0" to "Keypad 9"; 0 for any other key.
char DigitOf(const std::string& key) {
    std::string_view name = key;
    if (name.starts_with("Keypad "))
        name.remove_prefix(7);
    return name.size() == 1 && name[0] >= '0' && name[0] <= '9' ? name[0] : 0;
}

}  // namespace

void SeedUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::SeedUI);
}

void SeedUI::OnCreate(UIBehaviourBase* uibase) {
    using Click = UIBehaviourBase::VoidDelegate;
    UILogicBase::OnCreate(uibase);
    entry_ = SeedEntry(StageUI::Instance().ChosenSeed());
    // Each key node is named by its digit, and Digit reads that name back, so one handler serves
    // all ten.
    for (char d = '0'; d <= '9'; ++d)
        uibase->AddClick(FindWidget(std::string("keys/") + d), Click(this, &SeedUI::Digit));
    uibase->AddClick(FindWidget("keys/erase"), Click(this, &SeedUI::Erase));
    uibase->AddClick(FindWidget("keys/clear"), Click(this, &SeedUI::Clear));
    uibase->AddClick(FindWidget("ok"), Click(this, &SeedUI::Ok));
    uibase->AddClick(FindWidget("AB/Button"), Click(this, &SeedUI::Cancel));
    widgets::SetText(FindWidget("hint"), Language::GetLanguage(TextIds::seedHint));
    // The handler holds a bare pointer to this object; Destroy clears it so that keys stop
    // reaching a closed pad.
    TypedKeys::Set([this](const std::string& key, bool down) { return TypeKey(key, down); });
    Show();
}

void SeedUI::Destroy() {
    TypedKeys::Clear();
    UILogicBase::Destroy();
}

bool SeedUI::TypeKey(const std::string& key, bool down) {
    if (!IsBound())
        return false;
    const char digit = DigitOf(key);
    if (!digit && key != "Backspace")
        return false;
    // Only the press edits; the release is still reported as handled, so both halves of a key
    // stroke get the same answer.
    if (down) {
        if (digit)
            entry_.Type(digit);
        else
            entry_.Erase();
        Show();
    }
    return true;
}

void SeedUI::Digit(eng::Node* key) {
    const std::string name = key ? key->Name() : std::string();
    if (name.size() == 1 && entry_.Type(name[0]))
        Show();
}

void SeedUI::Erase(eng::Node*) {
    entry_.Erase();
    Show();
}

void SeedUI::Clear(eng::Node*) {
    entry_.Clear();
    Show();
}

void SeedUI::Ok(eng::Node*) {
    // An empty entry passes nullopt, which takes back a seed chosen before.
    StageUI::Instance().ChooseSeed(entry_.Value());
    CloseUI();
}

void SeedUI::Cancel(eng::Node*) {
    CloseUI();
}

void SeedUI::Show() {
    const bool empty = entry_.Digits().empty();
    widgets::SetText(FindWidget("value/Label"),
                     empty ? Language::GetLanguage(TextIds::seedNone) : entry_.Digits());
    widgets::SetColor(FindWidget("value/Label"), empty ? widgets::Grey() : widgets::White());
}

}  // namespace game
