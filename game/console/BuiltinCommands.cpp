/*
 * Implements the developer console's commands and the JSON snapshot of the game's state. Each
 * handler takes the words after the command's name, checks them, acts on the game's shared
 * singletons and returns one reply text. Wrong usage is thrown as UsageError, while a state that
 * is not ready, such as no save loaded, comes back as an ordinary reply. RegisterBuiltinCommands
 * ties the handlers to their names, and the front end takes part through the callbacks in
 * ConsoleEnvironment.
 */
#include "game/console/BuiltinCommands.h"

#include <cstdio>
#include <sstream>

#include "engine/core/Log.h"

#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/console/ConsoleCommands.h"
#include "game/core/TimeControl.h"
#include "game/player/GameData.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/tables/LanguageList.h"
#include "game/ui/AccessSettings.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"

namespace game {
namespace {

constexpr const char* kNoPlayer = "the player data is not available (no save loaded yet)";

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: without it every byte from 0x80 up would
                // be negative and be escaped as a control character.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Null when there is no current world or the lookup finds nothing; the panel helpers accept that
// and show an empty list.
eng::Node* FindNode(const char* path) {
    eng::World* world = eng::World::Current();
    return world ? world->FindActive(path) : nullptr;
}

// The direct children of `parent` as a JSON array of {name, active}.
std::string PanelsJson(eng::Node* parent) {
    std::string out = "[";
    // The null test sits in the loop condition, so a missing parent gives "[]", which is still
    // valid JSON.
    for (int i = 0; parent && i < parent->ChildCount(); ++i) {
        const eng::Node* child = parent->Child(i);
        if (i)
            out += ",";
        out += "{\"name\":" + JsonString(child->Name()) +
               ",\"active\":" + (child->ActiveSelf() ? "true" : "false") + "}";
    }
    return out + "]";
}

// Lists direct children only and marks those whose own active flag is off, whatever the state of
// their parents.
std::string PanelsText(eng::Node* parent, const char* what) {
    std::string out = std::string(what) + ":";
    if (!parent || parent->ChildCount() == 0)
        return out + " none";
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const eng::Node* child = parent->Child(i);
        out += " " + child->Name() + (child->ActiveSelf() ? "" : " (hidden)");
    }
    return out;
}

// The gate for commands that touch the save: null until the data is ready, and the callers then
// reply with kNoPlayer.
GameData* ReadyPlayer() {
    GameData& data = GameData::Instance();
    return data.IsReady() ? &data : nullptr;
}

// Demands an exact count, so extra words are an error too. The handlers call it before they index
// args.
void NeedArgs(const std::vector<std::string>& args, std::size_t count) {
    if (args.size() != count)
        throw UsageError(count == 0 ? "takes no arguments"
                                    : "takes " + std::to_string(count) + " argument" +
                                          (count == 1 ? "" : "s"));
}

// Puts one space between the words. No words at all is a usage error, so the overlay commands
// never open with an empty text.
std::string JoinArgs(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args)
        text += (text.empty() ? "" : " ") + a;
    if (text.empty())
        throw UsageError("needs a text");
    return text;
}

// Lists everything registered when it runs, not just the commands of this table, and drops the
// last line break.
std::string Help(const std::vector<std::string>&) {
    std::string out;
    for (const auto& [name, command] : ConsoleCommands::All())
        out += command.usage + " - " + command.help + "\n";
    if (!out.empty())
        out.pop_back();
    return out;
}

// Reaches the target through the normal earn and spend calls instead of writing the balance: with
// 300 gold, a target of 120 spends 180. An equal target changes nothing. The reply reads the
// balance back, so it shows what those calls really did.
std::string Gold(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    const int target = ConsoleCommands::ParseInt(args[0], 0, 2000000000);
    GameData* player = ReadyPlayer();
    if (!player)
        return kNoPlayer;
    const int gold = player->GetGold();
    if (target > gold)
        player->AddGold(target - gold);
    else if (target < gold)
        player->UseGold(gold - target);
    return "gold " + std::to_string(player->GetGold());
}

