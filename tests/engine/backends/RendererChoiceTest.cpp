/*
 * Checks, as two tables of cases, how a GL probe's printed output becomes a GlProbeAnswer and how
 * that answer, the player's preference and the name remembered from the last launch settle the
 * window's renderer. Answers are built by hand or parsed from strings, so no case launches a
 * probe. The garbage case joins the two halves by passing a parsed answer straight to the choice.
 * Both suites compare reasons by substring, which leaves the rest of the wording free to change.
 */
#include "engine/backends/sdl/RendererChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/backends/sdl/GlProbe.h"
#include "tests/engine/backends/ProbeAnswerCheck.h"

namespace eng {
namespace {

using Outcome = GlProbeAnswer::Outcome;

// The detail stays blank because it carries the reason for outcomes other than an answer.
GlProbeAnswer Answered(std::string name) {
    return {Outcome::Answered, std::move(name), ""};
}

// One row of the choice table: three inputs, then the decision they must lead to.
struct ChoiceCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    RendererPreference preference;
    // Rows that give {} here stand for a probe that is still pending.
    GlProbeAnswer probe;
    // The renderer name from the last launch. In these rows it decides only under the automatic
    // preference while the probe is pending; an answer or a failure from this launch overrides it.
    std::string remembered;
    // None: the window waits on.
    std::optional<WindowRenderer> expected;
    // A piece of the decision's reason, not looked at when no decision is expected.
    const char* reasonPart;
};

class WindowRendererChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(WindowRendererChoice, FollowsTheProbeAndThePlayer) {
    const ChoiceCase& c = GetParam();
    const auto decision = ChooseWindowRenderer(c.preference, c.probe, c.remembered);
    // Stops the test when just one side has a value, so past the early return both the decision
    // and c.expected can be dereferenced.
    ASSERT_EQ(decision.has_value(), c.expected.has_value());
    if (!decision)
        return;
    EXPECT_EQ(decision->renderer, *c.expected);
    EXPECT_NE(decision->reason.find(c.reasonPart), std::string::npos) << decision->reason;
}

constexpr auto kAuto = RendererPreference::Automatic;
constexpr auto kSoftware = WindowRenderer::Software;
constexpr auto kGpu = WindowRenderer::Accelerated;

// The automatic rows come first. A software rasteriser counts even when wrapped in another name:
// "zink (llvmpipe (LLVM 15.0.6, 256 bits))" gives Software. The text "LLVM 15.0.6" alone must not
// decide, since the radeonsi name holds it too and gives Accelerated. Failed and timed-out probes
// fall back to Software. The last three rows show that an explicit preference beats the probe:
// Accelerated is kept on llvmpipe, and it does not wait for a pending answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRendererChoice,
    ::testing::Values(
        ChoiceCase{"llvmpipe", kAuto, Answered("llvmpipe (LLVM 15.0.6, 256 bits)"), "", kSoftware,
                   "llvmpipe (LLVM 15.0.6, 256 bits)"},
        ChoiceCase{"softpipe", kAuto, Answered("softpipe"), "", kSoftware, "processor"},
        ChoiceCase{"swrast", kAuto, Answered("Software Rasterizer"), "", kSoftware, "processor"},
        ChoiceCase{"swiftshader", kAuto, Answered("Google SwiftShader"), "", kSoftware,
                   "processor"},
        ChoiceCase{"zinkOnLavapipe", kAuto, Answered("zink (llvmpipe (LLVM 15.0.6, 256 bits))"), "",
                   kSoftware, "processor"},
        ChoiceCase{"warp", kAuto, Answered("D3D12 (Microsoft Basic Render Driver)"), "", kSoftware,
                   "processor"},
        ChoiceCase{"gdi", kAuto, Answered("GDI Generic"), "", kSoftware, "processor"},
        // A GPU driver built on LLVM is no software rasteriser.
        ChoiceCase{"radeonsi", kAuto,
                   Answered("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"), "",
                   kGpu, "radeonsi"},
        ChoiceCase{"nvidia", kAuto, Answered("NVIDIA GeForce GTX 1060/PCIe/SSE2"), "", kGpu,
                   "NVIDIA"},
        ChoiceCase{"intel", kAuto, Answered("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), "", kGpu,
                   "Intel"},
        ChoiceCase{"virgl", kAuto, Answered("virgl"), "", kGpu, "virgl"},
        // This launch's answer wins over the last one's.
        ChoiceCase{"freshOverRemembered", kAuto, Answered("NVIDIA GeForce GTX 1060/PCIe/SSE2"),
                   "llvmpipe (LLVM 15.0.6, 256 bits)", kGpu, "the GL probe"},
        ChoiceCase{"emptyName", kAuto, Answered(""), "", kSoftware, "named no renderer"},
        ChoiceCase{"garbage", kAuto, ParseGlProbeOutput("\x7f\x01ELF\n"), "", kSoftware,
                   "not one line of text"},
        ChoiceCase{"failed",
                   kAuto,
                   {Outcome::Failed, "", "it was ended by signal 11"},
                   "",
                   kSoftware,
                   "signal 11"},
        ChoiceCase{"timedOut",
                   kAuto,
                   {Outcome::TimedOut, "", "none within 600 ms"},
                   "",
                   kSoftware,
                   "did not answer in time"},
        // A probe that fails now is not outvoted by an earlier launch's GPU.
        ChoiceCase{"failedOverRemembered",
                   kAuto,
                   {Outcome::Failed, "", "status 1"},
                   "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                   kSoftware,
                   "failed"},
        ChoiceCase{"pendingWaits", kAuto, {}, "", std::nullopt, ""},
        ChoiceCase{"pendingRememberedSoftware",
                   kAuto,
                   {},
                   "llvmpipe (LLVM 15.0.6, 256 bits)",
                   kSoftware,
                   "last launch"},
        ChoiceCase{"pendingRememberedGpu",
                   kAuto,
                   {},
                   "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                   kGpu,
                   "last launch"},
        ChoiceCase{"askedGpuOnLlvmpipe", RendererPreference::Accelerated,
                   Answered("llvmpipe (LLVM 15.0.6, 256 bits)"), "", kGpu, "asked for"},
        ChoiceCase{
            "askedGpuWithoutProbe", RendererPreference::Accelerated, {}, "", kGpu, "asked for"},
        ChoiceCase{"askedSoftwareOnGpu", RendererPreference::Software,
                   Answered("NVIDIA GeForce GTX 1060/PCIe/SSE2"), "", kSoftware, "asked for"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) {
        return std::string(param.param.name);
    });

// One row of the parsing table. The output is a std::string because two rows build theirs from the
// length limits.
struct OutputCase {
    const char* name;
    std::string output;
    Outcome outcome;
    // The renderer's name when answered, else a part of the reason.
    const char* expected;
};

class GlProbeOutput : public ::testing::TestWithParam<OutputCase> {};

// An answer's name must match exactly, while a failure's detail only has to contain the expected
// part.
TEST_P(GlProbeOutput, OnlyOneLineNamingARendererIsAnAnswer) {
    const OutputCase& c = GetParam();
    ExpectProbeAnswer(ParseGlProbeOutput(c.output), c.outcome, c.expected);
}

// An answer is a single line that starts with "gl-renderer" and ends in a newline. The newline
// proves the line is whole: "gl-renderer llvm" without it could be the front of a longer name, so
// it fails as cut off. A "gl-error" line also fails, but its text is carried into the detail. The
// longName and endless rows go exactly one character past their limits and are built from the
// constants, so they follow if a limit changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlProbeOutput,
    ::testing::Values(
        OutputCase{"named", "gl-renderer llvmpipe (LLVM 15.0.6, 256 bits)\n", Outcome::Answered,
                   "llvmpipe (LLVM 15.0.6, 256 bits)"},
        OutputCase{"driverError", "gl-error no OpenGL context: GLX not found\n", Outcome::Failed,
                   "GLX not found"},
        OutputCase{"nothing", "", Outcome::Failed, "printed nothing"},
        OutputCase{"cutOff", "gl-renderer llvm", Outcome::Failed, "cut off"},
        OutputCase{"twoLines", "gl-renderer a\ngl-renderer b\n", Outcome::Failed, "one line"},
        OutputCase{"controlCharacters", "gl-renderer a\x1b[2Jb\n", Outcome::Failed, "one line"},
        OutputCase{"otherText", "Mesa warning: something\n", Outcome::Failed, "not a renderer"},
        OutputCase{"emptyName", "gl-renderer \n", Outcome::Failed, "empty"},
        OutputCase{"longName",
                   "gl-renderer " + std::string(kMaxGlRendererNameLength + 1, 'x') + "\n",
                   Outcome::Failed, "longer than"},
        OutputCase{"endless", std::string(GlProbe::kMaxOutputBytes + 1, 'y'), Outcome::Failed,
                   "more than"}),
    [](const ::testing::TestParamInfo<OutputCase>& param) {
        // The generator must return a std::string, so the row's C string is converted.
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace eng
