/*
 * Pages through the heroes and lets the player choose, unlock or level up the one shown. OnCreate
 * grants the heroes whose rule is met, builds the list of ids and starts at the battle hero;
 * HeroIndex then marks the place in that list. The actions change GameData and call SetHero, which
 * redraws the whole page from it. A level-up may wait for a confirmation, so LevelUp checks first
 * and RaiseLevel checks again before it charges. The bsave flag tells Back to save on leaving.
 */
#include "game/screens/HeroInfoUI.h"

#include <algorithm>
#include <string>

#include "game/battle/BattleConfig.h"
#include "game/battle/BattleEffects.h"
#include "game/platform/VantorixInterface.h"
#include "game/player/GameData.h"
#include "game/resources/AudioTools.h"
#include "game/resources/CueList.h"
#include "game/screens/GoldMovieUI.h"
#include "game/screens/MainUI.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/SpendGuard.h"
#include "game/screens/UnlockRule.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

void HeroInfoUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::HeroInfoUI);
}

void HeroInfoUI::checkUnlock() {
    GameData& data = GameData::Instance();
    for (const HeroConfig* row : DataManager::Instance().GetHeroConfigList()) {
        // Owned heroes are skipped, so each one is added at most once however often the screen
        // opens.
        if (!data.BHaveHero(row->id) && MeetsUnlockRule(*row))
            data.AddHero(row->id);
    }
}

void HeroInfoUI::OnCreate(UIBehaviourBase* uibase) {
    using Click = UIBehaviourBase::VoidDelegate;
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("AB/Button"), Click(this, &HeroInfoUI::Back));
    uibase->AddClick(FindWidget("info/left"), Click(this, &HeroInfoUI::Left));
    uibase->AddClick(FindWidget("info/right"), Click(this, &HeroInfoUI::Right));
    checkUnlock();
    HeroIDList.clear();
    for (const HeroConfig* row : DataManager::Instance().GetHeroConfigList()) {
        // An id that occurs in several rows is listed once, at its first place, so paging does not
        // show the same hero twice.
        if (std::find(HeroIDList.begin(), HeroIDList.end(), row->id) == HeroIDList.end())
            HeroIDList.push_back(row->id);
    }
    const auto at =
        std::find(HeroIDList.begin(), HeroIDList.end(), GameData::Instance().BattleHeroID);
    // If the battle hero is not in the list, the first entry is shown.
    HeroIndex = at == HeroIDList.end() ? 0 : static_cast<std::int32_t>(at - HeroIDList.begin());
    SetHero(ShownId());
    uibase->AddClick(FindWidget("info/choice"), Click(this, &HeroInfoUI::Choice));
    uibase->AddClick(FindWidget("info/up"), Click(this, &HeroInfoUI::LevelUp));
    bsave = false;
    MainUI::Instance().ShowAddGold();
}

// HeroIndex must be a valid position whenever the list is not empty; OnCreate, Left, Right and
// AdReward keep it so. The -1 for an empty list finds no owned hero, so callers need no check of
// their own.
std::int32_t HeroInfoUI::ShownId() const {
    if (HeroIDList.empty())
        return -1;
    return HeroIDList[static_cast<std::size_t>(HeroIndex)];
}

