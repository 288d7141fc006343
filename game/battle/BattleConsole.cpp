/*
 * Implements the console commands that open a battle, change its board and hero, and report it as
 * JSON. Each handler checks its words and throws UsageError on bad input, otherwise acting on the
 * BattleLogic singleton and returning a line of text. Commands that change a battle get it through
 * RunningBattle, which refuses when no hero exists or the battle screen is down. Card kinds are
 * looked up by name in one table of factories, shared by the board command and MakeBoardCard.
 * RegisterBattleCommands connects the handlers to the console.
 */
#include "game/battle/BattleConsole.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/core/Node.h"
#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleUI.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/console/BuiltinCommands.h"
#include "game/console/ConsoleCommands.h"
#include "game/tables/DataManager.h"
#include "game/ui/EUILogicType.h"
#include "game/ui/PanelManager.h"

namespace game {
namespace {

using Args = std::vector<std::string>;
using Factory = std::function<std::shared_ptr<CardBase>(BattleLogic& logic, int id, int pos)>;

// For cards whose constructor takes only a position; the id passed in is ignored.
template <typename T>
Factory ByPos() {
    return [](BattleLogic& logic, int, int pos) { return std::make_shared<T>(logic, pos); };
}
// For cards built from a table row. Their constructor may throw std::invalid_argument, which Board
// catches and MakeBoardCard lets through.
template <typename T>
Factory ByRow() {
    return [](BattleLogic& logic, int id, int pos) { return std::make_shared<T>(logic, id, pos); };
}

// Built once, on first use. A kind added with ByRow must also be named in KindTakesRow, or Board
// would pass it the id 0.
const std::map<std::string, Factory>& Factories() {
    static const std::map<std::string, Factory> factories{
        {"monster", ByRow<Monster>()}, {"weapon", ByRow<Weapon>()},
        {"skill", ByRow<CardSkill>()}, {"gold", ByPos<Gold>()},
        {"gem", ByPos<Hongbaoshi>()},  {"cure", ByPos<Cure>()},
        {"poison", ByPos<poison>()},   {"spikes", ByPos<Jianci>()},
        {"fire", ByPos<Penhuoqi>()},   {"trap", ByPos<Xianjin>()},
        {"bomb", ByPos<Zhadan>()},     {"tnt", ByPos<Zhayao>()},
        {"shuffle", ByPos<Xipai>()},   {"gate", ByPos<ChuanSongMen>()},
        {"mine", ByPos<JinKuang>()},   {"goodbox", ByPos<BoxGood>()},
        {"badbox", ByPos<BoxBad>()},   {"null", ByPos<NullCald>()},
    };
    return factories;
}

// A run shows on the battle screen while it is up; a run of the rules alone is no battle here.
bool BattleScreenUp() {
    return BattleUI::HasInstance() && BattleUI::Instance().transform.Get();
}

// HasInstance is tested first, so asking for a battle does not reach for an instance that is not
// there. Callers may rely on hero being set.
BattleLogic& RunningBattle() {
    if (!BattleLogic::HasInstance() || !BattleLogic::Instance().hero || !BattleScreenUp())
        throw UsageError("no battle is running; open one with: battle");
    return BattleLogic::Instance();
}

// Escapes quotes and backslashes and drops control characters, so a card name cannot break the
// JSON string.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        // The cast keeps UTF-8 text: where char is signed, a byte such as 0xE5 is negative and
        // would otherwise fail the test and be dropped.
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

// Gives [516,520] for two values and [] for none.
std::string IntList(const std::vector<int>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(values[i]);
    }
    return out + "]";
}

// Without an argument the current stage is kept. With one, the stage must be within 300 to 399 and
// have a scene row before CurrentStage is changed.
std::string OpenBattle(const Args& args) {
    if (args.size() > 1)
        throw UsageError("too many words");
    BattleLogic& logic = BattleLogic::Instance();
    if (args.size() == 1) {
        const int stage = ConsoleCommands::ParseInt(args[0], 300, 399);
        if (!DataManager::Instance().GetSceneConfig(stage))
            throw UsageError("no stage " + args[0]);
        logic.CurrentStage = stage;
    }
    // Clearing the flag makes InitNewBattle start a fresh run instead of carrying on the last one
    // with its gold and card skills.
    logic.bMovieRevive = false;
    // As a stage chosen from the menus: the battle is alone on screen.
    PanelManager::Instance().ClosePanel(EUILogicType::LoginUI);
    PanelManager::Instance().ClosePanel(EUILogicType::MainUI);
    BattleUI::Open();
    return "battle opening on stage " + std::to_string(logic.CurrentStage);
}

// Replaces the card at one position. The arguments are checked before the old card is touched, so
// a mistyped command leaves the board as it was.
std::string Board(const Args& args) {
    BattleLogic& logic = RunningBattle();
    if (args.size() < 3 || args.size() > 4)
        throw UsageError("board POS KIND [ID] VALUE");
    const int pos = ConsoleCommands::ParseInt(args[0], 1, 10);
    const std::string& kind = args[1];
    const auto factory = Factories().find(kind);
    if (factory == Factories().end())
        throw UsageError("unknown card kind \"" + kind + "\"");
    const bool takesRow = KindTakesRow(kind);
    // The count must fit the kind: "board 3 monster 600 5" has four words after the command and
    // "board 3 gold 5" has three. The value is the last word in both.
    if (args.size() != (takesRow ? 4u : 3u))
        throw UsageError(kind + (takesRow ? " needs a row id" : " takes no row id"));
    const int id = takesRow ? ConsoleCommands::ParseInt(args[2], 1, 9999) : 0;
    const int value = ConsoleCommands::ParseInt(args.back(), 0, 9999);
    if (takesRow && !DataManager::Instance().GetHeroConfig(id))
        throw UsageError("no row " + std::to_string(id));
    // The old card's node goes back to the pool first, so the new card takes it over.
    if (auto old = logic.GetCardPtr(pos)) {
        std::erase(logic.cardList, old);
        old->finish();
    }
    std::shared_ptr<CardBase> card;
    try {
        card = factory->second(logic, id, pos);
    } catch (const std::invalid_argument& e) {
        // The old card is already gone, so a blank card fills the position before the error is
        // reported; the board keeps a card at each place.
        card = std::make_shared<NullCald>(logic, pos);
        logic.cardList.push_back(card);
        throw UsageError(e.what());
    }
    card->ReSetAtt(value);
    card->RefreshInfo();
    logic.cardList.push_back(card);
    return "card " + kind + " at " + std::to_string(pos);
}

// The lower bound of 1 means this command cannot kill the hero; the die command does that through
// DecHeroHp, which also ends the run.
std::string Hp(const Args& args) {
    BattleLogic& logic = RunningBattle();
    if (args.size() != 1)
        throw UsageError("hp N");
    BHero& hero = *logic.hero;
    hero.HP = ConsoleCommands::ParseInt(args[0], 1, hero.MaxHp);
    hero.RefreshInfo();
    return "hero HP " + std::to_string(hero.HP) + "/" + std::to_string(hero.MaxHp);
}

// Puts the weapon straight in the hand without going through AddHeroWeapon, so a weaker weapon
// replaces a stronger one and none goes to the spares.
std::string WeaponCommand(const Args& args) {
    BattleLogic& logic = RunningBattle();
    if (args.size() != 2)
        throw UsageError("weapon ID VALUE");
    const int id = ConsoleCommands::ParseInt(args[0], 400, 498);
    const int value = ConsoleCommands::ParseInt(args[1], 1, 9999);
    if (!DataManager::Instance().GetHeroConfig(id))
        throw UsageError("no weapon row " + args[0]);
    auto weapon = std::make_shared<Weapon>(logic, id);
    // The value is set before ShowWeapon hands the weapon to the hero. CheckSellWeapon then
    // updates the sell area and the spiders.
    weapon->ReSetAtt(value);
    logic.hero->ShowWeapon(weapon);
    logic.CheckSellWeapon();
    return "weapon " + args[0] + " of " + args[1] + " in hand";
}

std::string CardSkillCommand(const Args& args) {
    BattleLogic& logic = RunningBattle();
    if (args.size() != 1)
        throw UsageError("cardskill ID");
    const int id = ConsoleCommands::ParseInt(args[0], 516, 520);
    // A full hand is answered with plain text, not a usage error, since the command itself was
    // well formed.
    if (logic.CardSkillList.size() >= 3)
        return "three card skills are held already";
    logic.AddCardSkill(id, nullptr);
    return "card skill " + args[0] + " held";
}

std::string Die(const Args& args) {
    BattleLogic& logic = RunningBattle();
    if (!args.empty())
        throw UsageError("die");
    // A second death would start the end of the run over again, so it is refused once the state is
    // EBattle_end.
    if (logic.battleState == EBattle_end)
        return "the hero is already dead";
    // Losing exactly the current HP takes the same path as death in a fight, including the delayed
    // end of the run.
    logic.DecHeroHp(logic.hero->HP);
    return "the hero dies";
}

std::string Reward(const Args& args) {
    if (!args.empty())
        throw UsageError("reward");
    BattleEndUI& end = BattleEndUI::Instance();
    // AdAward is called only when the end screen is bound and its video was started.
    if (!end.IsBound() || !end.bmovieStart)
        return "no revive is on offer";
    end.AdAward();
    return "revive video rewarded";
}

std::string State(const Args& args) {
    if (!args.empty())
        throw UsageError("state");
    // The battle is spliced in before the last closing brace, so {"a":1} becomes
    // {"a":1,"battle":null} when no run is on. Searching from the end skips the braces of nested
    // objects. Text without a brace is returned as it is.
    std::string state = DescribeState();
    const auto close = state.rfind('}');
    if (close == std::string::npos)
        return state;
    return state.substr(0, close) + ",\"battle\":" + DescribeBattle() + "}";
}

}  // namespace

