/*
 * Runs the settings panel and the language change that starts from it. The on/off handlers work
 * out the opposite of the current state, apply it, save it and redraw their own label; other rows
 * step the spending share, reset the tutorial or open AccessUI. The language list is built each
 * time it opens, and a choice is stored before RebuildMenus closes and reopens the menu panels in
 * two timed steps, so that they read their text in the new language.
 */
#include "game/screens/GameSetUI.h"
#include "game/platform/AnalyticsSDK.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/media/AudioSource.h"
#include "game/console/BuiltinCommands.h"
#include "game/platform/OneShot.h"
#include "game/player/GameData.h"
#include "game/resources/AudioTools.h"
#include "game/screens/AccessUI.h"
#include "game/screens/LoginUI.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/SpendGuard.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UIBehaviourBase.h"
#include "game/ui/UILogicManager.h"

namespace game {
namespace {

// The screens over the start menu a language change makes anew; the gold bar shows no text.
constexpr std::string_view kRebuiltScreens[] = {"StageUI",    "HeroInfoUI", "SkillInfoUI",
                                                "ChengjiuUI", "GushiUI",    "GoldMovieUI",
                                                "GameSetUI",  "AccessUI"};

// Only the exact text "0" means off; any other stored value reads as on.
bool IsOff(const char* key) {
    return eng::Settings::Instance().GetString(key) == "0";
}

std::string OnOffText(bool off) {
    return Language::GetLanguage(off ? Language::guangbi : Language::kaiqi);
}

// "On" in green, "Off" in a muted red, so the state reads at a glance in every language.
eng::Color OnOffColor(bool off) {
    return off ? eng::Color{1.0f, 0.47f, 0.42f, 1.0f} : eng::Color{0.54f, 1.0f, 0.54f, 1.0f};
}

// The flag means "off", the reverse of the helper in AccessUI.cpp. That is why the handlers below
// pass !turnOn.
void ShowSwitch(eng::Node* label, bool off) {
    widgets::SetText(label, OnOffText(off));
    widgets::SetColor(label, OnOffColor(off));
}

// "50%", or "off" when spending never asks.
std::string ShareText(int share) {
    return share >= SpendGuard::kNever ? OnOffText(true) : std::to_string(share) + "%";
}

}  // namespace

void GameSetUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::GameSetUI);
}

void GameSetUI::OnCreate(UIBehaviourBase* uibase) {
    using Click = UIBehaviourBase::VoidDelegate;
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("setting/1"), Click(this, &GameSetUI::musicSet));
    uibase->AddClick(FindWidget("setting/2"), Click(this, &GameSetUI::soundSet));
    uibase->AddClick(FindWidget("setting/4"), Click(this, &GameSetUI::analyticsSet));
    uibase->AddClick(FindWidget("bg"), Click(this, &GameSetUI::Close));
    // The row that names the current language opens the list of languages.
    uibase->AddClick(FindWidget("setting/3"), Click(this, &GameSetUI::OpenLang));
    uibase->AddClick(FindWidget("setting/5"), Click(this, &GameSetUI::spendSet));
    uibase->AddClick(FindWidget("setting/6"), Click(this, &GameSetUI::howToPlay));
    uibase->AddClick(FindWidget("setting/7"), Click(this, &GameSetUI::accessSet));
    init();
    widgets::SetActive(FindWidget("lang"), false);
    uibase->AddClick(FindWidget("lang/bg"), Click(this, &GameSetUI::HideLang));
    widgets::SetActive(FindWidget("lang/item"), false);
    widgets::SetText(FindWidget("bg/Label"), Language::GetLanguage(Language::youxishezhi));
    std::string tip = Language::GetLanguage(kTipText);
    // The placeholder is three characters long, hence the 3 in replace: in "Tip: {0}" it starts at
    // index 5 and the text takes its place. A translation without "{0}" gets the text appended
    // instead.
    const std::size_t slot = tip.find("{0}");
    const std::string text = Language::GetLanguage(1033);
    widgets::SetText(FindWidget("setting/tip"),
                     slot == std::string::npos ? tip + text : tip.replace(slot, 3, text));
}

