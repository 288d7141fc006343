/*
 * Copies the live battle into plain values the bot can judge without touching the rules' own
 * objects. ReadBoard takes the whole board and the hero for choosing a move, while ReadFuses takes
 * just the bombs and explosives and can skip its scan. Both write into a caller's object that is
 * reused between reads, so old contents have to be cleared or knowingly kept.
 */
#include "game/bot/BoardReader.h"

#include "game/battle/BattleLogic.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"

namespace game {
namespace {

// Each kind is made by exactly one class, so the kind names the class: cheaper than a cast,
// and the board is read on every frame.
bool HurtsHero(const CardBase& card) {
    switch (card.cardType) {
        case ECard_jianci:
            return static_cast<const Jianci&>(card).PointsAtHero();
        case ECard_penhuo:
            return static_cast<const Penhuoqi&>(card).PointsAtHero();
        case ECard_xianjing:
            return static_cast<const Xianjin&>(card).Bshow;
        default:
            return false;
    }
}

}  // namespace

BotBoard ReadBoard(const BattleLogic& logic) {
    BotBoard board;
    ReadBoard(logic, board);
    return board;
}

void ReadBoard(const BattleLogic& logic, BotBoard& board) {
    // The loop writes only occupied positions, so without this a card that has gone would still be
    // seen.
    board.cards.fill(BotCard{});
    for (const auto& card : logic.cardList) {
        // The array has 11 places with index 0 unused; a card at another position would be written
        // outside it.
        if (!card || card->Pos < 1 || card->Pos > 10)
            continue;
        BotCard& seen = board.cards[static_cast<std::size_t>(card->Pos)];
        seen.present = true;
        seen.kind = card->cardType;
        seen.id = card->ID;
        seen.att = card->Att;
        seen.cd = card->CD;
        if (card->cardType == ECard_monster)
            seen.monsterType = static_cast<const Monster&>(*card).monsterType;
        if (card->cardType == ECard_weapon)
            seen.weaponType = static_cast<const Weapon&>(*card).WeaponType;
        seen.hurtsHero = HurtsHero(*card);
    }
    board.heroPos = logic.heroPos;
    // Reset first because the board is reused: with no hero, the values of the last read would
    // otherwise stay.
    board.hp = 0;
    board.maxHp = 0;
    board.weaponAtt = 0;
    board.hasWeapon = false;
    board.weaponType = BotBoard{}.weaponType;
    if (const BHero* hero = logic.hero.get()) {
        board.hp = hero->HP;
        board.maxHp = hero->MaxHp;
        board.weaponAtt = hero->Att;
        board.hasWeapon = hero->weapon != nullptr;
        if (hero->weapon)
            board.weaponType = hero->weapon->WeaponType;
    }
    board.ability = static_cast<EHeroSkillType>(logic.HeroSkillType());
    board.cardSkills.assign(logic.CardSkillList.begin(), logic.CardSkillList.end());
}

void ReadFuses(const BattleLogic& logic, BotFuses& fuses) {
    // Taken before the early return, since the hero can move without a new card being made.
    fuses.heroPos = logic.heroPos;
    const std::uint64_t newest = CardBase::NewestSerial();
    // Holds only while no fuse is known: after a read without fuses at serial 40, the scan is
    // skipped until the serial changes. With a fuse on the board each call scans again, as
    // positions and values may differ.
    if (!fuses.any && fuses.newestCard == newest)
        return;
    fuses.newestCard = newest;
    fuses.any = false;
    // Only the kinds are cleared. `att` keeps old numbers where the kind is ECard_null, so check
    // the kind before reading it.
    fuses.kind.fill(ECard_null);
    for (const auto& card : logic.cardList) {
        if (!card || card->Pos < 1 || card->Pos > 10)
            continue;
        if (card->cardType != ECard_zhadan && card->cardType != ECard_zhayao)
            continue;
        const auto pos = static_cast<std::size_t>(card->Pos);
        fuses.kind[pos] = card->cardType;
        fuses.att[pos] = card->Att;
        fuses.any = true;
    }
}

}  // namespace game
