#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/backends/sdl/RendererChoice.h"
#include "engine/backends/sdl/WindowPlacement.h"
#include "engine/media/FrontEnd.h"

namespace eng {

class AudioDevice;
class Fonts;
class GlProbe;
class Renderer;

struct SdlAppOptions {
    std::string title = "Ten Cards Deep";
    bool fullscreen = false;
    // Above 0: every frame steps by this many seconds (deterministic runs); 0: real time.
    double fixedFrameSeconds = 0.0;
    // Stop after this many frames; 0 runs until the window closes or the game quits.
    std::int64_t frameLimit = 0;
    // Where the window was last time (kept on a display that still exists); none centres it.
    std::optional<WindowPlacement> placement;
    // A PNG for the window's icon; a missing one leaves the default icon (with a warning).
    std::filesystem::path iconFile;
    // Music plays on while the window is minimised or unfocused (sounds pause all the same).
    bool musicInBackground = false;
    // How the window's renderer is chosen (ChooseWindowRenderer). Without a probe, Automatic
    // takes the accelerated renderer at once. With one, the window stays hidden and frames step
    // undrawn until the probe answers, a remembered answer decides or glProbeWait has passed.
    RendererPreference renderer = RendererPreference::Automatic;
    // Who asked for the preference, for the log ("--renderer").
    std::string rendererAskedBy;
    std::shared_ptr<GlProbe> glProbe;
    std::chrono::milliseconds glProbeWait{600};
    // The GL renderer's name a probe gave at an earlier launch; empty for none.
    std::string rememberedGlRenderer;
    // Told this launch's probe's renderer name when it differs from the remembered one.
    std::function<void(const std::string&)> rememberGlRenderer;
    // The window keeps its last frame for ReadPixels (screenshots).
    bool keepLastFrame = false;
    // After each drawn frame, some of the main store's pictures are made ready ahead of their
    // first drawing (PicturePreload). Off in the browser, whose memory holds only what is shown.
#ifdef __EMSCRIPTEN__
    bool preloadPictures = false;
#else
    bool preloadPictures = true;
#endif
};

// Thrown when no display can be opened (no X or Wayland session).
class NoDisplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The desktop front end: a resizable portrait window (high-DPI aware; F11 toggles full
// screen), SDL_mixer sound (silent when no output opens), and the frame loop: input, one
// World::Step, drawing only when the game reports a change, then a wait that holds the
// frame rate at Time::TargetFrameRate().
class SdlApp {
  public:
    // Opens the window, renderer, fonts and sound; throws std::runtime_error (FontError for
    // missing fonts) naming what is missing.
    explicit SdlApp(SdlAppOptions options = {});
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    void SetHooks(FrontEndHooks hooks);
    // Runs frames until the window closes, the game asks to quit or the frame limit is
    // reached; gives the process exit code.
    int Run();
    // One frame, then (natively) the wait that holds the frame rate; false once the window
    // closed, the game asked to quit or the frame limit was reached. Run() is a loop of these;
    // a browser's frame callback calls it directly.
    bool Step();
    // The next frame is drawn even if the game reports no change.
    void RequestRedraw();

    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    // The window's last placement out of full screen, with the full-screen state now.
    WindowPlacement Placement() const;
    void SetMusicInBackground(bool keep);
    // Game controllers open now.
    int ControllerCount() const;

    Fonts& GetFonts();
    // Chooses the renderer now if no frame has yet (waiting for the probe within glProbeWait).
    Renderer& GetRenderer();
    // The renderer chosen and why; none while the window waits for the probe.
    const std::optional<RendererDecision>& RendererChoice() const;
    AudioDevice& Audio();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
