#include "game/battle/BattleSkill.h"

#include <algorithm>
#include <memory>

#include "engine/core/Node.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardNode.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"

namespace game {
namespace {

int At(const std::vector<std::int32_t>& list, std::size_t i) {
    return i < list.size() ? list[i] : 0;
}

BattleLogic& Logic() {
    return BattleLogic::Instance();
}

}  // namespace

BattleSkill::BattleSkill(int id, eng::Node* go) : ID(id), obj(go) {
    const HeroConfig* row = DataManager::Instance().GetSkillConfig(id);
    const SkillData* data = GameData::Instance().GetSkillData(id);
    const int level = data ? data->Level : 1;
    std::vector<std::int32_t> values;
    if (row) {
        SkillType = static_cast<EBattleSkillType>(row->skill_type);
        values = row->att_value;
        if (go)
            Logic().Presenter().SetPicture(card_node::Find(go, "Texture"), row->icon);
    }
    MAXCD = At(values, 1) - level - Logic().heroSkillCDDecNum + 1;
    // A skill needing no charge would fire on every gain of gold; one charge is the least.
    if (MAXCD < 1)
        MAXCD = 1;
    CD = MAXCD;
    power = At(values, 0) + level - 1;
    if (go)
        CDLabel = eng::NodeRef(card_node::Find(go, "Label"));
    ShowCD(std::to_string(CD));
    if (SkillType == EBSkillType_DecSkillCD)
        if (eng::Node* label = CDLabel.Get())
            label->SetActive(false);
}

void BattleSkill::ShowCD(std::string text) {
    if (eng::Node* label = CDLabel.Get())
        card_node::SetLabel(label, "", std::move(text));
}

std::string BattleSkill::TipText() const {
    const HeroConfig* row = DataManager::Instance().GetSkillConfig(ID);
    // Appends rather than chained literals: GCC 12 warns falsely on "literal" + string in Release.
    std::string text = "[FFBD00][";
    text += row ? row->name : std::string();
    text += "]:[ffffff]";
    text += row ? row->desc : std::string();
    text += "\n";
    text += Language::GetLanguage(Language::liliang);
    text += ":";
    text += std::to_string(power);
    if (SkillType != EBSkillType_DecSkillCD) {
        text += "\n";
        text += Language::GetLanguage(Language::nengliang);
        text += ":";
        text += std::to_string(MAXCD);
    }
    text += "\n";
    text += Language::GetLanguage(Language::skilltip);
    return text;
}

void BattleSkill::SKillCilck(eng::Node*) {
    Logic().Presenter().OpenTip(TipText());
}

void BattleSkill::DecCD(int num) {
    if (CD == 0)
        return;
    CD -= num;
    if (CD <= 0) {
        CD = 0;
        ShowCD("0");
        PlaySkill();
        if (SkillType != EBSkillType_yaoshuiBaozhao) {
            Logic().After(0.3f, [this] { Reinit(); });
        }
        ShowCD("");
    } else {
        ShowCD(std::to_string(CD));
    }
    Logic().Presenter().PulseNode(CDLabel.Get());
}

void BattleSkill::Reinit() {
    CD = MAXCD;
    ShowCD(std::to_string(CD));
}

void BattleSkill::ClearEffect() {
    card_node::ClearEffect(obj.Get());
}

eng::Vec3 BattleSkill::EffectObjBack() const {
    const eng::Node* icon = obj.Get();
    if (!icon)
        return {};
    const eng::Node* parent = icon->Parent();
    return {icon->LocalPosition().x, parent ? parent->LocalPosition().y : 0.0f, 0.0f};
}

void BattleSkill::SendToHero(const char* flying, const char* landing) {
    BattleLogic& logic = Logic();
    eng::Node* heroNode = logic.hero ? logic.hero->Node() : nullptr;
    logic.Presenter().SendEffect(flying, EffectObjBack(), heroNode, 0.3f);
    eng::NodeRef target(heroNode);
    logic.After(0.25f, [target, landing] {
        Logic().Presenter().PlayHeroEffect(landing, target.Get(), 2.0f);
    });
}

void BattleSkill::AddRandomWeapon(const int* rows, int count) {
    const int row = rows[BattleFuncion::GetRandom(0, count - 1)];
    auto weapon = std::make_shared<Weapon>(Logic(), row);
    weapon->ReSetAtt(power);
    Logic().AddHeroWeapon(std::move(weapon));
}

void BattleSkill::PlaySkill() {
    if (SkillType == EBSkillType_DecSkillCD)
        return;
    BattleLogic& logic = Logic();
    logic.Presenter().PulseNode(obj.Get());
    switch (SkillType) {
        case EBSkillType_addHp:
            logic.AddHeroHp(power);
            SendToHero(cue::effect::skill_heal, cue::effect::heal);
            break;
        case EBSkillType_decmonsterHp:
            logic.DecAllMonsterHP(*this);
            break;
        case EBSkillType_addWeaponPower:
            if (BHero* hero = logic.hero.get(); hero && hero->weapon && hero->Att > 0 &&
                                                hero->weapon->WeaponType != EWeaponType_dunpai) {
                hero->Att = std::min(hero->Att + power, 2 * hero->MaxHp);
                hero->RefreshInfo();
            }
            SendToHero(cue::effect::skill_weapon_attack, cue::effect::skill_weapon_attack_hit);
            break;
        case EBSkillType_AddGoodItem:
            logic.AddGoodItemAtt(power);
            break;
        case EBSkillType_yaoshuiBaozhao:
            if (eng::Node* icon = obj.Get())
                logic.Presenter().PlayEffect(cue::effect::potion_spin, icon, 0);
            break;
        case EBSkillType_AddWeapon: {
            static constexpr int rows[] = {400, 405, 407, 408};
            AddRandomWeapon(rows, 4);
            SendToHero(cue::effect::skill_weapon, cue::effect::skill_weapon_hit);
            break;
        }
        case EBSkillType_AddWeapon2: {
            static constexpr int rows[] = {401, 402, 403};
            AddRandomWeapon(rows, 3);
            SendToHero(cue::effect::skill_weapon, cue::effect::skill_weapon_hit);
            break;
        }
        case EBSkillType_AddGold: {
            logic.ADDGold(power, false, nullptr);
            const eng::Node* icon = obj.Get();
            eng::Vec3 from{};
            if (icon) {
                from = icon->LocalPosition();
                if (const eng::Node* parent = icon->Parent())
                    from = from + parent->LocalPosition();
            }
            logic.Presenter().FlyCoin(false, from, 0.2f);
            break;
        }
        default:
            break;
    }
}

}  // namespace game
