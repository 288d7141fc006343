#include "game/setup/GameRunner.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>

#include "engine/backends/headless/HeadlessApp.h"
#include "engine/backends/loop/FrameLoop.h"
#include "engine/backends/loop/PageQuery.h"
#include "engine/backends/sdl/ErrorDialog.h"
#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/GlProbe.h"
#include "engine/backends/sdl/Png.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/core/AppPaths.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/ImageCompare.h"
#include "engine/media/Renderer.h"
#include "engine/net/HttpLimits.h"
#include "engine/resources/AssetFolder.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRoot.h"
#include "game/app/AppHooks.h"
#include "game/app/Application.h"
#include "game/battle/BattleAccess.h"
#include "game/bot/Autoplay.h"
#include "game/console/BuiltinCommands.h"
#include "game/console/ConsoleCommands.h"
#include "game/console/GMUI.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/SessionTape.h"
#include "game/resources/AssetManager.h"
#include "game/resources/FilePath.h"
#include "game/screens/MenuSetup.h"
#include "game/script/ScriptRunner.h"
#include "game/setup/EscapeKey.h"
#include "game/setup/PlayerInput.h"
#include "game/setup/ProblemReports.h"
#include "game/setup/StartupUpdate.h"
#include "game/setup/WindowRenderer.h"
#include "game/setup/WindowSettings.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/tables/LanguageList.h"
#include "game/tables/StartLanguage.h"
#include "game/ui/AccessSettings.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/ProblemTexts.h"

namespace game {
namespace {

constexpr float kDefaultFrameSeconds = 1.0f / 30.0f;
// "Progress could not be saved in this browser".
constexpr std::int32_t kStorageFailedText = 1220;

// A golden picture may differ by this much per channel, on at most this share of its pixels
// (font rasterising and blending rounding).
constexpr int kGoldenChannelTolerance = 8;
constexpr double kGoldenPixelShare = 0.0005;

// The walk over every screen that --check-layout makes, in the asset folder.
constexpr const char* kLayoutTour = "Checks/layout.script";

// The text sizes the layout tour walks: the one asked for, else every size.
std::vector<int> TourTextSizes(const LaunchOptions& options) {
    if (options.textSize)
        return {*options.textSize};
    return {std::begin(AccessSettings::kTextSizes), std::end(AccessSettings::kTextSizes)};
}

// "100%, 125% and 150%".
std::string SizesText(const std::vector<int>& sizes) {
    std::string text;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0)
            text += i + 1 == sizes.size() ? " and " : ", ";
        text += std::to_string(sizes[i]) + "%";
    }
    return text;
}

// The layout tour once per text size and language, each pass starting in that language.
std::optional<ScriptRunner> LayoutTourScript(const std::filesystem::path& assets,
                                             const std::vector<int>& textSizes,
                                             std::string& error) {
    const std::filesystem::path file = assets / kLayoutTour;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the layout tour " + file.string();
        return std::nullopt;
    }
    const std::string body(std::istreambuf_iterator<char>(in), {});
    std::ostringstream script;
    script << "wait 2\n";
    for (int size : textSizes) {
        script << "gm textsize " << size << "\n";
        for (const LanguageInfo& language : kLanguages)
            script << "gm lang " << language.number << "\nwait 1\n" << body << "\n";
    }
    return ScriptRunner::Parse(script.str(), file.string(), error);
}

// A player's release build keeps the developer console shut unless --gm asks for it.
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

constexpr std::int32_t kNoDisplayText = 1180;

// The no-display failure in the player's language; the window that would have loaded the
// language table never opened, so the table is read straight from the asset folder. Falls
// back to `details` when the table cannot be read.
std::string NoDisplayText(const std::filesystem::path& assets, const std::string& details) {
    std::string bytes;
    const auto file = assets / "ResTxt" / (std::string(DataManager::TXT_NAME_ARRAY[1]) + ".bytes");
    if (!eng::ReadWholeFile(file.string(), bytes))
        return details;
    const std::span<const std::uint8_t> table(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size());
    if (!DataManager::Instance().ParseTable(ETXT_NAME::LanguageConfig, table))
        return details;
    if (AppHooks::Current().initLocalisation)
        AppHooks::Current().initLocalisation();
    const std::string text = Language::GetLanguage(kNoDisplayText);
    return text.empty() ? details : text;
}

