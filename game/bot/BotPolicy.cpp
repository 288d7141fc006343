#include "game/bot/BotPolicy.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/battle/CardRules.h"

namespace game {
namespace {

// The hero's side of a board: where it stands, its health, weapon and ability. A look ahead
// keeps only this and the few cards a move changes, not a copy of the whole board.
struct Hand {
    int heroPos = 3;
    int hp = 0;
    int maxHp = 0;
    int weaponAtt = 0;
    bool hasWeapon = false;
    EWeaponType weaponType = EWeaponType_jian_normal;
    EHeroSkillType ability = EHSkill_null;
};

Hand HandOf(const BotBoard& b) {
    return {.heroPos = b.heroPos,
            .hp = b.hp,
            .maxHp = b.maxHp,
            .weaponAtt = b.weaponAtt,
            .hasWeapon = b.hasWeapon,
            .weaponType = b.weaponType,
            .ability = b.ability};
}

// For a board or a hand alike.
template <class Side>
bool Armed(const Side& b) {
    return b.hasWeapon && b.weaponAtt > 0;
}

template <class Side>
bool ShieldUp(const Side& b) {
    return Armed(b) && b.weaponType == EWeaponType_dunpai;
}

template <class Side>
bool BowUp(const Side& b) {
    return Armed(b) && b.weaponType == EWeaponType_gongjian;
}

template <class Side>
bool CanReach(const BotCard& c, int pos, const Side& b) {
    if (!c.present || c.att <= 0)
        return false;
    if (pos <= 5 && std::abs(pos - b.heroPos) <= 1)
        return true;
    if (c.kind == ECard_monster && BowUp(b))
        return true;
    return b.ability == EHSkill_Daozei && ThiefCanTakeKind(c.kind);
}

template <class Side>
int DamageOf(const BotCard& c, int pos, const Side& b) {
    switch (c.kind) {
        case ECard_monster:
            return Armed(b) ? 0 : c.att;
        case ECard_jianci:
            return c.hurtsHero && b.ability != EHSkill_jianci && !ShieldUp(b) ? c.att : 0;
        case ECard_xianjing:
            return c.hurtsHero && b.ability != EHSkill_jianci ? c.att : 0;
        case ECard_penhuo:
            return pos <= 5 && c.hurtsHero && b.ability != EHSkill_penghuo && !ShieldUp(b) ? c.att
                                                                                           : 0;
        case ECard_poison_decHP:
            // Poison leaves the hero at 1 at worst.
            if (b.ability == EHSkill_Cike || b.ability == EHSkill_fangshi)
                return 0;
            return std::max(0, std::min(c.att, b.hp - 1));
        default:
            return 0;
    }
}

bool Low(const BotBoard& b) {
    return b.hp * 10 < b.maxHp * 4;
}

bool Holds(const BotBoard& b, int skill) {
    return std::find(b.cardSkills.begin(), b.cardSkills.end(), skill) != b.cardSkills.end();
}

int ColumnOf(int pos) {
    return pos <= 5 ? pos : pos - 5;
}

// Damage waiting at the end of this turn for a hero standing in each column 1 to 5 (index 0
// unused): fuses about to blow. Read once per board, not once per candidate move.
std::array<int, 6> FuseThreats(const BotBoard& b) {
    std::array<int, 6> threat{};
    if (b.ability == EHSkill_baozha_jianshe || ShieldUp(b))
        return threat;
    for (int p = 1; p <= 10; ++p) {
        const BotCard& c = b.cards[static_cast<std::size_t>(p)];
        if (!c.present || c.att <= 0 || c.cd > 1)
            continue;
        if (c.kind == ECard_zhadan && p <= 5)
            threat[static_cast<std::size_t>(p)] += c.att;
        else if (c.kind == ECard_zhayao)
            threat[static_cast<std::size_t>(ColumnOf(p))] += c.att;
    }
    return threat;
}

int MonsterValue(const BotBoard& b, const BotCard& c) {
    // Bare hands clear the way but leave no gold: only a weapon's kill turns into gold.
    if (!Armed(b))
        return 5;
    if (c.monsterType == EMType_zhizhu)
        return 25;
    if (AbsorbsWeapon(c.monsterType, b.weaponType))
        return -6;
    if (b.weaponAtt >= c.att)
        return 30 + c.att;
    return 12 + b.weaponAtt / 2;
}

int WeaponValue(const BotBoard& b, const BotCard& c) {
    if (!Armed(b))
        return 60 + c.att;
    if (c.weaponType == EWeaponType_dunpai)
        return 2;
    const bool huntersBow = b.ability == EHSkill_lieren && c.weaponType == EWeaponType_gongjian;
    const int value = huntersBow ? 2 * c.att : c.att;
    // A weaker weapon than the one in hand is thrown away.
    return value >= b.weaponAtt ? 20 + (value - b.weaponAtt) : -1;
}

// What taking the card is worth before the health it costs.
int Gain(const BotBoard& b, const BotCard& c) {
    switch (c.kind) {
        case ECard_monster:
            return MonsterValue(b, c);
        case ECard_weapon:
            return WeaponValue(b, c);
        case ECard_cure_addHP: {
            const int heal = std::min(c.att, b.maxHp - b.hp);
            return 3 * heal + (Low(b) ? 40 : 0);
        }
        case ECard_poison_decHP:
            if (b.ability == EHSkill_fangshi)
                return 3 * std::min(c.att, b.maxHp - b.hp) + (Low(b) ? 40 : 0);
            return b.ability == EHSkill_Cike ? 10 : -5;
        case ECard_gold:
            return 10 + c.att;
        case ECard_hongbaoshi:
            return 12 + c.att;
        case ECard_goodBox:
            return 25;
        case ECard_badBox:
            return -3;
        case ECard_Jinkuang:
            return 15;
        case ECard_Skill:
            return b.cardSkills.size() < 3 ? 18 : 0;
        case ECard_chuansongmen:
            return 6;
        case ECard_xipai:
            return 4;
        case ECard_penhuo:
            return 5;
        case ECard_jianci:
        case ECard_xianjing:
            return 2;
        case ECard_zhadan:
        case ECard_zhayao:
            return -8;
        default:
            return 1;
    }
}

// The board roughly as it stands after taking the card at `pos`: the health lost or healed,
// the weapon taken or worn, and what fills the slot (the card behind walks forward, a monster
// slain by a weapon leaves gold). End-of-turn effects and new cards are not foreseen. Only what
// changes is kept: the hero's side, the slot, and whether the card behind left its place.
constexpr BotCard kNoCard{};

struct Next {
    Hand hand;
    int pos = 0;
    BotCard slot;
    bool behindLeft = false;

