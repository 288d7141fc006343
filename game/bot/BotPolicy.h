#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "game/battle/BattleEnums.h"

namespace game {

// What the bot sees of one board position.
struct BotCard {
    bool present = false;
    ECardType kind = ECard_null;
    // The row id of monsters and weapons.
    int id = 0;
    int att = 0;
    // Fuse turns left of bombs and explosives.
    int cd = 0;
    EMonsterType monsterType = EMType_normal;
    // Weapon cards: the weapon's type.
    EWeaponType weaponType = EWeaponType_jian_normal;
    // Spikes pointing at the hero, a trap that is open, a flame thrower firing along its column.
    bool hurtsHero = false;
};

// What the bot sees of the board and the hero in a choice phase.
struct BotBoard {
    // Indexed by board position 1 to 10; index 0 is unused.
    std::array<BotCard, 11> cards{};
    int heroPos = 3;
    int hp = 0;
    int maxHp = 0;
    // The weapon's durability; 0 when unarmed.
    int weaponAtt = 0;
    bool hasWeapon = false;
    EWeaponType weaponType = EWeaponType_jian_normal;
    EHeroSkillType ability = EHSkill_null;
    // Card skills held, in the order collected.
    std::vector<int> cardSkills;
};

struct BotMove {
    enum class Kind { None, TapCard, SellWeapon, PlayCardSkill };
    Kind kind = Kind::None;
    // The board position for TapCard, the skill id for PlayCardSkill.
    int value = 0;

    bool operator==(const BotMove&) const = default;
};

// "tap 3", "sell the weapon", "card skill 519", "no move".
std::string BotMoveText(const BotMove& move);

// Card skills the bot knows how to use.
inline constexpr int kSkillPolymorph = 516;
inline constexpr int kSkillPoisonAll = 517;
inline constexpr int kSkillFullHeal = 518;
inline constexpr int kSkillMeteor = 519;
inline constexpr int kSkillGoldTouch = 520;

// The hero can act on the card at `pos` from where it stands.
bool BotCanReach(const BotBoard& board, int pos);
// Health the hero loses by taking the card at `pos` (0 for cards that do not hurt).
int BotDamageOf(const BotBoard& board, int pos);
// A simple player: arm when unarmed, never take a hit that kills, heal when low, spend card
// skills when cornered, sell a weak weapon before taking a new one. Deterministic: the same
// board gives the same move. Moves in `refused` (the battle ignored them on this board) are
// never chosen: the next best one is. None when nothing is left to do.
BotMove ChooseMove(const BotBoard& board, std::span<const BotMove> refused = {});

}  // namespace game