// One run of the game: the world, its input and drawing, the console and the script, over
// whichever front end was opened.
class GameSession final : public ScriptHost {
  public:
    GameSession(const LaunchOptions& options, eng::World& world)
        : options_(options), world_(world), router_(world), input_(world, router_) {
        router_.AddKeyHandler(eng::InputRouter::KeyHandler(this, &GameSession::OnKey));
        router_.AddTextHandler(eng::InputRouter::TextHandler(this, &GameSession::OnText));
        consolePending_ = options.openConsole;
        // A script is a developer's run, and scripts drive the console by its key.
        consoleAllowed_ = options.openConsole || options.scriptFile || kDebugBuild;
        eng::SetPageQueryHandler([this](const std::string& line) { return AnswerPage(line); });
    }

    ~GameSession() override {
        eng::SetPageQueryHandler(nullptr);
        ForgetFonts();
    }

    // Before the front end (and its fonts) goes.
    void ForgetFonts() {
        ConsoleEnvironment::Current().languageChanged = nullptr;
        eng::UIText::SetMeasurer(nullptr);
        fonts_ = nullptr;
    }

    void UseFonts(eng::Fonts* fonts) {
        fonts_ = fonts;
        if (!fonts)
            return;
        fonts->SetLanguage(Language::Type);
        eng::UIText::SetMeasurer(
            std::shared_ptr<eng::TextMeasurer>(fonts, [](eng::TextMeasurer*) {}));
        ConsoleEnvironment::Current().languageChanged = [this](int language) {
            fonts_->SetLanguage(language);
            eng::UIText::InvalidateLayouts();
        };
    }

    void SetScript(std::optional<ScriptRunner> script) { script_ = std::move(script); }
    void SetRecorder(std::unique_ptr<SessionRecorder> recorder) { recorder_ = std::move(recorder); }
    void SetReplayer(std::unique_ptr<SessionReplayer> replayer) { replayer_ = std::move(replayer); }
    SessionRecorder* Recorder() const { return recorder_.get(); }
    SessionReplayer* Replayer() const { return replayer_.get(); }
    long Steps() const { return steps_; }
    void SetBot(std::unique_ptr<AutoPlayer> bot) { bot_ = std::move(bot); }
    AutoPlayer* Bot() const { return bot_.get(); }
    void UseHeadless(eng::HeadlessApp* app) { headless_ = app; }
    void UseWindow(eng::SdlApp* app) { window_ = app; }

    eng::FrontEndHooks Hooks() {
        eng::FrontEndHooks hooks;
        hooks.world = &world_;
        hooks.needsRedraw = [this] { return frame_.Update(world_) || input_.FocusChanged(); };
        hooks.buildDrawList = [this](eng::DrawList& out) {
            frame_.Update(world_);
            out.clearColor = frame_.List().clearColor;
            out.commands = frame_.List().commands;
            out.upcoming = frame_.List().upcoming;
            input_.AppendFocus(out);
        };
        hooks.onPointer = [this](const eng::PointerEvent& e) {
            if (recorder_)
                recorder_->Pointer(steps_ + 1, e, false);
            input_.HandlePointer(e);
            router_.HandlePointer(e);
        };
        hooks.onWheel = [this](const eng::WheelEvent& e) {
            if (recorder_)
                recorder_->Wheel(steps_ + 1, e);
            input_.HandleWheel(e);
        };
        hooks.onSecondaryClick = [this](const eng::PointerEvent& e) {
            if (recorder_)
                recorder_->Pointer(steps_ + 1, e, true);
            input_.HandleSecondaryClick(e);
        };
        hooks.onKey = [this](const eng::KeyEvent& e) {
            if (recorder_)
                recorder_->Key(steps_ + 1, e);
            router_.HandleKey(e);
        };
        hooks.onText = [this](const eng::TextInputEvent& e) {
            if (recorder_)
                recorder_->Text(steps_ + 1, e);
            router_.HandleText(e);
        };
        hooks.afterStep = [this] { AfterStep(); };
        hooks.stepAgain = [](int steps) { return battle_access::StepAgain(steps); };
        return hooks;
    }

