/*
 * Boots the game without a window and steps it with the bot as its player. The constructor
 * prepares the run, loads the first scene and gives the front end hooks that build the draw list,
 * route pointer events and tick the bot after each step. The bot's taps go through the same router
 * as pointer input. The hooks reach the other objects through this session, so those objects must
 * outlive the app.
 */
#include "game/bot/BotSession.h"

#include <stdexcept>

#include "engine/backends/headless/HeadlessApp.h"
#include "engine/backends/sdl/Fonts.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIDrawList.h"
#include "game/app/Application.h"
#include "game/resources/AssetManager.h"

namespace game {

BotSession::BotSession(const std::filesystem::path& assets, const std::filesystem::path& dataDir,
                       BotPlan plan, bool drawFrames, BotFrames frames) {
    LaunchOptions options;
    options.headless = true;
    options.assetsDir = assets.string();
    options.dataDir = dataDir.string();
    if (!PrepareRun(options, {}))
        throw std::runtime_error("no asset folder at " + assets.string());
    world_ = std::make_unique<eng::World>();
    if (!LoadFirstScene(*world_, assets))
        throw std::runtime_error("no first scene in " + assets.string());
    router_ = std::make_unique<eng::InputRouter>(*world_);
    frame_ = std::make_unique<eng::UIFrame>();
    eng::HeadlessOptions headless;
    headless.loadFonts = drawFrames;
    headless.skipIdleFrames = frames == BotFrames::SkipIdle;
    AssetManager::KeepUnused(headless.skipIdleFrames);
    headless.preloadPictures = drawFrames;
    app_ = std::make_unique<eng::HeadlessApp>(headless);
    // The pointer's deleter does nothing because the app keeps owning the fonts. With no fonts the
    // measurer is left as it is.
    if (eng::Fonts* fonts = app_->GetFonts())
        eng::UIText::SetMeasurer(std::shared_ptr<eng::TextMeasurer>(fonts, [](auto*) {}));
    bot_ = std::make_unique<AutoPlayer>(
        std::move(plan), [this](eng::Node* node) { return router_->Press(node, 0.0); });
    eng::FrontEndHooks hooks;
    hooks.world = world_.get();
    hooks.buildDrawList = [this](eng::DrawList& out) {
        frame_->Update(*world_);
        out.clearColor = frame_->List().clearColor;
        out.commands = frame_->List().commands;
        out.upcoming = frame_->List().upcoming;
    };
    hooks.onPointer = [this](const eng::PointerEvent& e) { router_->HandlePointer(e); };
    hooks.afterStep = [this] {
        router_->Tick();
        bot_->Tick(eng::Time::UnscaledDeltaTime());
    };
    app_->SetHooks(std::move(hooks));
}

// Clears the text measurer while the fonts it points at still exist, then destroys the app before
// the objects its hooks use.
BotSession::~BotSession() {
    AssetManager::KeepUnused(false);
    eng::UIText::SetMeasurer(nullptr);
    app_.reset();
    bot_.reset();
    router_.reset();
    frame_.reset();
    world_.reset();
    ReleaseRun();
}

bool BotSession::Step() {
    return app_->StepFrame();
}

// Checks the bot before each step, so a finished bot costs no step. The check after the loop
// catches a bot that finishes on the last step allowed.
bool BotSession::RunToEnd(long maxSteps) {
    for (long step = 0; step < maxSteps; ++step) {
        if (bot_->Finished())
            return true;
        if (!Step())
            return bot_->Finished();
    }
    return bot_->Finished();
}

void BotSession::Draw() {
    app_->DrawNow();
}

}  // namespace game