// Adds only what is missing, so a skill already owned keeps its level. The three counts tell what
// this call changed, not what the player owns.
std::string Unlock(const std::vector<std::string>& args) {
    NeedArgs(args, 0);
    GameData* player = ReadyPlayer();
    if (!player)
        return kNoPlayer;
    auto& data = DataManager::Instance();
    int heroes = 0, skills = 0, stages = 0;
    for (const HeroConfig* hero : data.GetHeroConfigList()) {
        if (!player->BHaveHero(hero->id)) {
            player->AddHero(hero->id);
            ++heroes;
        }
    }
    for (const HeroConfig* skill : data.GetSkillConfigList()) {
        if (!player->GetSkillData(skill->id)) {
            player->SetSkill(skill->id, 1);
            ++skills;
        }
    }
    // A stage opens once the stage its rule names holds the score the rule asks for.
    for (const HeroConfig* stage : data.GetStageConfigList()) {
        // Other lock types are not tied to a score here, so they are passed over.
        if (stage->locktype != 1)
            continue;
        const StageData* needed = player->GetStageData(stage->lockvalue);
        // Scores are only ever raised: if a rule asks for 500, a stored 200 becomes 500 but an 800
        // stays. When several rules name the same stage, the highest demand therefore wins in
        // whatever order they come.
        if (!needed || needed->Score < stage->lockvalue1) {
            player->SetStageStore(stage->lockvalue, stage->lockvalue1);
            ++stages;
        }
    }
    return "unlocked " + std::to_string(heroes) + " heroes, " + std::to_string(skills) +
           " skills, " + std::to_string(stages) + " stage rules";
}

// Looks the id up in the tables before asking for the player, so an unknown hero is reported even
// with no save loaded. A hero not yet owned is added first, so the one picked for battle is always
// owned.
std::string Hero(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    const int id = ConsoleCommands::ParseInt(args[0], 1, 99);
    if (!DataManager::Instance().GetHeroConfig(id))
        return "no hero " + std::to_string(id) + " in the tables";
    GameData* player = ReadyPlayer();
    if (!player)
        return kNoPlayer;
    if (!player->BHaveHero(id))
        player->AddHero(id);
    player->BattleHeroID = id;
    return "hero " + std::to_string(id);
}

std::string Stage(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    // Heroes and stages are looked up through the same GetHeroConfig, so the range 300 to 399 is
    // what keeps a hero's id from being taken as a stage.
    const int id = ConsoleCommands::ParseInt(args[0], 300, 399);
    if (!DataManager::Instance().GetHeroConfig(id))
        return "no stage " + std::to_string(id) + " in the tables";
    // Sets the stage without looking at its unlock rule, and needs no player data.
    BattleLogic::Instance().CurrentStage = id;
    return "stage " + std::to_string(id) + " for the next run";
}

std::string Seed(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    const int seed = ConsoleCommands::ParseInt(args[0], -2147483647 - 1, 2147483647);
    BattleFuncion::SetRandomSeed(seed);
    return "seed " + std::to_string(seed);
}

// The reply reads the scale back from the engine's clock instead of repeating the argument, so it
// shows the value in force.
std::string TimeScale(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    const float scale = ConsoleCommands::ParseFloat(args[0], 0.0f, 100.0f);
    TimeControl::Instance().SetTimeScale(scale);
    std::ostringstream out;
    out << "timescale " << eng::Time::TimeScale();
    return out.str();
}

// The order matters: the language is set and stored first, then the config strings change, then
// the front end adapts its fonts and layouts, and the menus are made again last so that they are
// built from all of it.
std::string Lang(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    const int language = ConsoleCommands::ParseInt(args[0], 1, static_cast<int>(kLanguageCount));
    Language::Type = language;
    eng::Settings::Instance().SetInt(Language::LanguageTag, language);
    // Without a language table there are no strings to change yet; the choice itself is already
    // stored.
    if (DataManager::Instance().GetLanguageTable())
        Language::ChangeConfigString();
    if (auto& changed = ConsoleEnvironment::Current().languageChanged)
        changed(language);
    auto& rebuild = ConsoleEnvironment::Current().rebuildMenus;
    // An empty callback and one that found no open menu both count as not rebuilt, and the reply
    // then leaves the remark out.
    const bool rebuilt = rebuild && rebuild();
    return "language " + std::to_string(language) + ": " + Language::GetLanguageName() +
           (rebuilt ? " (the menus are made again)" : "");
}