    int ExitCode() const { return exitCode_; }
    int ScriptFaults() const { return script_ ? script_->Faults() : 0; }
    // Counts toward the exit status without ending the app.
    void FailLater(int code) { exitCode_ = std::max(exitCode_, code); }
    // A script the run ended before it finished (a frame limit, not a quit the game asked
    // for); its unrun line is reported.
    void ReportUnfinishedScript(std::ostream& err) {
        if (script_ && !script_->Finished() && !world_.QuitRequested()) {
            err << "tencards: " << script_->UnfinishedReport() << "\n";
            FailLater(1);
        }
    }

    // --- ScriptHost
    eng::Node* Tap(float designX, float designY) override {
        if (recorder_)
            recorder_->Tap(steps_, designX, designY);
        return router_.Tap(designX, designY);
    }
    bool Press(eng::Node* node, double seconds) override {
        if (recorder_ && node)
            recorder_->Press(steps_, *node, seconds);
        return router_.Press(node, seconds);
    }
    std::string Console(const std::string& line) override {
        if (recorder_)
            recorder_->Console(steps_, line);
        return ScriptHost::Console(line);
    }
    void Key(const std::string& name) override {
        if (recorder_)
            recorder_->KeyTap(steps_, name);
        router_.HandleKey(eng::KeyEvent{name, true});
        router_.HandleKey(eng::KeyEvent{name, false});
    }
    bool Screenshot(const std::filesystem::path& file, std::string& error) override {
        bool written = false;
        if (headless_)
            written = headless_->SaveScreenshot(file);
        else if (window_)
            written = window_->GetRenderer().SavePng(file);
        if (!written)
            error = "could not write the screenshot " + file.string() + " (see the log)";
        return written;
    }
    void Quit(int code) override {
        exitCode_ = std::max(exitCode_, code);
        world_.RequestQuit();
    }
    bool MatchGolden(const std::string& name, std::string& message) override {
        if (!headless_ || !options_.goldenDir) {
            message = "golden pictures need --headless and --golden-dir";
            return false;
        }
        headless_->DrawNow();
        const eng::Image frame = headless_->GetRenderer().ReadPixels();
        const std::filesystem::path golden =
            std::filesystem::path(*options_.goldenDir) / (name + ".png");
        if (options_.updateGolden) {
            if (eng::WritePng(frame, golden))
                return true;
            message = "could not write " + golden.string();
            return false;
        }
        const std::filesystem::path fresh = std::filesystem::absolute(name + ".png");
        eng::Image expected;
        try {
            expected = eng::ReadPng(golden);
        } catch (const eng::ImageDecodeError& e) {
            eng::WritePng(frame, fresh);
            message = std::string(e.what()) + "; the new picture is " + fresh.string();
            return false;
        }
        const eng::ImageDifference diff =
            eng::CompareImages(expected, frame, kGoldenChannelTolerance);
        const auto allowed = static_cast<long>(kGoldenPixelShare * frame.Width() * frame.Height());
        if (diff.sameSize && diff.differingPixels <= allowed)
            return true;
        eng::WritePng(frame, fresh);
        const std::filesystem::path diffFile = std::filesystem::absolute(name + "-diff.png");
        if (diff.sameSize) {
            eng::WritePng(diff.picture, diffFile);
            message = name + ": " + std::to_string(diff.differingPixels) + " pixels differ from " +
                      golden.string() + " (largest by " +
                      std::to_string(diff.largestChannelDifference) + "); the new picture is " +
                      fresh.string() + ", the difference " + diffFile.string();
        } else {
            message = name + ": the picture is " + std::to_string(frame.Width()) + "x" +
                      std::to_string(frame.Height()) + ", " + golden.string() + " is " +
                      std::to_string(expected.Width()) + "x" + std::to_string(expected.Height()) +
                      "; the new picture is " + fresh.string();
        }
        return false;
    }

