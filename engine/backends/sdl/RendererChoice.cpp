/*
 * Decides which SDL renderer a window draws with, from the player's preference, a probe of the GL
 * driver and a name kept from an earlier launch. ChooseWindowRenderer brings these together: a GL
 * name from either source goes through FromName, which asks IsSoftwareRasteriser and words the
 * reason. The functions keep no state, so the same inputs give the same decision.
 */
#include "engine/backends/sdl/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {
namespace {

std::string Lowered(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, so each byte goes in as unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

RendererDecision FromName(std::string_view name, const std::string& source) {
    if (IsSoftwareRasteriser(name))
        return {WindowRenderer::Software,
                source + " names the GL driver \"" + std::string(name) +
                    "\", which draws on the processor: our own software renderer is faster"};
    return {WindowRenderer::Accelerated,
            source + " names the GL driver \"" + std::string(name) + "\""};
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    // Mesa's, Google's, Apple's and Microsoft's processor rasterisers, also under a layer
    // such as zink or d3d12, which name the driver beneath them.
    static constexpr std::array<std::string_view, 9> kNames = {
        "llvmpipe",
        "softpipe",
        "swrast",
        "software rasterizer",
        "swiftshader",
        "lavapipe",
        "gdi generic",
        "apple software renderer",
        "microsoft basic render driver",
    };
    // Only the driver's name is lowered, so entries in the list must be in lower case. A match may
    // sit anywhere: "zink (LLVMPIPE)" counts. An empty name matches nothing.
    const std::string name = Lowered(glRenderer);
    return std::any_of(kNames.begin(), kNames.end(), [&name](std::string_view software) {
        return name.find(software) != std::string::npos;
    });
}

std::optional<RendererDecision> ChooseWindowRenderer(RendererPreference preference,
                                                     const GlProbeAnswer& probe,
                                                     std::string_view remembered) {
    using Outcome = GlProbeAnswer::Outcome;
    // A fixed preference returns before the probe is looked at, so callers may pass an empty
    // answer with it.
    if (preference == RendererPreference::Accelerated)
        return RendererDecision{WindowRenderer::Accelerated, "asked for"};
    if (preference == RendererPreference::Software)
        return RendererDecision{WindowRenderer::Software, "asked for"};
    switch (probe.outcome) {
        case Outcome::Answered:
            if (!probe.renderer.empty())
                return FromName(probe.renderer, "the GL probe");
            return RendererDecision{WindowRenderer::Software,
                                    "the GL probe named no renderer; software needs no GL driver"};
        case Outcome::Pending:
            // No decision yet: the caller has to ask again. A remembered name spares that wait,
            // though this launch's probe may later name another driver.
            if (remembered.empty())
                return std::nullopt;
            return FromName(remembered, "the last launch's GL probe");
        case Outcome::Failed:
            return RendererDecision{
                WindowRenderer::Software,
                "the GL probe failed (" + probe.detail + "); software needs no GL driver"};
        case Outcome::TimedOut:
            return RendererDecision{WindowRenderer::Software,
                                    "the GL probe did not answer in time (" + probe.detail +
                                        "); software needs no GL driver"};
    }
    return std::nullopt;
}

// The match is exact and case-sensitive: "GPU" or an empty text gives none.
std::optional<RendererPreference> ParseRendererPreference(std::string_view text) {
    if (text == "auto")
        return RendererPreference::Automatic;
    if (text == "gpu")
        return RendererPreference::Accelerated;
    if (text == "software")
        return RendererPreference::Software;
    return std::nullopt;
}

}  // namespace eng