void HeroInfoUI::SetHero(std::int32_t id) {
    const HeroConfig* row = DataManager::Instance().GetHeroConfig(id);
    // Without a table row or a bound panel there is nothing to draw, and the previous page stays
    // as it was.
    if (!row || !IsBound())
        return;
    GameData& data = GameData::Instance();
    const HeroData* hero = data.GetHeroData(id);
    widgets::SetText(FindWidget("info/name"), row->name);
    widgets::SetText(FindWidget("info/desc"), row->desc);
    // The hero's place in the roster, beside the paging arrows.
    const auto place = std::find(HeroIDList.begin(), HeroIDList.end(), id);
    if (place != HeroIDList.end())
        widgets::SetText(FindWidget("info/page"), std::to_string(place - HeroIDList.begin() + 1) +
                                                      "/" + std::to_string(HeroIDList.size()));
    // A hero not yet owned has no HeroData, so the page shows level 1, the base health from the
    // table and a score of 0.
    const std::int32_t level = hero ? hero->Level : 1;
    const std::int32_t hp =
        hero ? hero->GetMaxHp() : (row->att_value.empty() ? 0 : row->att_value[0]);
    const std::int32_t score = hero ? hero->Score : 0;
    const std::int32_t perLevel = row->level_att.empty() ? 0 : row->level_att[0];
    // The level itself is the index of the price for the next one: level 5 reads entry 5. Clamping
    // keeps the index between 0 and 23, so level 30 would read entry 23.
    const auto priceAt = static_cast<std::size_t>(std::clamp(level, 0, 23));
    widgets::SetText(FindWidget("info/up/gold"),
                     std::to_string(BattleConfig::heroLevelUpGold[priceAt]));
    widgets::SetText(FindWidget("info/up/HP/1"), std::to_string(hp));
    // The second number is the health after one more level: 120 now and 15 per level gives 135.
    widgets::SetText(FindWidget("info/up/HP/2"), std::to_string(hp + perLevel));
    widgets::SetText(FindWidget("info/level"), "Lv." + std::to_string(level));
    widgets::SetText(FindWidget("info/record"),
                     Language::GetLanguage(Language::zuigaojilu) + std::to_string(score));
    eng::Node* choiceLabel = FindWidget("info/choice/Label");
    eng::Node* choiceLock = FindWidget("info/choice/lock");
    // One page serves all heroes, so each branch must also undo what the other one showed or hid,
    // such as the lock and the grey picture.
    if (hero) {
        widgets::SetActive(choiceLabel, true);
        widgets::SetActive(choiceLock, false);
        widgets::SetActive(FindWidget("info/up"), true);
        widgets::SetColor(FindWidget("info/Texture"), widgets::White());
        const bool below = level < BattleConfig::heroMaxLevel;
        widgets::SetActive(FindWidget("info/up/gold"), below);
        // At the top level the button says MAX: no price, so no coin either.
        widgets::SetActive(FindWidget("info/up/coin"), below);
        widgets::SetActive(FindWidget("info/up/HP/2"), below);
        widgets::SetText(FindWidget("info/up/Label"),
                         below ? Language::GetLanguage(Language::shengji) : "MAX");
        widgets::SetText(
            choiceLabel,
            Language::GetLanguage(id == data.BattleHeroID ? Language::yixuanze : Language::xuanze));
    } else {
        widgets::SetActive(FindWidget("info/up"), false);
        widgets::SetActive(choiceLabel, false);
        widgets::SetActive(choiceLock, true);
        // This replaces the best-score text written above with the condition for unlocking.
        widgets::SetText(FindWidget("info/record"), row->lockdesc);
        widgets::SetColor(FindWidget("info/Texture"), widgets::Grey());
        // The video hero gets a readable button in place of the lock, because Choice starts a
        // video for it.
        if (id == kVideoHero) {
            widgets::SetActive(choiceLabel, true);
            widgets::SetActive(choiceLock, false);
            widgets::SetText(choiceLabel, Language::GetLanguage(Language::guankanyige));
        }
    }
    if (eng::Node* texture = FindWidget("info/Texture"); texture && !row->icon.empty())
        behaviour->SetWidgetTexture(texture, row->icon);
}

void HeroInfoUI::Left(eng::Node*) {
    if (HeroIDList.empty())
        return;
    // Paging wraps around: from index 0 of 6 heroes it goes to 5, and Right goes from 5 back to 0.
    HeroIndex = HeroIndex == 0 ? static_cast<std::int32_t>(HeroIDList.size()) - 1 : HeroIndex - 1;
    SetHero(ShownId());
}

void HeroInfoUI::Right(eng::Node*) {
    if (HeroIDList.empty())
        return;
    HeroIndex = HeroIndex + 1 >= static_cast<std::int32_t>(HeroIDList.size()) ? 0 : HeroIndex + 1;
    SetHero(ShownId());
}

