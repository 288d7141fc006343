/*
 * Offers a video for gold and pays the reward. ShowMovie only requests the video; the payout
 * happens separately in AdAward, which adds the gold, plays the sound, shows the message, closes
 * the panel and then saves.
 */
#include "game/screens/GoldMovieUI.h"

#include "game/platform/VantorixInterface.h"
#include "game/player/GameData.h"
#include "game/resources/AudioTools.h"
#include "game/resources/CueList.h"
#include "game/tables/Language.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

void GoldMovieUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::GoldMovieUI);
}

void GoldMovieUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("info/Button"),
                     UIBehaviourBase::VoidDelegate(this, &GoldMovieUI::Close));
    uibase->AddClick(FindWidget("info/ok"),
                     UIBehaviourBase::VoidDelegate(this, &GoldMovieUI::ShowMovie));
}

void GoldMovieUI::Close(eng::Node*) {
    CloseUI();
}

void GoldMovieUI::ShowMovie(eng::Node*) {
    // Type 2 is the gold reward; HeroInfoUI asks for type 3 for its hero.
    VantorixInterface::GetInstance().ShowMovie(2);
}

void GoldMovieUI::AdAward() {
    GameData::Instance().AddGold(kRewardGold);
    AudioTools::PlaySound(cue::sound::coin, 1.0f, 1.0f);
    // The amount in this text is written out, so it must be changed together with kRewardGold.
    PopWordUI::Instance().Pop(Language::GetLanguage(Language::jinbi) + "+ 1000",
                              PopWordUI::Yellow());
    PanelManager::Instance().ClosePanel(EUILogicType::GoldMovieUI);
    GameData::Instance().Save();
}

}  // namespace game