std::string TextSize(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    const int percent = ConsoleCommands::ParseInt(args[0], 100, 150);
    // The range alone is too wide: 110 passes ParseInt but is not one of the sizes offered.
    if (!AccessSettings::IsTextSize(percent))
        throw UsageError("the text size is 100, 125 or 150, not " + args[0]);
    // For this session only: a walk over every size leaves the player's choice as it was.
    AccessSettings::SetSessionTextSize(percent);
    AccessSettings::Apply();
    return "text size " + std::to_string(percent) + "%";
}

// Checks that the table is loaded before looking the text up, so an early call gets a plain
// answer.
std::string Text(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    const int id = ConsoleCommands::ParseInt(args[0], 0, 2147483647);
    if (!DataManager::Instance().GetLanguageTable())
        return "the texts are not loaded yet";
    return Language::GetLanguage(id);
}

std::string Save(const std::vector<std::string>& args) {
    NeedArgs(args, 0);
    GameData* player = ReadyPlayer();
    if (!player)
        return kNoPlayer;
    return player->Save() ? "saved to " + GameData::SavePath() : "the save failed; see the log";
}

// Two lines, one for the screens and one for the tips, since they hang under different parent
// nodes.
std::string Screens(const std::vector<std::string>& args) {
    NeedArgs(args, 0);
    return PanelsText(FindNode(PanelManager::kParentPath), "screens") + "\n" +
           PanelsText(FindNode(PanelManager::kTipParentPath), "tips");
}

std::string State(const std::vector<std::string>& args) {
    NeedArgs(args, 0);
    return DescribeState();
}

// Tries to show the word first and then looks at itemObj: while it is null the floating words are
// still opening, and the reply asks for the command again.
std::string Pop(const std::vector<std::string>& args) {
    PopWordUI::Instance().Pop(JoinArgs(args));
    return PopWordUI::Instance().itemObj ? "popped" : "opening the floating words; pop again";
}

std::string Tip(const std::vector<std::string>& args) {
    PopWordUI::Instance().ShowTopTip(JoinArgs(args));
    return "top tip shown";
}

// Replies as soon as the box is opened and does not wait for the player; the press shows up later
// as a log line.
std::string Msg(const std::vector<std::string>& args) {
    MessageBoxUI::Instance().OpenMassageTip(JoinArgs(args),
                                            [] { eng::Log::Message("message box: OK"); });
    return "message box opened";
}

std::string MsgRow(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    const int id = ConsoleCommands::ParseInt(args[0], 0, 2147483647);
    if (!DataManager::Instance().GetLanguageTable())
        return "the texts are not loaded yet";
    MessageBoxUI::Instance().OpenMassageTip(Language::GetLanguage(id),
                                            [] { eng::Log::Message("message box: OK"); });
    return "message box opened with text " + args[0];
}

// The answer arrives through the callback after this command has returned, so only the log tells
// whether it was confirmed or cancelled.
std::string Confirm(const std::vector<std::string>& args) {
    MessageBoxUI::Instance().OpenMassageConfim(JoinArgs(args), [](bool yes) {
        eng::Log::Message(std::string("message box: ") + (yes ? "confirmed" : "cancelled"));
    });
    return "confirm box opened";
}

std::string Fade(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    const float seconds = ConsoleCommands::ParseFloat(args[0], 0.0f, 60.0f);
    ChangeDayEffectUI::Instance().Open(seconds);
    // Shows the time the effect itself holds, cut to four characters: 1.5 prints as "1.50" and
    // 12.5 as "12.5".
    return "fade for " + std::to_string(ChangeDayEffectUI::Instance().showTime).substr(0, 4) + " s";
}

