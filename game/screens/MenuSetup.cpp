/*
 * Connects the menu screens to the rest of the program. RegisterMenus is the entry point: it
 * registers the screens with UILogicManager, fills the hooks through which the application, battle
 * and platform code reach them, and adds the console commands. The hooks fetch a screen's instance
 * only when they are called, so registering opens nothing. The commands return their text through
 * Answer and report misuse by throwing UsageError.
 */
#include "game/screens/MenuSetup.h"

#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/app/AppHooks.h"
#include "game/battle/BattleConsole.h"
#include "game/battle/BattleHooks.h"
#include "game/console/BuiltinCommands.h"
#include "game/console/ConsoleCommands.h"
#include "game/platform/AdSDK.h"
#include "game/platform/AdVideoUI.h"
#include "game/platform/AnalyticsSDK.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/SecondAdSDK.h"
#include "game/platform/VantorixInterface.h"
#include "game/player/DailyRun.h"
#include "game/player/GameData.h"
#include "game/screens/AccessUI.h"
#include "game/screens/ChengjiuUI.h"
#include "game/screens/GameSetUI.h"
#include "game/screens/GoldMovieUI.h"
#include "game/screens/GushiUI.h"
#include "game/screens/HeroInfoUI.h"
#include "game/screens/LoginUI.h"
#include "game/screens/MainUI.h"
#include "game/screens/RecordsUI.h"
#include "game/screens/SeedUI.h"
#include "game/screens/SkillInfoUI.h"
#include "game/screens/StageUI.h"
#include "game/screens/TeachUI.h"
#include "game/tables/Language.h"
#include "game/tables/StartLanguage.h"
#include "game/ui/AccessSettings.h"
#include "game/ui/UILogicManager.h"