void HeroInfoUI::Choice(eng::Node*) {
    const std::int32_t id = ShownId();
    GameData& data = GameData::Instance();
    // For a hero not owned the button does not select: it starts the video for kVideoHero and
    // shows a "locked" message for the others.
    if (!data.BHaveHero(id)) {
        if (id == kVideoHero)
            VantorixInterface::GetInstance().ShowMovie(3);
        else
            PopWordUI::Instance().Pop(Language::GetLanguage(Language::weijiesuo), widgets::White());
        return;
    }
    data.BattleHeroID = id;
    // The page is redrawn after BattleHeroID changes, since SetHero compares the two ids to pick
    // the button text.
    SetHero(id);
    data.Save();
    bsave = true;
}

void HeroInfoUI::AdReward() {
    GameData::Instance().AddHero(kVideoHero);
    // The hero is granted whether or not the panel is still open; only the page change needs bound
    // widgets. The index moves along with the page, so the arrows and buttons then act on the hero
    // shown.
    if (IsBound()) {
        const auto at = std::find(HeroIDList.begin(), HeroIDList.end(), kVideoHero);
        if (at != HeroIDList.end())
            HeroIndex = static_cast<std::int32_t>(at - HeroIDList.begin());
        SetHero(kVideoHero);
    }
    PopWordUI::Instance().Pop(Language::GetLanguage(Language::jiesuochenggong), PopWordUI::Green());
}

void HeroInfoUI::LevelUp(eng::Node*) {
    const std::int32_t id = ShownId();
    GameData& data = GameData::Instance();
    HeroData* hero = data.GetHeroData(id);
    if (!hero)
        return;
    const std::int32_t level = hero->Level;
    const auto priceAt = static_cast<std::size_t>(std::clamp(level, 0, 23));
    const std::int32_t price = BattleConfig::heroLevelUpGold[priceAt];
    if (data.GetGold() < price) {
        PopWordUI::Instance().Pop(Language::GetLanguage(Language::jinbibuzu), PopWordUI::Red());
        GoldMovieUI::Instance().Open();
        return;
    }
    if (level >= BattleConfig::heroMaxLevel) {
        PopWordUI::Instance().Pop(Language::GetLanguage(Language::zuigaodengji),
                                  PopWordUI::Green());
        return;
    }
    // The id and level are captured, not the HeroData pointer, so RaiseLevel looks the hero up
    // afresh and can tell whether the level has changed since the click.
    SpendGuard::Spend(price, data.GetGold(), [this, id, level] { RaiseLevel(id, level); });
}

void HeroInfoUI::RaiseLevel(std::int32_t id, std::int32_t level) {
    GameData& data = GameData::Instance();
    HeroData* hero = data.GetHeroData(id);
    const auto priceAt = static_cast<std::size_t>(std::clamp(level, 0, 23));
    const std::int32_t price = BattleConfig::heroLevelUpGold[priceAt];
    // The confirm box waited; charge only what is still owed and affordable.
    if (!hero || hero->Level != level || data.GetGold() < price)
        return;
    // From here on nothing can fail the purchase, so the gold is taken only when the level really
    // rises.
    data.UseGold(price);
    bsave = true;
    PopWordUI::Instance().Pop(Language::GetLanguage(Language::shengjichenggong),
                              PopWordUI::Green());
    hero->Level = std::min(level + 1, static_cast<std::int32_t>(BattleConfig::heroMaxLevel));
    // The redraw must follow the new level, or the page would keep the old price and health.
    SetHero(id);
    AudioTools::PlaySound(cue::sound::level_up, 1.0f, 1.0f);
    if (eng::Node* picture = FindWidget("info/Texture"))
        BattleEffects::ShowEffect(kLevelUpEffect, picture, {}, {}, false, kLevelUpEffectSeconds);
}

void HeroInfoUI::Back(eng::Node*) {
    // Level-ups rely on this save, as RaiseLevel only sets the flag; several in a row are then
    // written together.
    if (bsave)
        GameData::Instance().Save();
    CloseUI();
    // This pairs with ShowAddGold in OnCreate.
    MainUI::Instance().HideAddGold();
}

}  // namespace game
