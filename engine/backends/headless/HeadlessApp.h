#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <variant>

#include "engine/core/Screen.h"
#include "engine/media/FrontEnd.h"
#include "engine/media/SilentAudioDevice.h"

namespace eng {

class Fonts;
class PicturePreload;
class Renderer;

struct HeadlessOptions {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    // Every frame steps by this much game time.
    float frameSeconds = 1.0f / 30.0f;
    // Leave out the frames nothing needs (FrameDemand): one step then covers whole frames up to
    // the frame before the soonest need, and at most maxSkipSeconds when nothing waits. Only
    // for a session whose input does not count frames (the bot, not a script or a recording).
    bool skipIdleFrames = false;
    float maxSkipSeconds = 5.0f;
    // Run() stops after this many frames; 0 runs until the game asks to quit.
    std::int64_t frameLimit = 0;
    // Draw every frame the game reports changed; off, frames are drawn only for screenshots.
    bool drawFrames = false;
    // Written after the last frame of Run().
    std::optional<std::filesystem::path> screenshot;
    // Without fonts no font files are needed and text is not drawn; measuring text then
    // needs another TextMeasurer.
    bool loadFonts = true;
    // After each drawn frame, some of the main store's pictures are made ready ahead of their
    // first drawing (PicturePreload), as the window does.
    bool preloadPictures = false;
};

// The front end without window or sound device, for tests, scripts, the bot and screenshots:
// the same frame as the desktop (input, World::Step, drawing when changed) with a fixed frame
// time, a silent audio device and software drawing into memory.
class HeadlessApp {
  public:
    // Throws FontError when fonts are asked for and missing.
    explicit HeadlessApp(HeadlessOptions options = {});
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    void SetHooks(FrontEndHooks hooks);

    // Queued, and delivered at the start of the next frame, as the desktop delivers input.
    void Inject(const PointerEvent& event);
    void Inject(const KeyEvent& event);
    void Inject(const TextInputEvent& event);

    // One frame; false once the game asked to quit (the quit notification has run then).
    bool StepFrame();
    // Frames until the limit or a quit request, then the screenshot if one was asked for;
    // gives the process exit code (1 when the screenshot could not be written).
    int Run();
    std::int64_t FramesRun() const { return frames_; }

    // Draws the current state now, whatever the game reports.
    void DrawNow();
    // Draws the current state and writes it as PNG; false with an error log.
    bool SaveScreenshot(const std::filesystem::path& path);

    Renderer& GetRenderer();
    // Null when the options said not to load fonts.
    Fonts* GetFonts();
    SilentAudioDevice& Audio() { return audio_; }

  private:
    using Input = std::variant<PointerEvent, KeyEvent, TextInputEvent>;

    void Deliver(const Input& input);
    bool WantsRedraw();
    // The game time the next step covers.
    float NextStepSeconds() const;

    HeadlessOptions options_;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<PicturePreload> preload_;
    SilentAudioDevice audio_;
    FrontEndHooks hooks_;
    DrawList drawList_;
    std::deque<Input> pending_;
    // This frame's input, kept between frames so that a frame without input allocates nothing.
    std::deque<Input> delivering_;
    std::int64_t frames_ = 0;
    bool forceRedraw_ = true;
    bool quit_ = false;
};

}  // namespace eng
