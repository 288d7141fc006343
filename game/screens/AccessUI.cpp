/*
 * Drives the panel of four accessibility rows: game speed, text size, colour-blind look and
 * reduced motion. OnCreate binds each row to its handler and writes the fixed captions, then init
 * fills in the current values. A click hands the next value to AccessSettings and calls init
 * again. The class keeps no copy of a setting, so the rows show what AccessSettings reports.
 */
#include "game/screens/AccessUI.h"

#include <iterator>
#include <string>

#include "game/screens/ScreenWidgets.h"
#include "game/tables/Language.h"
#include "game/ui/AccessSettings.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {
namespace {

// As the settings show their switches: "On" in green, "Off" in a muted red.
void ShowSwitch(eng::Node* label, bool on) {
    widgets::SetText(label, Language::GetLanguage(on ? Language::kaiqi : Language::guangbi));
    // The colour is set on both branches because the same label is redrawn after each click;
    // otherwise a row switched off would keep its green.
    widgets::SetColor(
        label, on ? eng::Color{0.54f, 1.0f, 0.54f, 1.0f} : eng::Color{1.0f, 0.47f, 0.42f, 1.0f});
}

}  // namespace

void AccessUI::Open() {
    PanelManager::Instance().CreatePanel(kName);
}

// Captions are written only here, while init covers the values. A new language therefore reaches
// the captions when the panel is created again, as GameSetUI::RebuildMenus does.
void AccessUI::OnCreate(UIBehaviourBase* uibase) {
    using Click = UIBehaviourBase::VoidDelegate;
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("setting/1"), Click(this, &AccessUI::speedSet));
    uibase->AddClick(FindWidget("setting/2"), Click(this, &AccessUI::textSizeSet));
    uibase->AddClick(FindWidget("setting/3"), Click(this, &AccessUI::colourBlindSet));
    uibase->AddClick(FindWidget("setting/4"), Click(this, &AccessUI::reducedMotionSet));
    uibase->AddClick(FindWidget("bg"), Click(this, &AccessUI::Close));
    widgets::SetText(FindWidget("bg/Label"), Language::GetLanguage(kTitleText));
    widgets::SetText(FindWidget("setting/1/Label"), Language::GetLanguage(kSpeedText));
    widgets::SetText(FindWidget("setting/2/Label"), Language::GetLanguage(kTextSizeText));
    widgets::SetText(FindWidget("setting/3/Label"), Language::GetLanguage(kColourBlindText));
    widgets::SetText(FindWidget("setting/4/Label"), Language::GetLanguage(kReducedMotionText));
    // The order must match kKindNames, as both are read with the same index: "heal" at index 2
    // takes text 1350. A kind added here needs an id there too, or the loop reads past that array.
    const char* kinds[] = {"monster", "hazard", "heal", "other"};
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        widgets::SetText(FindWidget(std::string("legend/") + kinds[i] + "/Label"),
                         Language::GetLanguage(kKindNames[i]));
    init();
}

void AccessUI::init() {
    // The speed's numeric value is the index into kSpeedNames, so it must lie between 0 and 2;
    // value 1 shows text 1343.
    widgets::SetText(FindWidget("setting/1/Labels"),
                     Language::GetLanguage(kSpeedNames[static_cast<int>(AccessSettings::Speed())]));
    widgets::SetText(FindWidget("setting/2/Labels"),
                     std::to_string(AccessSettings::TextSize()) + "%");
    ShowSwitch(FindWidget("setting/3/Labels"), AccessSettings::ColourBlind());
    ShowSwitch(FindWidget("setting/4/Labels"), AccessSettings::ReducedMotion());
}

void AccessUI::speedSet(eng::Node*) {
    AccessSettings::SetSpeed(AccessSettings::NextSpeed(AccessSettings::Speed()));
    init();
}

void AccessUI::textSizeSet(eng::Node*) {
    AccessSettings::SetTextSize(AccessSettings::NextTextSize(AccessSettings::TextSize()));
    init();
}

void AccessUI::colourBlindSet(eng::Node*) {
    AccessSettings::SetColourBlind(!AccessSettings::ColourBlind());
    init();
}

void AccessUI::reducedMotionSet(eng::Node*) {
    AccessSettings::SetReducedMotion(!AccessSettings::ReducedMotion());
    init();
}

void AccessUI::Close(eng::Node*) {
    CloseUI();
}

}  // namespace game