  private:
    // "gm COMMAND": the console's answer; "text NODE": an active label's text and "where
    // NODE": the centre of an active node in screen pixels ("x y"), both "none" for a node
    // not on screen; "notice storage": the page could not keep the data folder, which the
    // player is told.
    std::string AnswerPage(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "gm")
            return ConsoleCommands::Execute(line.substr(line.find("gm") + 2));
        if (verb == "notice") {
            std::string what;
            words >> what;
            if (what != "storage")
                return "error: unknown notice \"" + what + "\"";
            // Until the texts are loaded the page asks again.
            const std::string text = Language::GetLanguage(kStorageFailedText);
            if (text.empty())
                return "error: not ready";
            eng::Log::Error("The data folder could not be kept in the browser's storage");
            PopWordUI::Instance().ShowTopTip(text);
            return "shown";
        }
        if (verb == "text") {
            std::string name;
            words >> name;
            const eng::Node* node = world_.FindActive(name);
            const auto* label = node ? node->GetComponent<eng::Label>() : nullptr;
            return label ? label->Text() : "none";
        }
        if (verb == "where") {
            std::string name;
            words >> name;
            const eng::Node* node = world_.FindActive(name);
            if (!node)
                return "none";
            const eng::Vec3 at = eng::UIRoot::NodeToScreen(*node).TransformPoint(eng::Vec3::Zero());
            return std::to_string(static_cast<int>(at.x)) + " " +
                   std::to_string(static_cast<int>(at.y));
        }
        return "error: unknown question \"" + verb + "\"";
    }

    void AfterStep() {
        ++steps_;
        // A window has its size by the first step.
        if (recorder_ && steps_ == 1)
            recorder_->SetScreen(eng::Screen::Width(), eng::Screen::Height());
        router_.Tick();
        if (consolePending_ && world_.FindActive("UIRoot_uipkg/Camera/UITips")) {
            consolePending_ = false;
            GMUI::Instance().Open();
        }
        if (replayer_)
            replayer_->ActAfterStep(steps_, world_, *this);
        if (script_ && !script_->Finished())
            script_->Tick(world_, *this, options_.checkLayout ? quiet_ : std::cout, std::cerr);
        // Interrupted: the game quits as a closed window does (it saves); the bot reports the
        // runs played so far and its throwaway folder goes.
        if (const int signal = StopSignals::Caught(); signal && !world_.QuitRequested()) {
            Quit(128 + signal);
            return;
        }
        if (bot_ && !bot_->Finished()) {
            bot_->Tick(eng::Time::UnscaledDeltaTime());
            if (bot_->Finished())
                Quit(bot_->ExitCode());
        }
        if (recorder_)
            recorder_->FrameDone(steps_, world_);
        if (replayer_)
            ReplayAfterStep();
    }

    // Checks this frame and hands the next frame's front-end input over as the front end
    // would; a session that was quit (a closed window) is quit at the same frame.
    void ReplayAfterStep() {
        replayer_->CheckFrame(steps_, world_);
        const Recording& source = replayer_->Source();
        if (steps_ == source.endFrame && source.endedByQuit && !world_.QuitRequested())
            world_.RequestQuit();
        if (!replayHooks_)
            replayHooks_ = std::make_unique<eng::FrontEndHooks>(Hooks());
        replayer_->DeliverBeforeStep(steps_ + 1, *replayHooks_);
    }

  public:
    // The recording's first inputs, before the first step.
    void ReplayBeforeFirstStep() {
        if (!replayer_)
            return;
        replayHooks_ = std::make_unique<eng::FrontEndHooks>(Hooks());
        replayer_->DeliverBeforeStep(1, *replayHooks_);
    }

  private:
    void OnKey(const eng::KeyEvent& key) {
        if (GMUI::Instance().HandleKey(key) || !key.down)
            return;
        if (key.key == "`") {
            if (consoleAllowed_)
                GMUI::Instance().Toggle();
        } else if (key.key == "Escape") {
            HandleEscape(world_);
        } else if (key.key == "F11" && window_) {
            window_->SetFullscreen(!window_->Fullscreen());
        } else {
            input_.HandleKey(key);
        }
    }

    void OnText(const eng::TextInputEvent& text) { GMUI::Instance().HandleText(text); }

    const LaunchOptions& options_;
    eng::World& world_;
    eng::InputRouter router_;
    PlayerInput input_;
    eng::UIFrame frame_;
    std::optional<ScriptRunner> script_;
    // The layout check prints only its faults, not the answers of its console lines.
    std::ostream quiet_{nullptr};
    std::unique_ptr<AutoPlayer> bot_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<SessionReplayer> replayer_;
    std::unique_ptr<eng::FrontEndHooks> replayHooks_;
    // Frame steps made so far.
    long steps_ = 0;
    eng::Fonts* fonts_ = nullptr;
    eng::HeadlessApp* headless_ = nullptr;
    eng::SdlApp* window_ = nullptr;
    bool consolePending_ = false;
    bool consoleAllowed_ = false;
    int exitCode_ = 0;
};

