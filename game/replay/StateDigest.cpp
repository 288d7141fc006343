/*
 * Writes the visible game state as plain text and hashes that text. DescribeState lists the active
 * panels and, when a battle has a hero, lets DescribeBattle add the run; StateDigest is the hash
 * of exactly that string. Recordings store these hashes, so changing a word, a field or the order
 * here makes older ones stop matching.
 */
#include "game/replay/StateDigest.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/battle/BHero.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardBase.h"
#include "game/replay/Recording.h"

namespace game {
namespace {

constexpr const char* kPanelParent = "UIRoot_uipkg/Camera/UIParent";

void DescribeBattle(const BattleLogic& logic, std::string& out) {
    // Enum values are written as their numbers, so renumbering an enum changes the digest too. A
    // line reads like "run gold 120 state 2 hero at 4 dealt 9".
    out += "run gold " + std::to_string(logic.gold) + " state " +
           std::to_string(static_cast<int>(logic.battleState)) + " hero at " +
           std::to_string(logic.heroPos) + " dealt " + std::to_string(logic.CreateCardNum) + "\n";
    if (const BHero* hero = logic.hero.get())
        out += "hero hp " + std::to_string(hero->HP) + "/" + std::to_string(hero->MaxHp) + " att " +
               std::to_string(hero->Att) + "\n";
    // Cards come in list order, so the same cards in another order give another digest. Empty
    // slots are left out.
    for (const auto& card : logic.cardList) {
        if (!card)
            continue;
        out += "card " + std::to_string(card->Pos) + " kind " +
               std::to_string(static_cast<int>(card->cardType)) + " id " +
               std::to_string(card->ID) + " att " + std::to_string(card->Att) + " cd " +
               std::to_string(card->CD) + "\n";
    }
    out += "card skills";
    for (const int skill : logic.CardSkillList)
        out += " " + std::to_string(skill);
    out += "\n";
}

}  // namespace

std::string DescribeState(const eng::World& world) {
    std::string out = "screens";
    // With no active panel parent the line is just "screens".
    if (const eng::Node* panels = world.FindActive(kPanelParent)) {
        for (int i = 0; i < panels->ChildCount(); ++i) {
            const eng::Node* panel = panels->Child(i);
            if (panel && panel->ActiveSelf())
                out += " " + panel->Name();
        }
    }
    out += "\n";
    // HasInstance is asked first, so Instance is reached only when there is a battle to describe.
    if (BattleLogic::HasInstance() && BattleLogic::Instance().hero)
        DescribeBattle(BattleLogic::Instance(), out);
    return out;
}

std::uint64_t StateDigest(const eng::World& world) {
    return Fnv1a(DescribeState(world));
}

}  // namespace game
