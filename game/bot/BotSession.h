#pragma once

#include <filesystem>
#include <memory>

#include "game/bot/AutoPlayer.h"

namespace eng {
class HeadlessApp;
class InputRouter;
class UIFrame;
class World;
}  // namespace eng

namespace game {

// How a bot session steps: every frame of 1/30 s, or only the frames something waits for (a
// step then covers the frames left out), as `tencards --headless --autoplay` does.
enum class BotFrames { Every, SkipIdle };

// The whole game booted headless over an asset folder, from the first scene, with the bot
// tapping through the input router: what `tencards --headless --autoplay` runs, for tests and
// benchmarks that step it frame by frame. SetUpGame must have run once in the process.
class BotSession {
  public:
    // Fonts are loaded only when frames are to be drawn.
    BotSession(const std::filesystem::path& assets, const std::filesystem::path& dataDir,
               BotPlan plan, bool drawFrames = false, BotFrames frames = BotFrames::Every);
    ~BotSession();
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    // One step (a frame of 1/30 s, or with SkipIdle the frames up to the next one needed):
    // input, the world's step, the router, the bot. False once the game asked to quit.
    bool Step();
    // Steps until the bot has finished, or `maxSteps`; false when the limit came first.
    bool RunToEnd(long maxSteps);
    // Draws the current state with the software renderer (drawFrames sessions only).
    void Draw();

    AutoPlayer& Bot() { return *bot_; }
    eng::World& World() { return *world_; }
    // The front end it draws with (benchmarks read its renderer).
    eng::HeadlessApp& App() { return *app_; }

  private:
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::InputRouter> router_;
    std::unique_ptr<eng::UIFrame> frame_;
    std::unique_ptr<eng::HeadlessApp> app_;
    std::unique_ptr<AutoPlayer> bot_;
};

}  // namespace game
