/*
 * Lists the skills of the table, shows the details of the one clicked, and lets the player choose
 * skills for runs and buy level-ups. OnCreate first unlocks what is due, then builds the entries
 * and clicks the first one; skillClick sets selectSkillid, on which ChoieceSkill and skillLevelUp
 * act. A level-up goes through SpendGuard to RaiseLevel, which charges, stores the new level and
 * calls skillClick again to redraw. Choices and levels live in GameData, and Back saves them.
 */
#include "game/screens/SkillInfoUI.h"

#include <algorithm>
#include <string>

#include "game/battle/BattleConfig.h"
#include "game/battle/BattleEffects.h"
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
namespace {

constexpr int kPassiveSkill = 4;

// A row with fewer values than asked for gives 0 instead of a read past the end.
std::int32_t Att(const HeroConfig& row, std::size_t i) {
    return row.att_value.size() > i ? row.att_value[i] : 0;
}

std::int32_t PriceAt(std::int32_t level) {
    const auto& prices = BattleConfig::SkillLevelUpGold;
    // The present level is the index: going from level 2 to 3 costs prices[2]. Levels beyond the
    // table pay its last price.
    return prices[static_cast<std::size_t>(std::clamp<std::int32_t>(level, 0, prices.size() - 1))];
}

}  // namespace

void SkillInfoUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::SkillInfoUI);
}

bool SkillInfoUI::IsChosen(std::int32_t id) const {
    const auto& chosen = GameData::Instance().SelectSkillList;
    return std::find(chosen.begin(), chosen.end(), id) != chosen.end();
}

void SkillInfoUI::checkUnlock() {
    GameData& data = GameData::Instance();
    for (const HeroConfig* row : DataManager::Instance().GetSkillConfigList()) {
        // Skills already owned are passed over, since storing level 1 for them would undo their
        // level-ups.
        if (!data.GetSkillData(row->id) && MeetsUnlockRule(*row))
            data.SetSkill(row->id, 1);
    }
}

void SkillInfoUI::OnCreate(UIBehaviourBase* uibase) {
    using Click = UIBehaviourBase::VoidDelegate;
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("AB/Button"), Click(this, &SkillInfoUI::Back));
    // Runs before the list is built so that a skill unlocked now is drawn without its lock.
    checkUnlock();
    eng::Node* templ = FindWidget("info/item");
    eng::Node* grid = FindWidget("info/Grid");
    GameData& data = GameData::Instance();
    eng::Node* first = nullptr;
    std::size_t listed = 0;
    for (const HeroConfig* row : DataManager::Instance().GetSkillConfigList()) {
        // The count goes by table row, so the list ends after the first kMaxListed rows, owned or
        // not.
        if (listed++ >= kMaxListed)
            break;
        // The id becomes the node name; skillClick reads it back with IdOf, and the paths under
        // info/Grid find the entry by it.
        eng::Node* entry = widgets::CloneUnder(templ, grid, std::to_string(row->id));
        if (!entry)
            break;
        first = first ? first : entry;
        // Both marks start hidden whatever the template shows: select marks a chosen skill,
        // select2 the one being viewed.
        widgets::SetActive(FindWidgetIn(entry, "select"), false);
        widgets::SetActive(FindWidgetIn(entry, "select2"), false);
        uibase->AddClick(entry, Click(this, &SkillInfoUI::skillClick));
        const bool owned = data.GetSkillData(row->id) != nullptr;
        widgets::SetActive(FindWidgetIn(entry, "lock"), !owned);
        if (!owned)
            widgets::SetColor(FindWidgetIn(entry, "Texture"), widgets::Grey());
        if (IsChosen(row->id))
            widgets::SetActive(FindWidgetIn(entry, "select"), true);
        if (eng::Node* texture = FindWidgetIn(entry, "Texture"); texture && !row->icon.empty())
            uibase->SetWidgetTexture(texture, row->icon);
    }
    // The first click below must not try to unmark an entry from an earlier opening, so the
    // reference is dropped.
    lastselectobj = nullptr;
    widgets::Reposition(grid);
    // The template doubles as the picture of the details, where skillClick sets its Texture; its
    // own marks and lock are hidden once the copies are made.
    widgets::SetActive(FindWidget("info/item/select"), false);
    widgets::SetActive(FindWidget("info/item/select2"), false);
    widgets::SetActive(FindWidget("info/item/lock"), false);
    if (first)
        skillClick(first);
    uibase->AddClick(FindWidget("info/choice"), Click(this, &SkillInfoUI::ChoieceSkill));
    ShowChosenCount();
    uibase->AddClick(FindWidget("info/up"), Click(this, &SkillInfoUI::skillLevelUp));
    MainUI::Instance().ShowAddGold();
}

