#pragma once

#include <cstdint>

#include "game/ui/UILogicBase.h"

namespace game {

// The settings: music and sound on and off, and the interface language among fourteen.
class GameSetUI : public UILogicInstance<GameSetUI> {
  public:
    static constexpr const char* kMusicKey = "Music";
    static constexpr const char* kSoundKey = "Sound";
    // "Tip: {0}", the settings' tip line around the tip text.
    static constexpr std::int32_t kTipText = 1160;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;

    void init();
    void musicSet(eng::Node* obj);
    void soundSet(eng::Node* obj);
    // Switches the analytics stand-in off or on again.
    void analyticsSet(eng::Node* obj);
    // Steps the share of gold above which spending asks first.
    void spendSet(eng::Node* obj);
    // Shows the tutorial again at the start of the next run.
    void howToPlay(eng::Node* obj);
    // Opens the accessibility settings over this screen.
    void accessSet(eng::Node* obj);
    void Close(eng::Node* obj);
    void HideLang(eng::Node* obj);
    void OpenLang(eng::Node* obj);
    void ChoiceLang(eng::Node* entry);
    // Steps the language 1, 2, 3, 1 and redraws the labels, without re-localising.
    void LanguageSet(eng::Node* obj);

    // After a language change: under a one-second fade, closes the start menu and the menu
    // screens open over it, localises the entity table again and opens them anew, in the
    // order they were stacked. False, and nothing happens, while the start menu is not open.
    static bool RebuildMenus();

  private:
    friend class UILogicInstance<GameSetUI>;
    GameSetUI() = default;
};

}  // namespace game