std::string Busy(const std::vector<std::string>& args) {
    NeedArgs(args, 1);
    // Any other word is rejected before the indicator is touched; otherwise the else branch below
    // would take it for "off".
    if (args[0] != "on" && args[0] != "off")
        throw UsageError("say on or off");
    if (args[0] == "on")
        WaitLoadingUI::Instance().Show();
    else
        WaitLoadingUI::Instance().Hide();
    return "busy indicator " + args[0];
}

}  // namespace

// One shared object, made on first use and handed out by reference, so callbacks assigned through
// it are the ones the commands find.
ConsoleEnvironment& ConsoleEnvironment::Current() {
    static ConsoleEnvironment environment;
    return environment;
}

// Builds the JSON by hand. The player part is null until the save is ready, while the language,
// time scale and panels are always present, so a reader can rely on the same top-level keys.
// Numbers are streamed as they are; panel names, the only free text, go through JsonString.
std::string DescribeState() {
    std::ostringstream out;
    out << "{\"player\":";
    if (GameData* player = ReadyPlayer()) {
        out << "{\"gold\":" << player->GetGold() << ",\"hero\":" << player->BattleHeroID
            << ",\"heroes\":[";
        // The comma goes before each entry but the first, so an empty list stays "[]".
        for (std::size_t i = 0; i < player->HeroDataList.size(); ++i)
            out << (i ? "," : "") << "{\"id\":" << player->HeroDataList[i].ID
                << ",\"level\":" << player->HeroDataList[i].Level << "}";
        out << "],\"stages\":[";
        for (std::size_t i = 0; i < player->StageDataList.size(); ++i)
            out << (i ? "," : "") << "{\"id\":" << player->StageDataList[i].ID
                << ",\"score\":" << player->StageDataList[i].Score << "}";
        out << "],\"skills\":[";
        for (std::size_t i = 0; i < player->SkillDataList.size(); ++i)
            out << (i ? "," : "") << "{\"id\":" << player->SkillDataList[i].ID
                << ",\"level\":" << player->SkillDataList[i].Level << "}";
        out << "]}";
    } else {
        out << "null";
    }
    out << ",\"language\":" << Language::Type << ",\"timescale\":" << eng::Time::TimeScale()
        << ",\"screens\":" << PanelsJson(FindNode(PanelManager::kParentPath))
        << ",\"tips\":" << PanelsJson(FindNode(PanelManager::kTipParentPath)) << "}";
    return out.str();
}

void RegisterBuiltinCommands() {
    // Each row holds the name, the usage, the help text and the handler. The help command prints
    // the usage and help as written here, so a change to a handler's arguments or ranges must be
    // repeated in its row.
    const std::vector<ConsoleCommand> commands = {
        {"help", "help", "lists the commands", Help},
        {"gold", "gold N", "sets the player's gold to N", Gold},
        {"unlock", "unlock", "unlocks every hero, skill and stage rule", Unlock},
        {"hero", "hero ID", "picks hero ID for the next run", Hero},
        {"stage", "stage ID", "picks stage ID for the next run", Stage},
        {"seed", "seed N", "seeds the battle's random generator", Seed},
        {"timescale", "timescale X", "sets the game speed (0 freezes)", TimeScale},
        {"lang", "lang N", "switches to language N (1 to 14)", Lang},
        {"text", "text ID", "shows text ID in the current language", Text},
        {"textsize", "textsize N", "draws the text at N percent (100, 125, 150) this session",
         TextSize},
        {"save", "save", "writes the save file now", Save},
        {"screens", "screens", "lists the open screens", Screens},
        {"state", "state", "the player data and open screens as JSON", State},
        {"pop", "pop TEXT", "shows a floating word", Pop},
        {"tip", "tip TEXT", "shows the top tip", Tip},
        {"msg", "msg TEXT", "opens a message box with one button", Msg},
        {"msgrow", "msgrow ID", "opens a message box with one button showing text ID", MsgRow},
        {"confirm", "confirm TEXT", "opens a message box with two buttons", Confirm},
        {"fade", "fade SECONDS", "covers the screen with the fade", Fade},
        {"busy", "busy on|off", "shows or hides the busy indicator", Busy},
    };
    for (const ConsoleCommand& command : commands)
        ConsoleCommands::Register(command);
}

}  // namespace game