// Before start-up the texts are not loaded: the shipped language table and the system's
// language are enough to tell a refusal in the player's words (the settings stay unread, since
// another copy may be writing them). English when the table cannot be read.
void UseShippedTextsForARefusal(const LaunchOptions& options,
                                const std::filesystem::path& executablePath) {
    std::optional<std::filesystem::path> assets;
    if (options.assetsDir)
        assets = *options.assetsDir;
    else
        assets = eng::FindAssetFolder(executablePath);
    if (!assets)
        return;
    std::string bytes;
    if (!eng::ReadWholeFile((*assets / "ResTxt" / "LanguageConfig_txtpkg.bytes").string(), bytes))
        return;
    const eng::LogCapture quiet;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (DataManager::Instance().ParseTable(ETXT_NAME::LanguageConfig, {data, bytes.size()}))
        Language::Type = options.language.value_or(StartLanguage(std::nullopt, SystemLocale()));
}

// The data folder for this run, checked and locked for the whole session; nothing (after
// telling why on `err`) when it cannot be used.
std::unique_ptr<eng::DataFolderLock> TakeDataFolder(const LaunchOptions& options,
                                                    const std::filesystem::path& executablePath,
                                                    std::ostream& err) {
    if (options.dataDir)
        eng::AppPaths::SetPersistentDataPath(*options.dataDir);
    const std::string folder = eng::AppPaths::PersistentDataPath();
    eng::DataFolderLock::Attempt attempt = eng::DataFolderLock::Acquire(folder);
    if (attempt.lock) {
        // Writes cut off by a kill leave temporary files; no other copy writes here now. The
        // folder itself may be shared with other programs, so only its top and the game's own
        // subfolder are searched.
        eng::RemoveStaleTemporaryFilesIn(folder, 0);
        eng::RemoveStaleTemporaryFilesIn(FilePath::GetDataFilePath("", false));
        return std::move(attempt.lock);
    }
    UseShippedTextsForARefusal(options, executablePath);
    namespace id = ProblemTextIds;
    using Problem = eng::DataFolderLock::Problem;
    std::string text;
    switch (attempt.problem) {
        case Problem::InUse:
            text = ProblemText(id::folderInUse);
            break;
        case Problem::NotAFolder:
            text = ProblemText(id::folderUnusable) + " " + ProblemText(id::folderIsFile);
            break;
        case Problem::CannotCreate:
            text = ProblemText(id::folderUnusable) + " " + ProblemText(id::folderCannotMake);
            break;
        case Problem::NotWritable:
        case Problem::None:
            text = ProblemText(id::folderUnusable) + " " + ProblemText(id::folderReadOnly);
            break;
    }
    err << TerminalLine(text) << " (" << attempt.detail << ")\n";
    // Started from a desktop, nobody reads the terminal.
    if (!options.headless)
        eng::ShowErrorDialog("Ten Cards Deep", text);
    return nullptr;
}

// "Ten Cards Deep 0.1.0".
std::string GameVersion() {
    std::string text = VersionText();
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::uint32_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(now.count() & 0x7fffffff);
}

// A replay runs headless at the recording's step, seed, language and screen, to its end frame.
void ApplyRecordingToOptions(const Recording& replay, LaunchOptions& options) {
    options.headless = true;
    options.fixedDeltaTime = replay.frameSeconds;
    options.seed = replay.seed;
    options.language = replay.language;
    options.maxFrames = std::max(1L, replay.endFrame);
}

Recording RecordingStart(const LaunchOptions& options) {
    Recording start;
    start.gameVersion = GameVersion();
    start.seed = static_cast<std::uint32_t>(*options.seed);
    start.frameSeconds = *options.fixedDeltaTime;
    // Until the first step shows the window's size.
    start.screenWidth = eng::Screen::Width();
    start.screenHeight = eng::Screen::Height();
    start.language = options.language;
    start.startSettings = CurrentSettingsBytes();
    start.startSave = CurrentSaveBytes();
    return start;
}