void GameSetUI::init() {
    ShowSwitch(FindWidget("setting/1/Labels"), IsOff(kMusicKey));
    ShowSwitch(FindWidget("setting/2/Labels"), IsOff(kSoundKey));
    // Enabled() is true when on, while ShowSwitch wants the off state, so it is negated.
    ShowSwitch(FindWidget("setting/4/Labels"), !AnalyticsSDK::Enabled());
    widgets::SetText(FindWidget("setting/1/Label"), Language::GetLanguage(Language::yinyue));
    widgets::SetText(FindWidget("setting/2/Label"), Language::GetLanguage(Language::yinxiao));
    widgets::SetText(FindWidget("setting/3/Label"), Language::GetLanguageName());
    widgets::SetText(FindWidget("setting/5/Labels"), ShareText(SpendGuard::Share()));
    widgets::SetText(FindWidget("setting/7/Label"), Language::GetLanguage(AccessUI::kTitleText));
}

void GameSetUI::accessSet(eng::Node*) {
    AccessUI::Instance().Open();
}

void GameSetUI::spendSet(eng::Node*) {
    // NextShare picks the step from the stored share, and the label is written from the same value
    // that was just set.
    const int share = SpendGuard::NextShare(SpendGuard::Share());
    SpendGuard::SetShare(share);
    widgets::SetText(FindWidget("setting/5/Labels"), ShareText(share));
}

void GameSetUI::howToPlay(eng::Node*) {
    GameData& data = GameData::Instance();
    // The reset is saved at once, so it holds even if the game is closed before the next run.
    data.TeachID = 0;
    data.Save();
    PopWordUI::Instance().Pop(Language::GetLanguage(TextIds::tutorialAgain), PopWordUI::Green());
}

void GameSetUI::musicSet(eng::Node*) {
    auto& settings = eng::Settings::Instance();
    // The target state comes from the stored key: if music is off now, this click turns it on.
    const bool turnOn = IsOff(kMusicKey);
    if (turnOn) {
        settings.SetString(kMusicKey, "1");
        AudioTools::SetMusic(true);
    } else {
        // The key is changed after the call here but before it in the other branch, so the setting
        // still reads as on while SetMusic runs in either case. Keep that in mind before merging
        // the branches.
        AudioTools::SetMusic(false);
        settings.SetString(kMusicKey, "0");
    }
    settings.Save();
    ShowSwitch(FindWidget("setting/1/Labels"), !turnOn);
}

void GameSetUI::soundSet(eng::Node*) {
    auto& settings = eng::Settings::Instance();
    const bool turnOn = IsOff(kSoundKey);
    if (turnOn) {
        settings.SetString(kSoundKey, "1");
        AudioTools::BSoundOpen = true;
        // Turning sound on also lifts the mute from the existing players. A slot may be empty or
        // have no audio source, so both are checked.
        for (auto& slot : AudioTools::m_SoundPlayer) {
            if (slot && slot->audioSource)
                slot->audioSource->SetMute(false);
        }
    } else {
        settings.SetString(kSoundKey, "0");
        AudioTools::BSoundOpen = false;
    }
    settings.Save();
    ShowSwitch(FindWidget("setting/2/Labels"), !turnOn);
}

void GameSetUI::analyticsSet(eng::Node*) {
    // This state is read from AnalyticsSDK and not from a settings key known to this class.
    const bool turnOn = !AnalyticsSDK::Enabled();
    AnalyticsSDK::SetEnabled(turnOn);
    eng::Settings::Instance().Save();
    ShowSwitch(FindWidget("setting/4/Labels"), !turnOn);
}

void GameSetUI::Close(eng::Node*) {
    CloseUI();
}

void GameSetUI::HideLang(eng::Node*) {
    widgets::SetActive(FindWidget("lang"), false);
}