void SkillInfoUI::ShowChosenCount() {
    // The 3 is written out here, so it has to change together with kMaxChosen.
    widgets::SetText(FindWidget("info/choicelabel"),
                     "[" + std::to_string(GameData::Instance().SelectSkillList.size()) + "/3" +
                         Language::GetLanguage(Language::yixuanze) + "]");
}

void SkillInfoUI::skillClick(eng::Node* entry) {
    // A null entry gives -1; the check below returns before the selection or the panel changes.
    const int id = widgets::IdOf(entry);
    const HeroConfig* row = DataManager::Instance().GetSkillConfig(id);
    if (!row || !entry)
        return;
    selectSkillid = id;
    const SkillData* skill = GameData::Instance().GetSkillData(id);
    // The old mark is cleared before the new one is set, so clicking the same entry again leaves
    // it marked.
    if (eng::Node* last = lastselectobj.Get())
        widgets::SetActive(FindWidgetIn(last, "select2"), false);
    widgets::SetActive(FindWidgetIn(entry, "select2"), true);
    lastselectobj = entry;
    widgets::SetText(FindWidget("info/name"), row->name);
    widgets::SetText(FindWidget("info/desc"), row->desc);
    if (eng::Node* texture = FindWidget("info/item/Texture"); texture && !row->icon.empty())
        behaviour->SetWidgetTexture(texture, row->icon);
    widgets::SetActive(FindWidget("info/maxLabel"), false);
    if (skill) {
        const bool canRise = skill->Level < row->max_level;
        widgets::SetActive(FindWidget("info/up"), canRise);
        widgets::SetActive(FindWidget("info/maxLabel"), !canRise);
        if (canRise)
            widgets::SetText(FindWidget("info/up/use"), std::to_string(PriceAt(skill->Level)));
        widgets::SetActive(FindWidget("info/choice"), true);
        widgets::SetText(
            FindWidget("info/choice/Label"),
            Language::GetLanguage(IsChosen(id) ? Language::yixuanze : Language::xuanze));
        widgets::SetText(FindWidget("info/name"),
                         row->name + " [00ff00]Lv." + std::to_string(skill->Level));
        widgets::SetActive(FindWidget("info/upinfo"), true);
        widgets::SetActive(FindWidget("info/lockdes"), false);
        level = skill->Level;
    } else {
        widgets::SetActive(FindWidget("info/up"), false);
        widgets::SetActive(FindWidget("info/choice"), false);
        widgets::SetActive(FindWidget("info/upinfo"), false);
        widgets::SetActive(FindWidget("info/lockdes"), true);
        widgets::SetText(FindWidget("info/lockdes"), row->lockdesc);
        // A locked skill is described at level 1, the level checkUnlock would give it.
        level = 1;
    }
    // With att_value {5, 8} and level 3, power is 5 + 3 - 1 = 7 and maxcd is 8 - 3 + 1 = 6; level
    // 1 shows the table's own values.
    power = Att(*row, 0) + level - 1;
    maxcd = Att(*row, 1) - level + 1;
    widgets::SetText(FindWidget("info/upinfo/liliang"),
                     Language::GetLanguage(Language::liliang) + ":" + std::to_string(power));
    widgets::SetText(FindWidget("info/upinfo/nengliang"),
                     Language::GetLanguage(Language::nengliang) + ":" + std::to_string(maxcd));
    widgets::SetActive(FindWidget("info/upinfo/nengliang"), row->skill_type != kPassiveSkill);
    // The next level's values, as the hero roster shows the next level's health.
    const bool rises = skill && skill->Level < row->max_level;
    widgets::SetActive(FindWidget("info/upinfo/next"), rises);
    if (rises) {
        // A level adds 1 to power and takes 1 from maxcd, so level 3 with 7 and 6 announces level
        // 4 with 8 and 5.
        std::string next = "→ Lv." + std::to_string(level + 1) + "  " +
                           Language::GetLanguage(Language::liliang) + ":" +
                           std::to_string(power + 1);
        if (row->skill_type != kPassiveSkill)
            next +=
                "  " + Language::GetLanguage(Language::nengliang) + ":" + std::to_string(maxcd - 1);
        widgets::SetText(FindWidget("info/upinfo/next"), next);
    }
}

