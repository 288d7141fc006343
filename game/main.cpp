/*
 * Parses the command line and runs one mode: a GL probe, help, version, history, a content update
 * or the game itself. The modes are tested in that order, so an earlier one wins when several are
 * given. A bad command line returns 2 and a failed preparation or lock returns 1; otherwise the
 * chosen mode decides the exit status.
 */
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Settings.h"
#include "engine/resources/AssetFolder.h"
#include "game/app/Application.h"
#include "game/app/CommandLine.h"
#include "game/screens/MenuSetup.h"
#include "game/setup/GameRunner.h"
#include "game/setup/GameSetup.h"
#include "game/setup/HistoryCommand.h"
#include "game/setup/WindowRenderer.h"
#include "game/tables/Language.h"
#include "game/tables/StartLanguage.h"
#include "game/update/UpdateCommand.h"
#include "game/update/UpdateNotice.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = game::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "tencards: " << parsed.error << "\n\n" << game::UsageText();
        return 2;
    }
    if (parsed.options.probeGl)
        game::ProbeGlAndExit();
    if (parsed.options.showHelp) {
        std::cout << game::UsageText();
        return 0;
    }
    if (parsed.options.showVersion) {
        std::cout << game::VersionText();
        return 0;
    }
    std::filesystem::path executable = eng::ExecutablePath();
    // The path the program was started with stands in when the platform gives none.
    if (executable.empty() && argc > 0)
        executable = argv[0];
    // A lambda, so that settings are read at the call, after PrepareRun has succeeded.
    auto playerLanguage = [] {
        auto& settings = eng::Settings::Instance();
        std::optional<int> stored;
        // HasKey tells a stored 0 apart from no stored choice, which stays empty and leaves
        // StartLanguage with the system locale.
        if (settings.HasKey(game::Language::LanguageTag))
            stored = settings.GetInt(game::Language::LanguageTag, 0);
        return game::StartLanguage(stored, game::SystemLocale());
    };
    if (parsed.options.history) {
        // The assets hold the language table the notice of a damaged history is told from.
        if (!game::PrepareRun(parsed.options, executable))
            return 1;
        return game::PrintHistory(parsed.options.json, playerLanguage(), std::cout, std::cerr);
    }
    // The data folder is set before the lock is taken, since the lock applies to that path. The
    // lock object lives until this block returns, so it covers the whole update.
    if (parsed.options.updateUrl) {
        if (parsed.options.dataDir)
            eng::AppPaths::SetPersistentDataPath(*parsed.options.dataDir);
        // An update must not write into a data folder a running game is using.
        const auto lock = eng::DataFolderLock::Acquire(eng::AppPaths::PersistentDataPath());
        if (!lock.lock) {
            std::cerr << "tencards: " << lock.detail << "\n";
            return 1;
        }
        // New tables are checked against the shipped ones, so the update needs the assets too.
        if (!game::PrepareRun(parsed.options, executable))
            return 1;
        game::UpdateCommandOptions update;
        update.caFile = parsed.options.updateCaFile.value_or("");
        const int status =
            game::RunContentUpdate(*parsed.options.updateUrl, std::cout, std::cerr, update);
        // Only status 1 adds the notice in the player's language; other results are returned as
        // they are.
        if (status == 1)
            std::cerr << game::UpdateFailureNotice(playerLanguage()) << "\n";
        return status;
    }
    game::SetUpGame();
    return game::RunGame(parsed.options, executable);
}