// Writes the recording, or compares the replay's end (and rewrites the recording with
// --update-golden); the exit status this adds.
int FinishRecordedSession(GameSession& session, const eng::World& world,
                          const LaunchOptions& options) {
    const bool quit = world.QuitRequested();
    std::string error;
    if (SessionRecorder* recorder = session.Recorder()) {
        const Recording done = recorder->Finish(session.Steps(), quit, world, CurrentSaveBytes());
        if (!SaveRecording(done, *options.recordFile, error)) {
            std::cerr << "tencards: " << error << "\n";
            return 1;
        }
        return 0;
    }
    SessionReplayer* replayer = session.Replayer();
    if (!replayer)
        return 0;
    Recording replayed;
    replayer->Finish(session.Steps(), quit, world, CurrentSaveBytes(), replayed);
    if (options.updateGolden) {
        replayed.gameVersion = GameVersion();
        if (!SaveRecording(replayed, *options.replayFile, error)) {
            std::cerr << "tencards: " << error << "\n";
            return 1;
        }
        std::cout << "rewrote " << *options.replayFile << "\n";
        return 0;
    }
    if (!replayer->FirstDifference().empty()) {
        std::cerr << "tencards: the replay of " << *options.replayFile
                  << " differs from the recording at " << replayer->FirstDifference() << "\n";
        return 1;
    }
    std::cout << "replay matches " << *options.replayFile << " (" << session.Steps()
              << " frames)\n";
    return 0;
}

// The server the start-up checks for a content update, with the certificates it is trusted by.
void UseStartupUpdate(const LaunchOptions& options) {
    if (options.updateCaFile) {
        eng::HttpLimits limits = eng::HttpLimits::Defaults();
        limits.caFile = *options.updateCaFile;
        eng::HttpLimits::SetDefaults(limits);
    }
    SetStartupUpdateServer(options.updateCheckUrl);
}

}  // namespace

namespace {
// Everything one run of the game owns. It lives on the heap because a browser calls its
// frames after RunGame has returned.
class GameRun {
  public:
    explicit GameRun(const LaunchOptions& options) : options_(options) {
        if (options_.checkLayout) {
            options_.headless = true;
            if (!options_.fixedDeltaTime)
                options_.fixedDeltaTime = 0.04f;
        }
    }