void SkillInfoUI::ChoieceSkill(eng::Node*) {
    auto& chosen = GameData::Instance().SelectSkillList;
    if (!GameData::Instance().GetSkillData(selectSkillid))
        return;
    const auto at = std::find(chosen.begin(), chosen.end(), selectSkillid);
    // A second press takes the skill out again; this branch comes before the limit so that a full
    // list can still be reduced.
    if (at != chosen.end()) {
        chosen.erase(at);
    } else if (chosen.size() >= kMaxChosen) {
        PopWordUI::Instance().Pop(Language::GetLanguage(Language::choiceskilltip),
                                  widgets::White());
        return;
    } else {
        chosen.push_back(selectSkillid);
    }
    const bool now = IsChosen(selectSkillid);
    widgets::SetText(FindWidget("info/choice/Label"),
                     Language::GetLanguage(now ? Language::yixuanze : Language::xuanze));
    widgets::SetActive(FindWidget("info/Grid/" + std::to_string(selectSkillid) + "/select"), now);
    ShowChosenCount();
}

void SkillInfoUI::skillLevelUp(eng::Node*) {
    GameData& data = GameData::Instance();
    const SkillData* skill = data.GetSkillData(selectSkillid);
    const HeroConfig* row = DataManager::Instance().GetSkillConfig(selectSkillid);
    if (!skill || !row || skill->Level >= row->max_level)
        return;
    const std::int32_t price = PriceAt(skill->Level);
    if (data.GetGold() < price) {
        PopWordUI::Instance().Pop(Language::GetLanguage(Language::jinbibuzu), PopWordUI::Red());
        GoldMovieUI::Instance().Open();
        return;
    }
    // Copied by value because the player may answer later, when another skill is selected or the
    // level has changed.
    const std::int32_t id = selectSkillid;
    const std::int32_t from = skill->Level;
    SpendGuard::Spend(price, data.GetGold(), [this, id, from] { RaiseLevel(id, from); });
}

void SkillInfoUI::RaiseLevel(std::int32_t id, std::int32_t from) {
    GameData& data = GameData::Instance();
    const SkillData* skill = data.GetSkillData(id);
    // Worked out from the confirmed level, so the charge is the price the player was asked about.
    const std::int32_t price = PriceAt(from);
    // The confirm box waited; charge only what is still owed and affordable.
    if (!skill || skill->Level != from || data.GetGold() < price)
        return;
    data.UseGold(price);
    AudioTools::PlaySound(cue::sound::level_up, 1.0f, 1.0f);
    PopWordUI::Instance().Pop(Language::GetLanguage(Language::shengjichenggong),
                              PopWordUI::Green());
    data.SetSkill(id, from + 1);
    // Redraws the level, price and values from the stored data, and makes this skill the selected
    // one.
    skillClick(FindWidget("info/Grid/" + std::to_string(id)));
    if (eng::Node* effect = FindWidget("info/effect"))
        BattleEffects::ShowEffect(cue::effect::skill_level_up, effect, {}, {}, false, 2.0f);
}

void SkillInfoUI::Back(eng::Node*) {
    // Gold spent, levels and choices are saved together on leaving; no other method of this class
    // calls Save.
    GameData::Instance().Save();
    CloseUI();
    MainUI::Instance().HideAddGold();
}

}  // namespace game
