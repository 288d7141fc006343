/*
 * Carries failed saves, broken files and update problems to a message box and to the front end's
 * ProblemChannel. ConnectProblemReports stores one Reports object in Current(), which owns it,
 * while the listeners hold weak references and do nothing once it is gone. A failed save is
 * recorded with failLater and the game goes on; a failed start-up ends the app through quit.
 */
#include "game/setup/ProblemReports.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/NodeTemplate.h"
#include "game/app/AppHooks.h"
#include "game/app/Application.h"
#include "game/player/GameData.h"
#include "game/tables/DataManager.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/ProblemTexts.h"

namespace game {
namespace {

struct Reports {
    ProblemChannel channel;
    std::filesystem::path assets;
    // Set by the first start-up failure; later ones are neither printed nor shown.
    bool startupFailed = false;
};

std::shared_ptr<Reports>& Current() {
    static std::shared_ptr<Reports> reports;
    return reports;
}

void TellSaveFailed(const std::shared_ptr<Reports>& reports, const SaveFailure& failure) {
    const std::string text = SaveFailedText(failure.problem);
    if (reports->channel.print)
        reports->channel.print(TerminalLine(text) + " (" + failure.detail + ")");
    // Recorded before the player answers, so a declined retry still shows in the exit status.
    if (reports->channel.failLater)
        reports->channel.failLater(1);
    // The answer is a retry; a retry that fails again asks again.
    MessageBoxUI::Instance().OpenMassageConfim(text, [](bool retry) {
        if (retry)
            GameData::Instance().Save();
    });
}

void FailStartup(const std::shared_ptr<Reports>& reports, const std::string& file) {
    if (reports->startupFailed)
        return;
    reports->startupFailed = true;
    const std::string text = FileBrokenText(file, true);
    if (reports->channel.print)
        reports->channel.print(TerminalLine(text));
    // The message box cannot announce that its own template is broken. The missing-template
    // listener also passes names through ShippedFileName, so the two sides compare equal.
    const bool boxCannotShow = file == ShippedFileName("MessageBoxUI_uipkg");
    if (reports->channel.headless || boxCannotShow) {
        if (reports->channel.quit)
            reports->channel.quit(1);
        return;
    }
    PanelManager::Instance().ForceCLosePanel("LoadingUI");
    // The box may be answered after the session is disconnected; a weak reference keeps it from
    // holding the channel alive or calling quit then.
    std::weak_ptr<Reports> weak = reports;
    MessageBoxUI::Instance().OpenMassageTip(text, [weak] {
        if (auto live = weak.lock(); live && live->channel.quit)
            live->channel.quit(1);
    });
}

// Returns the file to blame, or nothing when the scene reads and parses. A scene "Main" is
// reported as "Scenes/Main.node".
std::optional<std::string> SceneProblem(const std::filesystem::path& assets,
                                        const std::string& sceneName) {
    std::string source;
    const auto text = ReadSceneText(assets, sceneName, source);
    const std::string file = "Scenes/" + sceneName + ".node";
    if (!text)
        return file;
    try {
        // Parsed only to see whether it throws; the result is dropped. The parser's message goes
        // to the log, the caller gets just the file name.
        eng::ParseNodeTemplates(*text, file);
    } catch (const eng::TemplateError& e) {
        eng::Log::Error(e.what());
        return file;
    }
    return std::nullopt;
}

}  // namespace

std::string TerminalLine(const std::string& boxText) {
    std::string line = "tencards: ";
    // "Not saved.\nTry again?" becomes "tencards: Not saved. Try again?". No line end is added;
    // that is left to `print`.
    for (char c : boxText)
        line += c == '\n' ? ' ' : c;
    return line;
}

void ConnectProblemReports(ProblemChannel channel, const std::filesystem::path& assets) {
    auto reports = std::make_shared<Reports>();
    reports->channel = std::move(channel);
    reports->assets = assets;
    // Connecting again replaces the old Reports, which turns the weak references of earlier
    // listeners dead.
    Current() = reports;
    std::weak_ptr<Reports> weak = reports;

    GameData::SetSaveFailureListener([weak](const SaveFailure& failure) {
        if (auto live = weak.lock())
            TellSaveFailed(live, failure);
    });
    PanelManager::SetMissingTemplateListener([weak](const std::string& templateName) {
        if (auto live = weak.lock())
            FailStartup(live, ShippedFileName(templateName));
    });
    AppHooks& hooks = AppHooks::Current();
    hooks.saveUnsavedProgress = [] {
        GameData& player = GameData::Instance();
        // Progress is saved only when the player data is ready and something has changed since it
        // was kept.
        if (player.IsReady() && player.HasUnsavedProgress())
            player.Save();
    };
    hooks.checkScene = [weak](const std::string& sceneName) -> std::optional<std::string> {
        auto live = weak.lock();
        return live ? SceneProblem(live->assets, sceneName) : std::nullopt;
    };
    hooks.startupProblem = []() -> std::optional<std::string> {
        const auto& failures = DataManager::Instance().LoadFailures();
        if (failures.empty())
            return std::nullopt;
        // Only the first failure is named, as one is enough to stop the start-up. A failure
        // without a name is reported as "ResTxt".
        return failures.front().name.empty() ? std::string("ResTxt")
                                             : ShippedFileName(failures.front().name);
    };
    hooks.failStartup = [weak](const std::string& file) {
        if (auto live = weak.lock())
            FailStartup(live, file);
    };
}

void ReportUpdateProblem(const std::string& text) {
    const std::shared_ptr<Reports> reports = Current();
    // Without a connected session there is no channel to tell, so the report is dropped.
    if (!reports)
        return;
    if (reports->channel.print)
        reports->channel.print(TerminalLine(text));
    if (reports->channel.failLater)
        reports->channel.failLater(1);
}

void DisconnectProblemReports() {
    GameData::SetSaveFailureListener(nullptr);
    PanelManager::SetMissingTemplateListener(nullptr);
    AppHooks& hooks = AppHooks::Current();
    // This hook and startupProblem hold no weak reference, so resetting Current() would not
    // silence them; they have to be cleared here.
    hooks.saveUnsavedProgress = nullptr;
    hooks.checkScene = nullptr;
    hooks.startupProblem = nullptr;
    hooks.failStartup = nullptr;
    Current().reset();
}

}  // namespace game