    // Prepares the data folder, assets, script and first scene; false with the reason printed.
    bool Open(const std::filesystem::path& executablePath) {
        if (options_.replayFile) {
            std::string error;
            replay_ = LoadRecording(*options_.replayFile, error);
            if (!replay_) {
                std::cerr << "tencards: " << error << "\n";
                return false;
            }
            if (replay_->gameVersion != GameVersion())
                std::cerr << "tencards: " << *options_.replayFile << " was recorded by version "
                          << replay_->gameVersion << ", this is " << GameVersion() << "\n";
            ApplyRecordingToOptions(*replay_, options_);
        }
        if (options_.recordFile) {
            if (!options_.seed)
                options_.seed = ClockSeed();
            if (!options_.fixedDeltaTime)
                options_.fixedDeltaTime = kDefaultFrameSeconds;
        }
        stopSignals_.emplace();
        // The bot unlocks what it plays: without a data folder it never touches the player's
        // save.
        if ((options_.autoplay || options_.checkLayout || replay_) && !options_.dataDir) {
            throwaway_.emplace();
            options_.dataDir = throwaway_->Path().string();
        }
        dataFolder_ = TakeDataFolder(options_, executablePath, std::cerr);
        if (!dataFolder_)
            return false;
        // The GL driver is asked about in a child while the game boots beside it.
        if (!options_.headless) {
            renderer_ = ReadWindowRendererSetup(eng::Settings::Instance(), options_,
                                                std::getenv("SDL_RENDER_DRIVER"));
            glProbe_ = StartGlProbe(renderer_, executablePath);
        }
        if (replay_) {
            std::string error;
            if (!InstallStartFiles(*replay_, error)) {
                std::cerr << "tencards: " << error << "\n";
                return false;
            }
        }
        std::unique_ptr<SessionRecorder> recorder;
        if (options_.recordFile)
            recorder = std::make_unique<SessionRecorder>(RecordingStart(options_));
        SetSessionLanguage(options_.language);
        AccessSettings::SetSessionTextSize(options_.textSize);
        // A played session draws every seed from the engine's source, the battle's included.
        if (options_.seed && !options_.autoplay)
            eng::Random::InitState(static_cast<std::uint32_t>(*options_.seed));
        const auto assets = PrepareRun(options_, executablePath);
        if (!assets)
            return false;
        assets_ = *assets;
        std::optional<ScriptRunner> script;
        std::string error;
        if (options_.checkLayout &&
            !(script = LayoutTourScript(assets_, TourTextSizes(options_), error))) {
            std::cerr << "tencards: " << error << "\n";
            return false;
        }
        if (options_.scriptFile && !(script = ScriptRunner::Load(*options_.scriptFile, error))) {
            std::cerr << "tencards: " << error << "\n";
            return false;
        }
        UseStartupUpdate(options_);
        world_ = std::make_unique<eng::World>();
        if (!LoadFirstScene(*world_, assets_)) {
            UseShippedTextsForARefusal(options_, executablePath);
            const std::string text =
                FileBrokenText("Scenes/" + std::string(kFirstSceneName) + ".node", true);
            std::cerr << TerminalLine(text) << "\n";
            if (!options_.headless)
                eng::ShowErrorDialog("Ten Cards Deep", text);
            return false;
        }
        session_ = std::make_unique<GameSession>(options_, *world_);
        session_->SetScript(std::move(script));
        session_->SetRecorder(std::move(recorder));
        if (replay_)
            session_->SetReplayer(std::make_unique<SessionReplayer>(std::move(*replay_)));
        if (options_.autoplay)
            session_->SetBot(std::make_unique<AutoPlayer>(
                PlanFromOptions(options_),
                [session = session_.get()](eng::Node* node) { return session->Press(node, 0.0); }));
        ProblemChannel channel;
        channel.headless = options_.headless;
        channel.print = [](const std::string& line) { std::cerr << line << "\n"; };
        channel.quit = [session = session_.get()](int exitCode) { session->Quit(exitCode); };
        channel.failLater = [session = session_.get()](int exitCode) {
            session->FailLater(exitCode);
        };
        ConnectProblemReports(std::move(channel), assets_);
        problemsConnected_ = true;
        return Guard([this] { OpenFrontEnd(); });
    }

    // One frame of whichever front end is open; false when the run is over.
    bool Step() {
        bool more = false;
        Guard([this, &more] {
            more = headless_ ? headless_->StepFrame() && !HeadlessLimitReached() : window_->Step();
        });
        return more && !failed_;
    }

    // Ends the run: the last screenshot, the reports, then everything the run made.
    int Finish() {
        if (!failed_ && options_.screenshotFile && !SaveScreenshot(*options_.screenshotFile))
            code_ = std::max(code_, 1);
        if (problemsConnected_) {
            DisconnectProblemReports();
            problemsConnected_ = false;
        }
        if (session_) {
            session_->ForgetFonts();
            if (window_)
                StorePlacement(eng::Settings::Instance(), window_->Placement());
            headless_.reset();
            window_.reset();
            session_->ReportUnfinishedScript(std::cerr);
            code_ = std::max(code_, session_->ExitCode());
            if (options_.checkLayout) {
                if (session_->ScriptFaults() > 0)
                    std::cerr << "tencards: " << session_->ScriptFaults() << " layout faults\n";
                else if (code_ == 0)
                    std::cout << "layout fine in " << kLanguageCount << " languages at "
                              << SizesText(TourTextSizes(options_)) << " text\n";
            }
            code_ = std::max(code_, FinishRecordedSession(*session_, *world_, options_));
            if (const AutoPlayer* bot = session_->Bot())
                code_ = std::max(code_, FinishAutoplay(*bot, options_, std::cout, std::cerr));
        }
        headless_.reset();
        window_.reset();
        glProbe_.reset();
        session_.reset();
        world_.reset();
        AssetManager::KeepUnused(false);
        SetStartupUpdateServer(std::nullopt);
        ReleaseRun();
        AccessSettings::SetSessionTextSize(std::nullopt);
        eng::UIText::SetTextScale(1.0f);
        dataFolder_.reset();
        throwaway_.reset();
        return code_;
    }

    bool Headless() const { return options_.headless; }

