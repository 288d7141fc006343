#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/sdl/RendererChoice.h"

namespace eng {
class GlProbe;
class Settings;
}  // namespace eng

namespace game {

struct LaunchOptions;

// Settings-store keys of the window's renderer: "Renderer" holds auto, gpu or software (a line
// the player may write by hand); "GlRenderer" the GL renderer's name the last probe found.
inline constexpr const char* kRendererKey = "Renderer";
inline constexpr const char* kGlRendererKey = "GlRenderer";

// The option by which the game asks itself for the GL renderer's name.
inline constexpr const char* kProbeGlOption = "--probe-gl";

struct WindowRendererSetup {
    eng::RendererPreference preference = eng::RendererPreference::Automatic;
    // Who asked for a preference other than automatic, for the log.
    std::string askedBy;
    // The last probe's renderer name; empty when none was kept or it is unreadable.
    std::string rememberedGlRenderer;
};

// From --renderer, else SDL_RENDER_DRIVER (`sdlRenderDriver`, null when unset: SDL picks the
// renderer it names), else the settings; an unknown stored value is automatic, with a warning.
WindowRendererSetup ReadWindowRendererSetup(const eng::Settings& settings,
                                            const LaunchOptions& options,
                                            const char* sdlRenderDriver);

// For an automatic choice, the game itself run again as the probe of the GL driver; null
// otherwise.
std::shared_ptr<eng::GlProbe> StartGlProbe(const WindowRendererSetup& setup,
                                           const std::filesystem::path& executable);

void RememberGlRenderer(eng::Settings& settings, const std::string& name);

// `tencards --probe-gl`: prints the GL renderer's name and ends the process. It runs before
// anything else of the game, so it opens no data folder and starts no probe of its own.
[[noreturn]] void ProbeGlAndExit();

}  // namespace game