namespace game {
namespace {

// Run by the openStartMenu hook just before the start menu opens. The first two calls drop their
// result, so they are made only for what fetching the instance does.
void StartPlatformServices() {
    VantorixInterface::GetInstance();
    AdSDK::Instance();
    AnalyticsSDK::Instance().Start();
    SecondAdSDK::Instance().Register();
}

// Writes a console answer into the label of the root node "ConsoleAnswer", where a script can
// check it with expect-text.
std::string Answer(const std::string& text) {
    // Without a world the text is only returned. Otherwise the node and its label are made at the
    // first answer and reused, so the label holds just the latest answer.
    if (eng::World* world = eng::World::Current()) {
        eng::Node* node = world->FindActive("ConsoleAnswer");
        if (!node)
            node = world->CreateRoot("ConsoleAnswer");
        auto* label = node->GetComponent<eng::Label>();
        if (!label)
            label = node->AddComponent<eng::Label>();
        label->SetText(text);
    }
    return text;
}

// The board's cards, kept under a name by board-keep for board-same to compare with.
std::map<std::string, std::string>& KeptBoards() {
    // Built at first use and kept until the process ends, so a board kept in one run can be
    // compared with the board of a later run.
    static std::map<std::string, std::string> boards;
    return boards;
}

// Cuts the battle description from its "cards" key to the end. Fields ahead of that key therefore
// do not affect a comparison, while anything that follows it does. A description without the key
// is reported as no run being on.
std::string BoardCards() {
    const std::string battle = DescribeBattle();
    const std::size_t at = battle.find("\"cards\":");
    if (at == std::string::npos)
        throw UsageError("no run is on");
    return battle.substr(at);
}

void RegisterCommands() {
    ConsoleCommands::Register(
        {"today", "today YYYY-MM-DD|clock", "plays as if today were that day (UTC), or the clock's",
         [](const std::vector<std::string>& args) {
             if (args.size() != 1)
                 throw UsageError("a day such as 2026-12-26, or clock");
             if (args[0] == "clock") {
                 // Day 0 stands for no chosen day and gives the date back to the clock.
                 DailyRun::SetToday(0);
             } else {
                 const std::optional<std::int32_t> day = DailyRun::ParseDay(args[0]);
                 // Tested before SetToday, so a mistyped day leaves the current one in force.
                 if (!day)
                     throw UsageError("\"" + args[0] + "\" is not a day such as 2026-12-26");
                 DailyRun::SetToday(*day);
             }
             // Reads the day back instead of repeating the argument, so the answer shows the day
             // and seed in force after "clock" too.
             return Answer("today: " + DailyRun::DayText(DailyRun::Today()) + ", daily seed " +
                           std::to_string(DailyRun::SeedOf(DailyRun::Today())));
         }});
    ConsoleCommands::Register({"daily-forget", "daily-forget",
                               "forgets the daily run's tries, so today's try is free again",
                               [](const std::vector<std::string>& args) {
                                   if (!args.empty())
                                       throw UsageError("daily-forget");
                                   std::error_code ec;
                                   // With an error code, remove does not throw, and a file that
                                   // does not exist is no error. Forgetting twice in a row
                                   // therefore succeeds, and only a real failure to delete is
                                   // reported.
                                   std::filesystem::remove(DailyRun::Path(), ec);
                                   if (ec)
                                       throw UsageError("cannot remove the record: " +
                                                        ec.message());
                                   return Answer("the daily run's tries are forgotten");
                               }});
    ConsoleCommands::Register({"board-keep", "board-keep NAME",
                               "keeps the cards on the board under NAME for board-same",
                               [](const std::vector<std::string>& args) {
                                   if (args.size() != 1)
                                       throw UsageError("one name");
                                   // The right side is evaluated first, so when no run is on the
                                   // throw leaves no empty entry under the name. A name used
                                   // before gets the new board.
                                   KeptBoards()[args[0]] = BoardCards();
                                   return Answer("board " + args[0] + " kept");
                               }});
    ConsoleCommands::Register({"board-same", "board-same NAME",
                               "tells whether the cards on the board are those kept under NAME",
                               [](const std::vector<std::string>& args) {
                                   if (args.size() != 1)
                                       throw UsageError("one name");
                                   // Looked up with find, because the index operator would add an
                                   // empty board under an unknown name.
                                   auto kept = KeptBoards().find(args[0]);
                                   if (kept == KeptBoards().end())
                                       throw UsageError("no board is kept as " + args[0]);
                                   // The texts have to match exactly. A different board is an
                                   // ordinary answer and not an error, so a script has to check
                                   // the wording.
                                   return Answer(kept->second == BoardCards()
                                                     ? "the same board as " + args[0]
                                                     : "not the board " + args[0]);
                               }});
    ConsoleCommands::Register(
        {"savefile", "savefile", "tells whether the player's save file exists",
         [](const std::vector<std::string>&) {
             return Answer(std::string("save file: ") +
                           (GameData::Instance().BHaveSave() ? "present" : "absent"));
         }});
    ConsoleCommands::Register(
        {"chengjiu", "chengjiu I N", "sets achievement counter I (0 to 8) to N",
         [](const std::vector<std::string>& args) {
             if (args.size() != 2)
                 throw UsageError("a counter and a value");
             // The upper bound follows kChengjiuCount and keeps the index inside the counters. The
             // help text spells out 0 to 8, so it has to change along with the count.
             const int index =
                 ConsoleCommands::ParseInt(args[0], 0, static_cast<int>(kChengjiuCount) - 1);
             const int value = ConsoleCommands::ParseInt(args[1], 0, 1000000000);
             // Changes the counter in memory only; the command itself saves nothing.
             GameData::Instance().Chengjiu[static_cast<std::size_t>(index)] = value;
             return Answer("achievement " + args[0] + ": " + args[1]);
         }});
    ConsoleCommands::Register(
        {"teach", "teach 0|1", "marks the tutorial as not taken (0) or taken (1)",
         [](const std::vector<std::string>& args) {
             if (args.size() != 1)
                 throw UsageError("0 or 1");
             // Like the counters above, this is set in memory and not saved here.
             GameData::Instance().TeachID = ConsoleCommands::ParseInt(args[0], 0, 1);
             return Answer("tutorial: " + args[0]);
         }});
    ConsoleCommands::Register(
        {"video", "video TYPE", "asks for a reward video (1 revive, 2 gold, 3 hero)",
         [](const std::vector<std::string>& args) {
             if (args.size() != 1)
                 throw UsageError("one video type");
             const int type = ConsoleCommands::ParseInt(args[0], 1, 3);
             // Asked before ShowMovie, since showing a video may change whether one is ready. The
             // request is made either way, and the answer only tells the state beforehand.
             const bool ready = AdSDK::Instance().IsReady();
             VantorixInterface::GetInstance().ShowMovie(type);
             return Answer("video " + args[0] + ": " + (ready ? "shown" : "not ready"));
         }});
}

}  // namespace

namespace {
// Empty means no choice was made for this session, which a plain number could not tell apart from
// language 0.
std::optional<int> sessionLanguage;
}  // namespace

// Has to be called before the initLocalisation hook runs, because the value is read there and a
// later change does not touch Language::Type.
void SetSessionLanguage(std::optional<int> language) {
    sessionLanguage = language;
}

// Has to run before the application calls its hooks or a menu panel is created, since both depend
// on what is registered here.
void RegisterMenus() {
    UILogicManager::Register<LoginUI>(EUILogicType::LoginUI);
    UILogicManager::Register<MainUI>(EUILogicType::MainUI);
    UILogicManager::Register<StageUI>(EUILogicType::StageUI);
    UILogicManager::Register<GameSetUI>(EUILogicType::GameSetUI);
    UILogicManager::Register<HeroInfoUI>(EUILogicType::HeroInfoUI);
    UILogicManager::Register<SkillInfoUI>(EUILogicType::SkillInfoUI);
    UILogicManager::Register<ChengjiuUI>(EUILogicType::ChengjiuUI);
    UILogicManager::Register<GoldMovieUI>(EUILogicType::GoldMovieUI);
    UILogicManager::Register<TeachUI>(EUILogicType::TeachUI);
    UILogicManager::Register<GushiUI>(EUILogicType::GushiUI);
    UILogicManager::Register<RecordsUI>(EUILogicType::RecordsUI);
    UILogicManager::Register<SeedUI>(EUILogicType::SeedUI);
    // These two screens are registered by name instead of by EUILogicType, with a function that
    // hands out the instance on request.
    UILogicManager::Register(AccessUI::kName,
                             []() -> UILogicBase& { return AccessUI::Instance(); });
    UILogicManager::Register(AdVideoUI::kName,
                             []() -> UILogicBase& { return AdVideoUI::Instance(); });

    AppHooks& hooks = AppHooks::Current();
    hooks.initLocalisation = [] {
        Language::Init();
        auto& settings = eng::Settings::Instance();
        std::optional<int> stored;
        // Asking for the key first keeps a stored 0 apart from nothing stored, which StartLanguage
        // receives as an empty optional next to the system's locale.
        if (settings.HasKey(Language::LanguageTag))
            stored = settings.GetInt(Language::LanguageTag, 0);
        // With a session language of 1 and a stored 0, the result is 1. Without a session
        // language, StartLanguage decides. Nothing is written to the settings, so the stored
        // choice survives the session.
        Language::Type = sessionLanguage.value_or(StartLanguage(stored, SystemLocale()));
        AccessSettings::Apply();
    };
    hooks.openStartMenu = [] {
        StartPlatformServices();
        LoginUI::Instance().Open();
    };

    BattleHooks::openTeach = [] { TeachUI::Instance().Open(); };
    BattleHooks::startTeach = [](eng::Node* heroCard) { TeachUI::Instance().StartTeach(heroCard); };
    ConsoleEnvironment::Current().rebuildMenus = [] { return GameSetUI::RebuildMenus(); };

    PlatformHooks& rewards = PlatformHooks::Current();
    // The gold and hero rewards go to the screens that offer those videos. The revive reward is
    // not set here.
    rewards.onGoldReward = [] { GoldMovieUI::Instance().AdAward(); };
    rewards.onHeroReward = [] { HeroInfoUI::Instance().AdReward(); };

    RegisterCommands();
}

}  // namespace game
