/*
 * Picks the next move from the visible board alone, in two stages. Card skills come first, in the
 * order held; otherwise each reachable card is rated by the damage it deals and then by its
 * appeal. Nothing is kept between calls, so the caller passes in the moves that were refused.
 */
#include "game/bot/NovicePolicy.h"

#include <algorithm>
#include <optional>

namespace game {
namespace {

bool Armed(const BotBoard& b) {
    return b.hasWeapon && b.weaponAtt > 0;
}

bool Hurt(const BotBoard& b) {
    return b.hp < b.maxHp;
}

// How much a first-timer likes the card at a glance; higher is better. Only what the card shows
// counts, not what it leads to.
int Appeal(const BotBoard& b, const BotCard& c) {
    // These ranks only break ties between cards of equal damage, so just their order matters.
    // Holding a weapon of 4, a weapon of 6 rates 5, while one of 3 rates 0, level with a bomb.
    switch (c.kind) {
        case ECard_weapon:
            if (!Armed(b))
                return 9;
            return c.att > b.weaponAtt ? 5 : 0;
        case ECard_cure_addHP:
            return Hurt(b) ? 8 : 1;
        case ECard_gold:
        case ECard_hongbaoshi:
            return 7;
        case ECard_goodBox:
        case ECard_Jinkuang:
        case ECard_Skill:
            return 6;
        case ECard_monster:
            if (!Armed(b))
                return 2;
            return b.weaponAtt >= c.att ? 6 : 3;
        case ECard_chuansongmen:
        case ECard_xipai:
            return 2;
        case ECard_badBox:
        case ECard_zhadan:
        case ECard_zhayao:
            return 0;
        default:
            return 1;
    }
}

BotMove Tap(int pos) {
    return {.kind = BotMove::Kind::TapCard, .value = pos};
}

BotMove Skill(int id) {
    return {.kind = BotMove::Kind::PlayCardSkill, .value = id};
}

}  // namespace

BotMove ChooseNoviceMove(const BotBoard& b, std::span<const BotMove> refused) {
    const auto isRefused = [&](const BotMove& move) {
        return std::find(refused.begin(), refused.end(), move) != refused.end();
    };
    for (int skill : b.cardSkills) {
        // The full heal is held back at full health; the other skills are still tried.
        if (skill == kSkillFullHeal && !Hurt(b))
            continue;
        if (!isRefused(Skill(skill)))
            return Skill(skill);
    }

    struct Pick {
        int pos = 0;
        int damage = 0;
        int appeal = 0;
    };
    std::optional<Pick> best;
    for (int pos = 1; pos <= 10; ++pos) {
        if (!BotCanReach(b, pos) || isRefused(Tap(pos)))
            continue;
        const Pick pick{.pos = pos,
                        .damage = BotDamageOf(b, pos),
                        .appeal = Appeal(b, b.cards[static_cast<std::size_t>(pos)])};
        // A hit that kills is always the largest on offer: poison never takes the last point.
        const auto worse = [](const Pick& a, const Pick& other) {
            // Damage decides first: a card with damage 0 and appeal 0 beats one with damage 2 and
            // appeal 9.
            if (a.damage != other.damage)
                return a.damage > other.damage;
            return a.appeal < other.appeal;
        };
        // Only a strictly better card replaces the best, so on a full tie the lowest position
        // wins.
        if (!best || worse(*best, pick))
            best = pick;
    }
    if (best)
        return Tap(best->pos);
    return {};
}

}  // namespace game