    const BotCard& At(const BotBoard& b, int p) const {
        if (p == pos)
            return slot;
        if (behindLeft && p == pos + 5)
            return kNoCard;
        return b.cards[static_cast<std::size_t>(p)];
    }
};

Next After(const BotBoard& b, int pos) {
    Next next{.hand = HandOf(b), .pos = pos, .slot = b.cards[static_cast<std::size_t>(pos)]};
    const BotCard& c = b.cards[static_cast<std::size_t>(pos)];
    Hand& hand = next.hand;
    hand.hp -= BotDamageOf(b, pos);
    BotCard& slot = next.slot;
    BotCard behind;
    if (pos <= 5) {
        behind = b.cards[static_cast<std::size_t>(pos + 5)];
        next.behindLeft = true;
        hand.heroPos = pos;
    }
    switch (c.kind) {
        case ECard_monster:
            if (Armed(b)) {
                hand.weaponAtt = std::max(0, b.weaponAtt - c.att);
                if (b.weaponAtt >= c.att)
                    slot = BotCard{.present = true, .kind = ECard_gold, .att = 1};
                else
                    slot.att = c.att - b.weaponAtt;
                return next;
            }
            break;
        case ECard_weapon:
            if (!Armed(b) || c.att >= b.weaponAtt) {
                hand.hasWeapon = true;
                hand.weaponAtt = c.att;
                hand.weaponType = c.weaponType;
            }
            break;
        case ECard_cure_addHP:
            hand.hp = std::min(b.maxHp, b.hp + c.att);
            break;
        case ECard_zhadan:
        case ECard_zhayao:
            return next;
        default:
            break;
    }
    slot = behind;
    return next;
}

// Some card within reach next turn does not kill.
bool LeavesAWayOut(const BotBoard& b, const Next& next) {
    const Hand& hand = next.hand;
    if (hand.hp <= 0)
        return false;
    for (int pos = 1; pos <= 10; ++pos) {
        const BotCard& c = next.At(b, pos);
        if (CanReach(c, pos, hand) && DamageOf(c, pos, hand) < hand.hp)
            return true;
    }
    return false;
}

struct Option {
    int pos = 0;
    int score = 0;
    int damage = 0;
};

BotMove Tap(int pos) {
    return {.kind = BotMove::Kind::TapCard, .value = pos};
}

BotMove Skill(int id) {
    return {.kind = BotMove::Kind::PlayCardSkill, .value = id};
}

constexpr BotMove kSell{.kind = BotMove::Kind::SellWeapon, .value = 0};

class Refused {
  public:
    explicit Refused(std::span<const BotMove> moves) : moves_(moves) {}
    bool operator()(const BotMove& move) const {
        return std::find(moves_.begin(), moves_.end(), move) != moves_.end();
    }

