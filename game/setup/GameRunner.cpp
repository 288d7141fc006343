#include "game/setup/GameRunner.h"

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/backends/headless/HeadlessApp.h"
#include "engine/backends/loop/FrameLoop.h"
#include "engine/backends/loop/PageQuery.h"
#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRoot.h"
#include "game/app/Application.h"
#include "game/bot/Autoplay.h"
#include "game/console/BuiltinCommands.h"
#include "game/console/ConsoleCommands.h"
#include "game/console/GMUI.h"
#include "game/resources/AssetManager.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/ResourceManager.h"
#include "game/script/ScriptRunner.h"
#include "game/setup/EscapeKey.h"
#include "game/tables/Language.h"
#include "game/ui/PopWordUI.h"

namespace game {
namespace {

constexpr float kDefaultFrameSeconds = 1.0f / 30.0f;
// "Progress could not be saved in this browser".
constexpr std::int32_t kStorageFailedText = 1220;

// One run of the game: the world, its input and drawing, the console and the script, over
// whichever front end was opened.
class GameSession final : public ScriptHost {
  public:
    GameSession(const LaunchOptions& options, eng::World& world) : world_(world), router_(world) {
        router_.AddKeyHandler(eng::InputRouter::KeyHandler(this, &GameSession::OnKey));
        router_.AddTextHandler(eng::InputRouter::TextHandler(this, &GameSession::OnText));
        consolePending_ = options.openConsole;
        frameSeconds_ = options.fixedDeltaTime.value_or(kDefaultFrameSeconds);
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
    void SetBot(std::unique_ptr<AutoPlayer> bot) { bot_ = std::move(bot); }
    AutoPlayer* Bot() const { return bot_.get(); }
    void UseHeadless(eng::HeadlessApp* app) { headless_ = app; }
    void UseWindow(eng::SdlApp* app) { window_ = app; }

    eng::FrontEndHooks Hooks() {
        eng::FrontEndHooks hooks;
        hooks.world = &world_;
        hooks.needsRedraw = [this] { return frame_.Update(world_); };
        hooks.buildDrawList = [this](eng::DrawList& out) {
            frame_.Update(world_);
            out.clearColor = frame_.List().clearColor;
            out.commands = frame_.List().commands;
        };
        hooks.onPointer = [this](const eng::PointerEvent& e) { router_.HandlePointer(e); };
        hooks.onKey = [this](const eng::KeyEvent& e) { router_.HandleKey(e); };
        hooks.onText = [this](const eng::TextInputEvent& e) { router_.HandleText(e); };
        hooks.afterStep = [this] { AfterStep(); };
        return hooks;
    }

    int ExitCode() const { return exitCode_; }

    // --- ScriptHost
    eng::Node* Tap(float designX, float designY) override { return router_.Tap(designX, designY); }
    bool Press(eng::Node* node, double seconds) override { return router_.Press(node, seconds); }
    void Key(const std::string& name) override {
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
        router_.Tick();
        if (consolePending_ && world_.FindActive("UIRoot_uipkg/Camera/UITips")) {
            consolePending_ = false;
            GMUI::Instance().Open();
        }
        if (script_ && !script_->Finished())
            script_->Tick(world_, *this, std::cout, std::cerr);
        if (bot_ && !bot_->Finished()) {
            if (const int signal = StopSignals::Caught()) {
                // Interrupted: the runs played so far are reported, the throwaway folder goes.
                Quit(128 + signal);
                return;
            }
            bot_->Tick(frameSeconds_);
            if (bot_->Finished())
                Quit(bot_->ExitCode());
        }
    }

    void OnKey(const eng::KeyEvent& key) {
        if (GMUI::Instance().HandleKey(key) || !key.down)
            return;
        if (key.key == "`") {
            GMUI::Instance().Toggle();
        } else if (key.key == "Escape") {
            HandleEscape(world_);
        } else if (key.key == "F11" && window_) {
            window_->SetFullscreen(!window_->Fullscreen());
        }
    }

    void OnText(const eng::TextInputEvent& text) { GMUI::Instance().HandleText(text); }

    eng::World& world_;
    eng::InputRouter router_;
    eng::UIFrame frame_;
    std::optional<ScriptRunner> script_;
    std::unique_ptr<AutoPlayer> bot_;
    float frameSeconds_ = kDefaultFrameSeconds;
    eng::Fonts* fonts_ = nullptr;
    eng::HeadlessApp* headless_ = nullptr;
    eng::SdlApp* window_ = nullptr;
    bool consolePending_ = false;
    int exitCode_ = 0;
};

// Everything one run of the game owns. It lives on the heap because a browser calls its
// frames after RunGame has returned.
class GameRun {
  public:
    explicit GameRun(const LaunchOptions& given) : options_(given) {}

