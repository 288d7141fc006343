#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The SDL renderer a window draws with.
enum class WindowRenderer {
    // The first accelerated renderer SDL has (OpenGL on a desktop), else its software one.
    Accelerated,
    // SDL's software renderer on the window's own surface: no GL driver is loaded.
    Software,
};

// What the player asked for: the game decides from the GL driver, or one renderer whatever it is.
enum class RendererPreference { Automatic, Accelerated, Software };

// What a probe of the GL driver found out.
struct GlProbeAnswer {
    enum class Outcome { Pending, Answered, Failed, TimedOut };
    Outcome outcome = Outcome::Pending;
    // The GL renderer's name (GL_RENDERER) once answered.
    std::string renderer;
    // Why it failed, for the log.
    std::string detail;
};

struct RendererDecision {
    WindowRenderer renderer = WindowRenderer::Accelerated;
    std::string reason;
};

// GL drivers that rasterise on the processor themselves (llvmpipe, softpipe, SwiftShader...):
// drawn through them a frame costs more time and memory than our own software renderer's.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// The window's renderer from the preference, this launch's probe and the renderer name a probe
// gave at an earlier launch (empty: none). None while the probe is pending and nothing else
// decides. A probe that failed or hung chooses software, which needs no GL driver at all.
std::optional<RendererDecision> ChooseWindowRenderer(RendererPreference preference,
                                                     const GlProbeAnswer& probe,
                                                     std::string_view remembered);

// "auto", "gpu" and "software"; none for anything else.
std::optional<RendererPreference> ParseRendererPreference(std::string_view text);

}  // namespace eng