  private:
    std::span<const BotMove> moves_;
};

std::optional<BotMove> OffensiveSkill(const BotBoard& b, const Refused& refused) {
    for (int skill : b.cardSkills)
        if (skill != kSkillFullHeal && !refused(Skill(skill)))
            return Skill(skill);
    return std::nullopt;
}

}  // namespace

bool BotCanReach(const BotBoard& b, int pos) {
    if (pos < 1 || pos > 10)
        return false;
    return CanReach(b.cards[static_cast<std::size_t>(pos)], pos, b);
}

int BotDamageOf(const BotBoard& b, int pos) {
    return DamageOf(b.cards[static_cast<std::size_t>(pos)], pos, b);
}

std::string BotMoveText(const BotMove& move) {
    switch (move.kind) {
        case BotMove::Kind::TapCard:
            return "tap " + std::to_string(move.value);
        case BotMove::Kind::SellWeapon:
            return "sell the weapon";
        case BotMove::Kind::PlayCardSkill:
            return "card skill " + std::to_string(move.value);
        case BotMove::Kind::None:
            break;
    }
    return "no move";
}

BotMove ChooseMove(const BotBoard& b, std::span<const BotMove> refusedMoves) {
    const Refused refused(refusedMoves);
    const bool canHeal = Holds(b, kSkillFullHeal) && !refused(Skill(kSkillFullHeal));
    const bool canSell = !refused(kSell);
    if (canHeal && Low(b))
        return Skill(kSkillFullHeal);

    std::optional<Option> best;
    std::optional<Option> leastBad;
    const std::array<int, 6> threats = FuseThreats(b);
    for (int pos = 1; pos <= 10; ++pos) {
        if (!BotCanReach(b, pos) || refused(Tap(pos)))
            continue;
        const BotCard& c = b.cards[static_cast<std::size_t>(pos)];
        Option o{.pos = pos, .score = 0, .damage = BotDamageOf(b, pos)};
        // Walking changes the column the hero stands in; acting from afar does not.
        const bool walks = pos <= 5;
        const int column = walks ? pos : b.heroPos;
        const int threat =
            column >= 1 && column <= 5 ? threats[static_cast<std::size_t>(column)] : 0;
        const int hurt = o.damage + threat;
        // A hit weighs more the less health it leaves.
        o.score = Gain(b, c) - 2 * hurt - 6 * hurt * hurt / std::max(b.hp, 1);
        // A move that leaves only deadly cards in reach is a corner.
        if (!LeavesAWayOut(b, After(b, pos)))
            o.score -= 40;
        if (hurt >= b.hp) {
            if (!leastBad || hurt < leastBad->damage)
                leastBad = Option{.pos = pos, .score = o.score, .damage = hurt};
            continue;
        }
        if (!best || o.score > best->score)
            best = o;
    }

    const bool cornered = !best || best->score < -10;
    if (cornered) {
        if (auto skill = OffensiveSkill(b, refused))
            return *skill;
        if (canHeal && b.hp < b.maxHp)
            return Skill(kSkillFullHeal);
    }
    if (b.cardSkills.size() >= 3) {
        if (auto skill = OffensiveSkill(b, refused))
            return *skill;
    }
    if (canSell && Armed(b) && b.weaponType == EWeaponType_jian_normal && Low(b) &&
        (!best || b.cards[static_cast<std::size_t>(best->pos)].kind != ECard_cure_addHP))
        return kSell;
    if (best) {
        const BotCard& chosen = b.cards[static_cast<std::size_t>(best->pos)];
        // A weak weapon is sold for gold rather than dropped when a new one is taken.
        if (canSell && chosen.kind == ECard_weapon && Armed(b) && b.weaponAtt <= 2 &&
            b.weaponType != EWeaponType_dunpai && chosen.att >= b.weaponAtt)
            return kSell;
        return Tap(best->pos);
    }
    if (leastBad)
        return Tap(leastBad->pos);
    return {};
}

}  // namespace game
