/*
 * Works out which renderer the window should use and keeps the GL renderer's name between runs.
 * ReadWindowRendererSetup takes the first source that speaks: option, environment, then settings.
 * Only when the outcome is automatic does StartGlProbe run the executable again with
 * kProbeGlOption, and a name found that way can be stored by RememberGlRenderer for the next
 * start.
 */
#include "game/setup/WindowRenderer.h"

#include <chrono>
#include <iostream>

#include "engine/backends/sdl/GlProbe.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/app/CommandLine.h"

namespace game {
namespace {

// A probe that has not finished by then hangs: it is ended.
constexpr std::chrono::milliseconds kProbeTimeLimit{5000};
// The probe ends itself a little later, should the game be gone.
constexpr std::chrono::seconds kProbeSelfLimit{6};

// Accepts printable ASCII of limited length. Bytes from 0x80 up fail whether char is signed
// (negative, below 0x20) or unsigned (above 0x7e).
bool ReadableName(const std::string& name) {
    if (name.empty() || name.size() > eng::kMaxGlRendererNameLength)
        return false;
    for (char c : name) {
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

}  // namespace

WindowRendererSetup ReadWindowRendererSetup(const eng::Settings& settings,
                                            const LaunchOptions& options,
                                            const char* sdlRenderDriver) {
    WindowRendererSetup setup;
    // Read before the early returns below, so the remembered name is filled in whichever source
    // decides the preference.
    const std::string remembered = settings.GetString(kGlRendererKey);
    if (ReadableName(remembered))
        setup.rememberedGlRenderer = remembered;
    else if (!remembered.empty())
        eng::Log::Warning(std::string("Settings: ") + kGlRendererKey +
                          " is not a renderer's name; it is asked again");
    if (options.renderer) {
        // An option value that does not parse leaves the default, automatic.
        setup.preference =
            eng::ParseRendererPreference(*options.renderer).value_or(setup.preference);
        setup.askedBy = "--renderer " + *options.renderer;
        return setup;
    }
    // A variable that is set but empty counts as unset.
    if (sdlRenderDriver && *sdlRenderDriver) {
        setup.preference = eng::RendererPreference::Accelerated;
        setup.askedBy = std::string("SDL_RENDER_DRIVER=") + sdlRenderDriver;
        return setup;
    }
    // The default "auto" parses, so a missing key gives no warning.
    const std::string stored = settings.GetString(kRendererKey, "auto");
    if (const auto preference = eng::ParseRendererPreference(stored)) {
        setup.preference = *preference;
        if (*preference != eng::RendererPreference::Automatic)
            setup.askedBy = std::string("the settings' ") + kRendererKey + " " + stored;
    } else {
        eng::Log::Warning(std::string("Settings: ") + kRendererKey + " \"" + stored +
                          "\" is none of auto, gpu and software; choosing automatically");
    }
    return setup;
}

std::shared_ptr<eng::GlProbe> StartGlProbe(const WindowRendererSetup& setup,
                                           const std::filesystem::path& executable) {
    if (setup.preference != eng::RendererPreference::Automatic)
        return nullptr;
    return eng::GlProbe::Start({executable.string(), kProbeGlOption}, kProbeTimeLimit);
}

void RememberGlRenderer(eng::Settings& settings, const std::string& name) {
    // The same test as on reading, so a name stored here is accepted at the next start.
    if (!ReadableName(name))
        return;
    settings.SetString(kGlRendererKey, name);
    // A failed write is only logged: the next start then has to do without the new name.
    if (!settings.Save())
        eng::Log::Warning("Settings: the GL renderer's name could not be kept");
}

void ProbeGlAndExit() {
    eng::RunGlProbeAndExit(std::cout, kProbeSelfLimit);
}

}  // namespace game