  private:
    void OpenFrontEnd() {
        if (options_.headless) {
            eng::HeadlessOptions headless;
            headless.frameSeconds = options_.fixedDeltaTime.value_or(kDefaultFrameSeconds);
            // The bot's taps are not keyed by frame: its runs need only the frames something
            // waits for. Scripts, recordings and the layout tour count every frame.
            headless.skipIdleFrames = options_.autoplay && !options_.scriptFile &&
                                      !options_.recordFile && !options_.replayFile &&
                                      !options_.checkLayout;
            AssetManager::KeepUnused(headless.skipIdleFrames);
            if (const SessionReplayer* replayer = session_->Replayer()) {
                headless.width = replayer->Source().screenWidth;
                headless.height = replayer->Source().screenHeight;
            }
            headless_ = std::make_unique<eng::HeadlessApp>(headless);
            session_->UseHeadless(headless_.get());
            session_->UseFonts(headless_->GetFonts());
            headless_->SetHooks(session_->Hooks());
            session_->ReplayBeforeFirstStep();
            return;
        }
        eng::Settings& settings = eng::Settings::Instance();
        eng::SdlAppOptions window;
        window.fullscreen = StartsFullscreen(settings, options_);
        window.placement = StoredPlacement(settings, options_);
        window.iconFile = std::filesystem::path(eng::AppPaths::StreamingAssetsPath()) / "icons" /
                          "hicolor" / "128x128" / "apps" / "tencards.png";
        window.musicInBackground = settings.GetString(kBackgroundMusicKey, "0") == "1";
        window.fixedFrameSeconds = options_.fixedDeltaTime.value_or(0.0f);
        window.frameLimit = options_.maxFrames.value_or(0);
        window.renderer = renderer_.preference;
        window.rendererAskedBy = renderer_.askedBy;
        window.glProbe = glProbe_;
        window.rememberedGlRenderer = renderer_.rememberedGlRenderer;
        window.rememberGlRenderer = [](const std::string& name) {
            RememberGlRenderer(eng::Settings::Instance(), name);
        };
        // A window keeps no copy of its frames unless a screenshot may be asked for.
        window.keepLastFrame = options_.screenshotFile || options_.scriptFile;
        window_ = std::make_unique<eng::SdlApp>(window);
        session_->UseWindow(window_.get());
        session_->UseFonts(&window_->GetFonts());
        window_->SetHooks(session_->Hooks());
    }

    bool SaveScreenshot(const std::filesystem::path& file) {
        if (headless_)
            return headless_->SaveScreenshot(file);
        return window_ && window_->GetRenderer().SavePng(file);
    }

    bool HeadlessLimitReached() const {
        const std::int64_t limit = options_.maxFrames.value_or(0);
        return limit > 0 && headless_->FramesRun() >= limit;
    }

    template <typename Call>
    bool Guard(Call&& call) {
        try {
            call();
            return true;
        } catch (const eng::NoDisplayError& e) {
            eng::Log::Error(e.what());
            std::cerr << "tencards: " << NoDisplayText(assets_, e.what()) << "\n";
        } catch (const std::exception& e) {
            std::cerr << "tencards: " << e.what() << "\n";
        }
        code_ = 1;
        failed_ = true;
        return false;
    }

    LaunchOptions options_;
    std::optional<Recording> replay_;
    std::optional<StopSignals> stopSignals_;
    std::optional<ThrowawayFolder> throwaway_;
    std::unique_ptr<eng::DataFolderLock> dataFolder_;
    std::filesystem::path assets_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<eng::HeadlessApp> headless_;
    WindowRendererSetup renderer_;
    std::shared_ptr<eng::GlProbe> glProbe_;
    std::unique_ptr<eng::SdlApp> window_;
    int code_ = 0;
    bool failed_ = false;
    bool problemsConnected_ = false;
};

}  // namespace

int RunGame(const LaunchOptions& given, const std::filesystem::path& executablePath) {
    auto run = std::make_shared<GameRun>(given);
    if (!run->Open(executablePath))
        return std::max(run->Finish(), 1);
    auto step = [run] { return run->Step(); };
    auto finish = [run] { return run->Finish(); };
    // Headless frames need no page to draw on, so they run straight through everywhere.
    if (run->Headless()) {
        while (step()) {
        }
        return finish();
    }
    return eng::RunFrameLoop(step, finish);
}

}  // namespace game
