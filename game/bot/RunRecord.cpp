/*
 * Turns a run's cause of death and its card kinds into the words used in reports.
 */
#include "game/bot/RunRecord.h"

namespace game {

// An id of 0 means there is no row to name, so the kind stands alone without a trailing number.
std::string RunCause::Text() const {
    if (id == 0)
        return kind;
    return kind + " " + std::to_string(id);
}

// The views point at string literals, so they stay valid for the whole program. The switch has no
// default, which lets a compiler warn when a new kind lacks a name; a value outside the enum falls
// through to "unknown".
std::string_view CardKindName(ECardType kind) {
    switch (kind) {
        case ECard_null:
            return "empty";
        case ECard_monster:
            return "monster";
        case ECard_goodBox:
            return "good chest";
        case ECard_badBox:
            return "bad chest";
        case ECard_cure_addHP:
            return "healing potion";
        case ECard_poison_decHP:
            return "poison potion";
        case ECard_gold:
            return "gold";
        case ECard_weapon:
            return "weapon";
        case ECard_jianci:
            return "spikes";
        case ECard_penhuo:
            return "flame thrower";
        case ECard_xianjing:
            return "trap";
        case ECard_zhadan:
            return "bomb";
        case ECard_hongbaoshi:
            return "red gem";
        case ECard_zhayao:
            return "explosive";
        case ECard_xipai:
            return "shuffle";
        case ECard_chuansongmen:
            return "teleport gate";
        case ECard_jufeng:
            return "reserved";
        case ECard_Jinkuang:
            return "gold mine";
        case ECard_Skill:
            return "card skill";
    }
    return "unknown";
}

}  // namespace game