    // Prepares the data folder, assets, script and first scene; false with the reason printed.
    bool Open(const std::filesystem::path& executablePath) {
        // The bot unlocks what it plays: without a data folder it never touches the player's save.
        if (options_.autoplay)
            stopSignals_.emplace();
        if (options_.autoplay && !options_.dataDir) {
            throwaway_.emplace();
            options_.dataDir = throwaway_->Path().string();
        }
        const auto assets = PrepareRun(options_, executablePath);
        if (!assets)
            return false;
        std::optional<ScriptRunner> script;
        if (options_.scriptFile) {
            std::string error;
            script = ScriptRunner::Load(*options_.scriptFile, error);
            if (!script) {
                std::cerr << "tencards: " << error << "\n";
                return false;
            }
        }
        world_ = std::make_unique<eng::World>();
        if (!LoadFirstScene(*world_, *assets))
            return false;
        session_ = std::make_unique<GameSession>(options_, *world_);
        session_->SetScript(std::move(script));
        if (options_.autoplay)
            session_->SetBot(std::make_unique<AutoPlayer>(
                PlanFromOptions(options_),
                [session = session_.get()](eng::Node* node) { return session->Press(node, 0.0); }));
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

    // Ends the run: the last screenshot, the bot's report, then everything the run made.
    int Finish() {
        if (!failed_ && options_.screenshotFile && !SaveScreenshot(*options_.screenshotFile))
            code_ = std::max(code_, 1);
        if (session_) {
            session_->ForgetFonts();
            headless_.reset();
            window_.reset();
            code_ = std::max(code_, session_->ExitCode());
            if (const AutoPlayer* bot = session_->Bot())
                code_ = std::max(code_, FinishAutoplay(*bot, options_, std::cout, std::cerr));
        }
        headless_.reset();
        window_.reset();
        session_.reset();
        world_.reset();
        // Cached templates hold nodes, which must go while the engine's object table still lives.
        DependResourceManager::ResetInstance();
        ResourceManager::ResetInstance();
        AssetManager::ResetInstance();
        eng::ResourceStore::Main().Reset();
        eng::Log::CloseFile();
        throwaway_.reset();
        return code_;
    }

    bool Headless() const { return options_.headless; }

  private:
    void OpenFrontEnd() {
        if (options_.headless) {
            eng::HeadlessOptions headless;
            headless.frameSeconds = options_.fixedDeltaTime.value_or(kDefaultFrameSeconds);
            headless_ = std::make_unique<eng::HeadlessApp>(headless);
            session_->UseHeadless(headless_.get());
            session_->UseFonts(headless_->GetFonts());
            headless_->SetHooks(session_->Hooks());
            return;
        }
        eng::SdlAppOptions window;
        window.fullscreen = options_.fullscreen;
        window.fixedFrameSeconds = options_.fixedDeltaTime.value_or(0.0f);
        window.frameLimit = options_.maxFrames.value_or(0);
        window_ = std::make_unique<eng::SdlApp>(window);
        // A window keeps no copy of its frames unless a screenshot may be asked for.
        if (auto* sdl = dynamic_cast<eng::SdlRenderer*>(&window_->GetRenderer());
            sdl && (options_.screenshotFile || options_.scriptFile))
            sdl->SetKeepLastFrame(true);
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
        } catch (const std::exception& e) {
            std::cerr << "tencards: " << e.what() << "\n";
            code_ = 1;
            failed_ = true;
            return false;
        }
    }

    LaunchOptions options_;
    std::optional<ThrowawayFolder> throwaway_;
    std::optional<StopSignals> stopSignals_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<eng::HeadlessApp> headless_;
    std::unique_ptr<eng::SdlApp> window_;
    int code_ = 0;
    bool failed_ = false;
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
