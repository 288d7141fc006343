#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/BattleEnums.h"
#include "game/battle/MersenneTwister.h"

namespace game {

class BattleLogic;

// Everything a card's rules read, as plain values.
struct CardSnapshot {
    ECardType kind = ECard_null;
    int id = 0;
    int rowId = 0;
    int pos = 0;
    int att = 0;
    int maxAtt = 0;
    int cd = 0;
    EFaceType face = EFace_right;
    EOutType out = EOut_1;
    bool weaponAttack = false;
    bool replacing = false;
    bool toGem = false;
    std::string picture;
    // Monsters.
    EMonsterType monsterType = EMType_normal;
    int state = 0;
    int lastAtt = 0;
    int stolenGold = 0;
    bool firstPoison = false;
    bool spiderShown = true;
    // Weapons.
    EWeaponType weaponType = EWeaponType_jian_normal;
    // Traps: open or closed.
    bool open = true;
    // Card skills.
    int skillId = 0;

    bool operator==(const CardSnapshot&) const = default;
};

struct HeroSkillSnapshot {
    int id = 0;
    EBattleSkillType type = EBSkillType_addHp;
    int power = 0;
    int maxCd = 0;
    int cd = 0;

    bool operator==(const HeroSkillSnapshot&) const = default;
};

// The rules' state of a run as one plain, copyable value: the board by position, the hero, gold,
// skills, the dealing counters and the random source. Taken when the run waits for the player
// (the choice phase, no delay pending) it is the whole of what the next input acts on.
struct BattleSnapshot {
    int stage = 0;
    bool revived = false;
    EBattleState phase = EBattle_null;
    float phaseSeconds = 0;
    bool roundCheckDue = false;
    bool booked = false;
    int gold = 0;
    int heroPos = 0;
    int heroId = 0;
    int heroAbility = 0;
    int hp = 0;
    int maxHp = 0;
    int weaponAtt = 0;
    EAiState heroState = AState_noraml;
    bool heroFirstPoison = false;
    bool heroTransformed = false;
    // The weapon in hand, kind and row; none when `hasWeapon` is false.
    bool hasWeapon = false;
    CardSnapshot weapon;
    std::vector<CardSnapshot> spares;
    std::vector<int> spareAtt;
    // Board positions 1 to 10 in order; a missing position is absent.
    std::vector<CardSnapshot> board;
    std::vector<int> cardSkills;
    std::vector<HeroSkillSnapshot> heroSkills;
    // A tap waiting for the choice phase, and the card the last turn took, by position; 0 for
    // none or a card no longer on the board.
    int waitingTap = 0;
    int lastTaken = 0;
    int dealt = 0;
    int gems = 0;
    int cardSkillIndex = 0;
    int skillChargeCut = 0;
    std::vector<int> unlocksDue;
    MersenneTwister random;

    bool operator==(const BattleSnapshot&) const = default;
};

BattleSnapshot TakeSnapshot(const BattleLogic& logic);

// A run with no scene, on the rules' own clock, that goes on from `snapshot` as the run it was
// taken from would: for a snapshot taken while that run waited with no delay pending. The
// player's data (the run's hero, its skills) is the loaded one; nothing is booked or saved.
void RestoreSnapshot(BattleLogic& logic, const BattleSnapshot& snapshot);

}  // namespace game
