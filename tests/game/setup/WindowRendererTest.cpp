/*
 * Checks how the preferred window renderer is worked out from three sources, and how a GL renderer
 * name is kept in the settings file between runs. The parameterised cases write a settings file,
 * parse a command line and hand both to ReadWindowRendererSetup() with a value for the SDL
 * variable. The command line outranks the SDL variable, which outranks the stored setting; with
 * none of them usable the preference is Automatic. The two plain tests go through the file as
 * well: one writes with RememberGlRenderer() and reopens, the other reads a file with a damaged
 * line.
 */
#include "game/setup/WindowRenderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/app/CommandLine.h"
#include "tests/engine/core/TempDir.h"

namespace game {
namespace {

using eng::RendererPreference;

// Binary mode keeps "\n" as one byte on all platforms. The temporary stream is closed at the end
// of the statement, so the text is in the file before a Settings object opens it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct SetupCase {
    const char* name;
    std::vector<std::string> args;
    // Null stands for an unset variable and "" for one set to nothing; the cases expect both to
    // leave the decision to the settings.
    const char* sdlRenderDriver;
    // The settings file's lines.
    std::string settings;
    RendererPreference preference;
    // The wording that names the deciding source, or "" when no source decided and the preference
    // is the default.
    const char* askedBy;
    const char* remembered;
};

class WindowRendererSetupTest : public ::testing::TestWithParam<SetupCase> {};

TEST_P(WindowRendererSetupTest, TheCommandLineThenSdlThenTheSettingsDecide) {
    const SetupCase& c = GetParam();
    eng::LogCapture quiet;
    eng::test::TempDir dir;
    WriteFile(dir.File("settings.txt"), "# tencards settings\n" + c.settings);
    const eng::Settings settings(dir.File("settings.txt"));
    const auto parsed = ParseCommandLine(c.args);
    // A failed parse ends the case here, so its options are never used for the checks below.
    ASSERT_EQ(parsed.error, "");
    const WindowRendererSetup setup =
        ReadWindowRendererSetup(settings, parsed.options, c.sdlRenderDriver);
    EXPECT_EQ(setup.preference, c.preference);
    EXPECT_EQ(setup.askedBy, c.askedBy);
    EXPECT_EQ(setup.rememberedGlRenderer, c.remembered);
}

constexpr auto kAuto = RendererPreference::Automatic;
constexpr auto kGpu = RendererPreference::Accelerated;
constexpr auto kSoftware = RendererPreference::Software;

// The last argument turns the name field into the test's name, so names must be unique and hold
// only letters, digits or underscores. In commandLineOverAll all three sources are filled:
// "--renderer gpu" beats both the driver "software" and the stored "software". An explicit "auto"
// is also a decision: it overrides the stored gpu and is reported in askedBy.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRendererSetupTest,
    ::testing::Values(
        // A settings file from before the renderer was chosen.
        SetupCase{"oldFile", {}, nullptr, "i Language 1\n", kAuto, "", ""},
        SetupCase{"remembered",
                  {},
                  nullptr,
                  "s GlRenderer llvmpipe (LLVM 15.0.6, 256 bits)\n",
                  kAuto,
                  "",
                  "llvmpipe (LLVM 15.0.6, 256 bits)"},
        SetupCase{
            "storedGpu", {}, nullptr, "s Renderer gpu\n", kGpu, "the settings' Renderer gpu", ""},
        SetupCase{"storedSoftware",
                  {},
                  nullptr,
                  "s Renderer software\n",
                  kSoftware,
                  "the settings' Renderer software",
                  ""},
        SetupCase{"storedUnknown", {}, nullptr, "s Renderer vulkan\n", kAuto, "", ""},
        SetupCase{"sdlOverSettings",
                  {},
                  "opengl",
                  "s Renderer software\n",
                  kGpu,
                  "SDL_RENDER_DRIVER=opengl",
                  ""},
        SetupCase{"emptySdlVariable",
                  {},
                  "",
                  "s Renderer software\n",
                  kSoftware,
                  "the settings' Renderer software",
                  ""},
        SetupCase{"commandLineOverAll",
                  {"--renderer", "gpu"},
                  "software",
                  "s Renderer software\n",
                  kGpu,
                  "--renderer gpu",
                  ""},
        SetupCase{"commandLineAuto",
                  {"--renderer", "auto"},
                  nullptr,
                  "s Renderer gpu\n",
                  kAuto,
                  "--renderer auto",
                  ""},
        // Hand-edited or damaged values are asked again, never passed on.
        SetupCase{"rememberedOfTheOtherKind", {}, nullptr, "i GlRenderer 3\n", kAuto, "", ""},
        SetupCase{"rememberedTooLong",
                  {},
                  nullptr,
                  "s GlRenderer " + std::string(300, 'x') + "\n",
                  kAuto,
                  "",
                  ""},
        SetupCase{"rememberedWithControls", {}, nullptr, "s GlRenderer a\\nb\n", kAuto, "", ""}),
    [](const ::testing::TestParamInfo<SetupCase>& param) { return std::string(param.param.name); });

TEST(WindowRendererSettings, TheProbesAnswerSurvivesReopeningBesideTheOtherSettings) {
    eng::LogCapture quiet;
    eng::test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    // The backslash matters: the file uses escapes such as \n within a value, so a plain backslash
    // must come back as one backslash after writing and reading.
    const std::string name = "Mesa Intel(R) UHD Graphics 620 (KBL GT2) \\ 100%";
    {
        // The inner scope destroys this object before the file is opened again, so the checks
        // below see what reached the file and not what was held in memory.
        eng::Settings settings(file);
        settings.SetInt("Language", 4);
        RememberGlRenderer(settings, name);
        // Garbage is not stored over a good answer.
        RememberGlRenderer(settings, "bad\nname");
        // An empty name is refused like the one with a line feed, so the earlier good name stays.
        RememberGlRenderer(settings, "");
    }
    const eng::Settings again(file);
    EXPECT_EQ(again.GetInt("Language"), 4);
    EXPECT_EQ(ReadWindowRendererSetup(again, {}, nullptr).rememberedGlRenderer, name);
}

TEST(WindowRendererSettings, ADamagedLineIsReportedAndTheRestKept) {
    eng::LogCapture log;
    eng::test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    WriteFile(file, "# tencards settings\ns GlRenderer softpipe\nx Renderer gpu\ni Language 2\n");
    const eng::Settings settings(file);
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Warning, "line 3"));
    const WindowRendererSetup setup = ReadWindowRendererSetup(settings, {}, nullptr);
    // The damaged line said gpu, so Automatic shows that its value was dropped and not half used.
    EXPECT_EQ(setup.preference, RendererPreference::Automatic);
    EXPECT_EQ(setup.rememberedGlRenderer, "softpipe");
    EXPECT_EQ(settings.GetInt("Language"), 2);
}

}  // namespace
}  // namespace game