void GameSetUI::OpenLang(eng::Node*) {
    eng::Node* grid = FindWidget("lang/Grid");
    eng::Node* templ = FindWidget("lang/item");
    widgets::SetActive(FindWidget("lang"), true);
    if (!grid || !templ)
        return;
    // The loop ends because detaching lowers ChildCount. Taking the last child each time means no
    // index has to be adjusted.
    while (grid->ChildCount() > 0) {
        eng::Node* child = grid->Child(grid->ChildCount() - 1);
        // Detach first, so the list is rebuilt in this frame.
        child->SetParent(nullptr);
        eng::Destroy(child);
    }
    // OnCreate and the end of this method leave the template hidden, so it is switched on while it
    // is cloned and off again afterwards.
    templ->SetActive(true);
    // Languages are numbered from 1, and the number becomes the entry's name, which ChoiceLang
    // turns back into a language number. Entry "3" shows Language::lt[3] and selects language 3.
    for (int n = 1; n <= static_cast<int>(kLanguageCount); ++n) {
        eng::Node* entry = widgets::CloneUnder(templ, grid, std::to_string(n));
        widgets::SetText(FindWidgetIn(entry, "Label"),
                         std::string(Language::lt[static_cast<std::size_t>(n)]));
        behaviour->AddClick(entry, UIBehaviourBase::VoidDelegate(this, &GameSetUI::ChoiceLang));
        if (n == Language::Type)
            widgets::SetSprite(FindWidgetIn(entry, "Background"), "jiesuan1");
    }
    widgets::Reposition(grid);
    templ->SetActive(false);
}

void GameSetUI::ChoiceLang(eng::Node* entry) {
    // The number comes from the clicked node, so it is checked against 1 to kLanguageCount before
    // it becomes the language type.
    const int n = widgets::IdOf(entry);
    if (n < 1 || n > static_cast<int>(kLanguageCount))
        return;
    // The type is set and saved before the menus are rebuilt, because the new panels look up their
    // text through Language. The choice stands even when RebuildMenus returns false.
    Language::Type = n;
    eng::Settings::Instance().SetInt(Language::LanguageTag, n);
    eng::Settings::Instance().Save();
    // The callback is optional; it is called only if one has been set.
    if (auto& changed = ConsoleEnvironment::Current().languageChanged)
        changed(n);
    RebuildMenus();
}

bool GameSetUI::RebuildMenus() {
    PanelManager& panels = PanelManager::Instance();
    const std::string startMenu = UILogicManager::GetUIName(EUILogicType::LoginUI);
    if (!panels.GetPanelState(startMenu))
        return false;
    std::vector<std::string> reopen;
    eng::Node* parent = panels.Parent();
    // Child order is kept in the list, so the panels can be reopened in the order they were
    // stacked. With no parent node the list stays empty and only the start menu is rebuilt.
    for (int i = 0; parent && i < parent->ChildCount(); ++i) {
        const eng::Node* panel = parent->Child(i);
        const bool rebuilt = std::find(std::begin(kRebuiltScreens), std::end(kRebuiltScreens),
                                       panel->Name()) != std::end(kRebuiltScreens);
        // Hidden panels and those already marked destroyed are left out; otherwise the rebuild
        // would open screens the player did not have open.
        if (rebuilt && panel->ActiveSelf() && !panel->IsDestroyed())
            reopen.push_back(panel->Name());
    }
    ChangeDayEffectUI::Instance().Open(1.0f);
    // The closing waits a quarter of a second into the fade. The names are captured by value
    // because this function has returned by the time either step runs.
    RunOnce(0.25f, [reopen, startMenu] {
        PanelManager& manager = PanelManager::Instance();
        for (const std::string& name : reopen)
            manager.ClosePanel(name);
        manager.ClosePanel(startMenu);
        // Made again by the new start menu, so it stacks over it as at the first opening.
        manager.ClosePanel(EUILogicType::MainUI);
        // The table is localised after the old panels close and before the second step at 0.6
        // seconds, so the new ones are built from the new text.
        Language::ChangeConfigString();
    });
    RunOnce(0.6f, [reopen, startMenu] {
        PopWordUI::Instance().Open();
        // The screens that were over the start menu come back over it and its gold bar.
        PanelManager::Instance().CreatePanel(startMenu, [reopen](eng::Node*) {
            for (const std::string& name : reopen)
                PanelManager::Instance().CreatePanel(name);
        });
    });
    return true;
}

void GameSetUI::LanguageSet(eng::Node*) {
    // A type of 3 or more goes back to 1, so a language picked from the list, such as 9, is also
    // followed by 1.
    Language::Type = Language::Type >= 3 ? 1 : Language::Type + 1;
    eng::Settings::Instance().SetInt(Language::LanguageTag, Language::Type);
    eng::Settings::Instance().Save();
    init();
}

}  // namespace game
