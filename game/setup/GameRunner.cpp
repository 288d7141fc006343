#include "game/setup/GameRunner.h"

#include <iostream>
#include <memory>
#include <optional>

#include "engine/backends/headless/HeadlessApp.h"
#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/media/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIDrawList.h"
#include "game/app/Application.h"
#include "game/bot/Autoplay.h"
#include "game/console/BuiltinCommands.h"
#include "game/console/GMUI.h"
#include "game/resources/AssetManager.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/ResourceManager.h"
#include "game/script/ScriptRunner.h"
#include "game/setup/EscapeKey.h"
#include "game/tables/Language.h"

namespace game {
namespace {

constexpr float kDefaultFrameSeconds = 1.0f / 30.0f;

// One run of the game: the world, its input and drawing, the console and the script, over
// whichever front end was opened.
class GameSession final : public ScriptHost {
  public:
    GameSession(const LaunchOptions& options, eng::World& world)
        : options_(options), world_(world), router_(world) {
        router_.AddKeyHandler(eng::InputRouter::KeyHandler(this, &GameSession::OnKey));
        router_.AddTextHandler(eng::InputRouter::TextHandler(this, &GameSession::OnText));
        consolePending_ = options.openConsole;
        frameSeconds_ = options.fixedDeltaTime.value_or(kDefaultFrameSeconds);
    }

    ~GameSession() override { ForgetFonts(); }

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

    const LaunchOptions& options_;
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

int RunHeadless(const LaunchOptions& options, GameSession& session) {
    eng::HeadlessOptions headless;
    headless.frameSeconds = options.fixedDeltaTime.value_or(kDefaultFrameSeconds);
    headless.frameLimit = options.maxFrames.value_or(0);
    if (options.screenshotFile)
        headless.screenshot = *options.screenshotFile;
    eng::HeadlessApp app(headless);
    session.UseHeadless(&app);
    session.UseFonts(app.GetFonts());
    app.SetHooks(session.Hooks());
    const int code = app.Run();
    session.ForgetFonts();
    return code;
}

int RunWindow(const LaunchOptions& options, GameSession& session) {
    eng::SdlAppOptions window;
    window.fullscreen = options.fullscreen;
    window.fixedFrameSeconds = options.fixedDeltaTime.value_or(0.0f);
    window.frameLimit = options.maxFrames.value_or(0);
    eng::SdlApp app(window);
    // A window keeps no copy of its frames unless a screenshot may be asked for.
    if (auto* sdl = dynamic_cast<eng::SdlRenderer*>(&app.GetRenderer());
        sdl && (options.screenshotFile || options.scriptFile))
        sdl->SetKeepLastFrame(true);
    session.UseWindow(&app);
    session.UseFonts(&app.GetFonts());
    app.SetHooks(session.Hooks());
    const int code = app.Run();
    session.ForgetFonts();
    if (options.screenshotFile && !app.GetRenderer().SavePng(*options.screenshotFile))
        return std::max(code, 1);
    return code;
}

}  // namespace

int RunGame(const LaunchOptions& given, const std::filesystem::path& executablePath) {
    LaunchOptions options = given;
    // The bot unlocks what it plays: without a data folder it never touches the player's save.
    std::optional<ThrowawayFolder> throwaway;
    std::optional<StopSignals> stopSignals;
    if (options.autoplay)
        stopSignals.emplace();
    if (options.autoplay && !options.dataDir) {
        throwaway.emplace();
        options.dataDir = throwaway->Path().string();
    }
    // A played session draws every seed from the engine's source, the battle's included.
    if (options.seed && !options.autoplay)
        eng::Random::InitState(static_cast<std::uint32_t>(*options.seed));
    const auto assets = PrepareRun(options, executablePath);
    if (!assets)
        return 1;
    std::optional<ScriptRunner> script;
    if (options.scriptFile) {
        std::string error;
        script = ScriptRunner::Load(*options.scriptFile, error);
        if (!script) {
            std::cerr << "tencards: " << error << "\n";
            return 1;
        }
    }
    int code = 0;
    {
        eng::World world;
        if (!LoadFirstScene(world, *assets))
            return 1;
        GameSession session(options, world);
        session.SetScript(std::move(script));
        if (options.autoplay)
            session.SetBot(std::make_unique<AutoPlayer>(
                PlanFromOptions(options),
                [&session](eng::Node* node) { return session.Press(node, 0.0); }));
        try {
            code = options.headless ? RunHeadless(options, session) : RunWindow(options, session);
        } catch (const std::exception& e) {
            std::cerr << "tencards: " << e.what() << "\n";
            code = 1;
        }
        code = std::max(code, session.ExitCode());
        if (const AutoPlayer* bot = session.Bot())
            code = std::max(code, FinishAutoplay(*bot, options, std::cout, std::cerr));
    }
    // Cached templates hold nodes, which must go while the engine's object table still lives.
    DependResourceManager::ResetInstance();
    ResourceManager::ResetInstance();
    AssetManager::ResetInstance();
    eng::ResourceStore::Main().Reset();
    eng::Log::CloseFile();
    return code;
}

}  // namespace game
