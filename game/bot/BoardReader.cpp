#include "game/bot/BoardReader.h"

#include "game/battle/BattleLogic.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"

namespace game {
namespace {

bool HurtsHero(const CardBase& card) {
    if (const auto* spikes = dynamic_cast<const Jianci*>(&card))
        return spikes->PointsAtHero();
    if (const auto* flames = dynamic_cast<const Penhuoqi*>(&card))
        return flames->PointsAtHero();
    if (const auto* trap = dynamic_cast<const Xianjin*>(&card))
        return trap->Bshow;
    return false;
}

}  // namespace

BotBoard ReadBoard(const BattleLogic& logic) {
    BotBoard board;
    for (const auto& card : logic.cardList) {
        if (!card || card->Pos < 1 || card->Pos > 10)
            continue;
        BotCard& seen = board.cards[static_cast<std::size_t>(card->Pos)];
        seen.present = true;
        seen.kind = card->cardType;
        seen.id = card->ID;
        seen.att = card->Att;
        seen.cd = card->CD;
        if (const auto* monster = dynamic_cast<const Monster*>(card.get()))
            seen.monsterType = monster->monsterType;
        if (const auto* weapon = dynamic_cast<const Weapon*>(card.get()))
            seen.weaponType = weapon->WeaponType;
        seen.hurtsHero = HurtsHero(*card);
    }
    board.heroPos = logic.heroPos;
    if (const BHero* hero = logic.hero.get()) {
        board.hp = hero->HP;
        board.maxHp = hero->MaxHp;
        board.weaponAtt = hero->Att;
        board.hasWeapon = hero->weapon != nullptr;
        if (hero->weapon)
            board.weaponType = hero->weapon->WeaponType;
    }
    board.ability = static_cast<EHeroSkillType>(logic.HeroSkillType());
    board.cardSkills = logic.CardSkillList;
    return board;
}

}  // namespace game