bool KindTakesRow(const std::string& kind) {
    return kind == "monster" || kind == "weapon" || kind == "skill";
}

// The card is only built: the caller gives it a value and adds it to cardList.
std::shared_ptr<CardBase> MakeBoardCard(BattleLogic& logic, const std::string& kind, int id,
                                        int pos) {
    const auto factory = Factories().find(kind);
    return factory == Factories().end() ? nullptr : factory->second(logic, id, pos);
}

std::string DescribeBattle() {
    if (!BattleLogic::HasInstance())
        return "null";
    const BattleLogic& logic = BattleLogic::Instance();
    if (!logic.hero || !BattleScreenUp())
        return "null";
    const BHero& hero = *logic.hero;
    // Enums are written as their numbers. An empty hand shows as weapon 0 and weaponType -1.
    std::string out =
        "{\"phase\":" + std::to_string(logic.battleState) +
        ",\"heroPos\":" + std::to_string(logic.heroPos) + ",\"HP\":" + std::to_string(hero.HP) +
        ",\"MaxHp\":" + std::to_string(hero.MaxHp) + ",\"Att\":" + std::to_string(hero.Att) +
        ",\"weapon\":" + std::to_string(hero.weapon ? hero.weapon->ID : 0) +
        ",\"weaponType\":" + std::to_string(hero.weapon ? hero.weapon->WeaponType : -1) +
        ",\"gold\":" + std::to_string(logic.gold) +
        ",\"CardSkillList\":" + IntList(logic.CardSkillList) + ",\"skillCD\":[";
    for (std::size_t i = 0; i < logic.BattleSkillList.size(); ++i) {
        const BattleSkill& skill = *logic.BattleSkillList[i];
        out += std::string(i ? "," : "") + "{\"ID\":" + std::to_string(skill.ID) +
               ",\"CD\":" + std::to_string(skill.CD) + ",\"MAXCD\":" + std::to_string(skill.MAXCD) +
               "}";
    }
    out += "],\"cards\":[";
    // cardList is not in board order, since shuffling swaps only Pos and Board appends new cards.
    // Sorting a list of pointers gives a stable output order without changing the run.
    std::vector<const CardBase*> cards;
    for (const auto& card : logic.cardList)
        cards.push_back(card.get());
    std::sort(cards.begin(), cards.end(),
              [](const CardBase* a, const CardBase* b) { return a->Pos < b->Pos; });
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardBase& card = *cards[i];
        int state = 0;
        // Only monsters have a State; other cards report 0. The type test makes the cast valid.
        if (card.cardType == ECard_monster)
            state = static_cast<const Monster&>(card).State;
        out += std::string(i ? "," : "") + "{\"pos\":" + std::to_string(card.Pos) +
               ",\"kind\":" + std::to_string(card.cardType) + ",\"id\":" + std::to_string(card.ID) +
               ",\"Att\":" + std::to_string(card.Att) +
               ",\"MaxAtt\":" + std::to_string(card.MaxAtt) + ",\"CD\":" + std::to_string(card.CD) +
               ",\"face\":" + std::to_string(card.faceType) +
               ",\"out\":" + std::to_string(card.outType) + ",\"State\":" + std::to_string(state) +
               ",\"name\":" + Quote(card.Name()) + "}";
    }
    return out + "]}";
}

void RegisterBattleCommands() {
    // The texts repeat the limits that the handlers enforce, such as 516 to 520, so the two must
    // be changed together.
    const std::vector<ConsoleCommand> commands{
        {"battle", "battle [STAGE]", "opens the battle screen on a stage (300 to 399)", OpenBattle},
        {"board", "board POS KIND [ID] VALUE",
         "puts a card at POS: monster/weapon/skill take a row id; gold gem cure poison spikes "
         "fire trap bomb tnt shuffle gate mine goodbox badbox null do not",
         Board},
        {"hp", "hp N", "sets the hero's health", Hp},
        {"weapon", "weapon ID VALUE", "puts weapon row ID of VALUE in the hero's hand",
         WeaponCommand},
        {"cardskill", "cardskill ID", "gives card skill ID (516 to 520)", CardSkillCommand},
        {"die", "die", "the hero dies", Die},
        {"reward", "reward", "delivers the revive video's reward to the end-of-run screen", Reward},
        {"state", "state", "the player data, open screens and the battle as JSON", State},
    };
    for (const ConsoleCommand& command : commands)
        ConsoleCommands::Register(command);
}

}  // namespace game
