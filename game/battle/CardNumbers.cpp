/*
 * Composes the number lines shown with a card and gathers them with its texts into the data for
 * the information panel. Only monsters get lines: first the cost of fighting with what the hero
 * holds now, then what the monster heals or steals. Nothing is changed on the card or the battle.
 */
#include "game/battle/CardNumbers.h"

#include "game/battle/BHero.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"

namespace game {
namespace {

// Replaces the first "{0}", three characters long, with the number: "Loses {0}" and 4 give "Loses
// 4". A text without the placeholder comes back as it is.
std::string WithNumber(std::int32_t textId, int number) {
    std::string text = Language::GetLanguage(textId);
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos)
        text.replace(at, 3, std::to_string(number));
    return text;
}

void AddLine(std::string& out, const std::string& line) {
    if (!out.empty())
        out += "\n";
    out += line;
}

}  // namespace

std::string CardNumbersText(const CardBase& card, const BattleLogic& logic) {
    std::string out;
    if (card.cardType != ECard_monster)
        return out;
    // The kind check above is what permits this cast: a card marked ECard_monster has to be a
    // Monster.
    const auto& monster = static_cast<const Monster&>(card);
    const BHero* hero = logic.hero.get();
    // With no weapon, or with the hero's Att at 0 or less, the bare-handed line gives the
    // monster's whole Att. Without a hero both lines are left out, but the monster's own line can
    // still follow.
    if (hero && hero->Att > 0 && hero->weapon) {
        // A shield takes the blow whole and is gone.
        const int loses = hero->weapon->WeaponType == EWeaponType_dunpai
                              ? hero->Att
                              : monster.GetWeaponAttackNum(*hero->weapon);
        AddLine(out, WithNumber(TextIds::infoWeaponLoses, loses));
    } else if (hero) {
        AddLine(out, WithNumber(TextIds::infoBareHanded, monster.Att));
    }
    switch (monster.monsterType) {
        case EMType_addselfHp:
            AddLine(out, WithNumber(TextIds::infoHealsSelf, 1));
            break;
        case EMType_addotherHp:
            AddLine(out, WithNumber(TextIds::infoHealsOther, 1));
            break;
        case EMType_steal_gold:
            AddLine(out, WithNumber(TextIds::infoSteals, 1));
            break;
        default:
            break;
    }
    return out;
}

BattleCardInfo CardInfoOf(const CardBase& card, const BattleLogic& logic) {
    return BattleCardInfo{card.cardType, card.Name(), card.Desc(), card.Picture(),
                          CardNumbersText(card, logic)};
}

}  // namespace game
