/*
 * Checks the command line parser purely through its result, which holds an options struct and an
 * error text that is empty on success. The first tests cover accepted options and the defaults. A
 * table of bad argument lists then fixes the exact wording of each error, so changing a message in
 * the parser means changing the table too. The last test covers a combination that is valid only
 * as a whole.
 */
#include "game/app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using game::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--dt",         "0.04",        "--frames",
                               "100",        "--data-dir",   "saves",       "--assets",
                               "a",          "--screenshot", "s.png",       "--script",
                               "x.txt",      "--windowed",   "--update",    "http://127.0.0.1:8000",
                               "--lang",     "de",           "--text-size", "125"});
    // An assertion rather than an expectation, since the options mean little once parsing has
    // failed.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    // This must stop the test when the value is absent, because the next line dereferences the
    // optional.
    ASSERT_TRUE(r.options.fixedDeltaTime);
    EXPECT_FLOAT_EQ(*r.options.fixedDeltaTime, 0.04f);
    EXPECT_EQ(r.options.maxFrames, 100);
    EXPECT_EQ(r.options.dataDir, "saves");
    EXPECT_EQ(r.options.assetsDir, "a");
    EXPECT_EQ(r.options.screenshotFile, "s.png");
    EXPECT_EQ(r.options.scriptFile, "x.txt");
    EXPECT_TRUE(r.options.windowed);
    EXPECT_EQ(r.options.updateUrl, "http://127.0.0.1:8000");
    // The language is stored as a number, not as its code: "de" stands eighth in the list that the
    // --lang error prints, counting from one.
    EXPECT_EQ(r.options.language, 8);
    EXPECT_EQ(r.options.textSize, 125);

    // --update-golden is accepted here because --replay accompanies it; alone it is an error, as
    // the table below shows.
    auto replay = ParseCommandLine({"--replay", "a.rec", "--update-golden"});
    ASSERT_EQ(replay.error, "");
    EXPECT_EQ(replay.options.replayFile, "a.rec");
    EXPECT_TRUE(replay.options.updateGolden);
    // A recording may be driven by a script, whereas a replay rejects one because the recording
    // already holds that input.
    EXPECT_EQ(ParseCommandLine({"--record", "b.rec", "--script", "x"}).options.recordFile, "b.rec");
    EXPECT_EQ(ParseCommandLine({"--renderer", "software"}).options.renderer, "software");
    EXPECT_TRUE(ParseCommandLine({"--probe-gl"}).options.probeGl);
}

TEST(CommandLine, NothingGivenMeansDefaults) {
    // The optional fields stay empty instead of taking a number, so the caller can tell an option
    // that was not given from one given with an ordinary value.
    auto r = ParseCommandLine({});
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.fixedDeltaTime);
    EXPECT_FALSE(r.options.maxFrames);
    EXPECT_FALSE(r.options.language);
}

struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

class CommandLineErrors : public ::testing::TestWithParam<BadCase> {};

// Only the error is compared, so nothing is promised here about the options after a failure.
TEST_P(CommandLineErrors, NamesWhatIsWrong) {
    EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error);
}

// The table covers three kinds of mistake. Values must parse to their last character, so "12x" and
// "150%" fail although they begin with a number, and "nan" is refused because it is not above 0. A
// missing value and an empty one have different messages. Options that conflict are refused in
// whichever order they come, as the two --probe-gl cases show. A new option that starts play or
// picks a mode needs its exclusions added here.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(
        BadCase{{"--bogus"}, "unknown option: --bogus"}, BadCase{{"--dt"}, "--dt needs a value"},
        BadCase{{"--dt", "fast"}, "--dt takes seconds above 0 and at most 10, not 'fast'"},
        BadCase{{"--dt", "0"}, "--dt takes seconds above 0 and at most 10, not '0'"},
        BadCase{{"--dt", "nan"}, "--dt takes seconds above 0 and at most 10, not 'nan'"},
        BadCase{{"--frames", "-3"}, "--frames takes a whole number of at least 1, not '-3'"},
        BadCase{{"--frames", "0"}, "--frames takes a whole number of at least 1, not '0'"},
        BadCase{{"--frames", "12x"}, "--frames takes a whole number of at least 1, not '12x'"},
        BadCase{{"--data-dir", ""}, "--data-dir needs a non-empty value"},
        BadCase{{"--fullscreen", "--windowed"}, "--fullscreen and --windowed exclude each other"},
        BadCase{{"--check-layout", "--script", "a.script"},
                "--check-layout excludes --autoplay and --script"},
        BadCase{{"--update-golden"}, "--update-golden needs --golden-dir or --replay"},
        BadCase{{"--record", "a.rec", "--autoplay"},
                "--record and --replay exclude --autoplay, --check-layout, --update and "
                "--update-check"},
        BadCase{{"--replay", "a.rec", "--check-layout"},
                "--record and --replay exclude --autoplay, --check-layout, --update and "
                "--update-check"},
        BadCase{{"--record", "a.rec", "--replay", "b.rec"},
                "--record and --replay exclude each other"},
        BadCase{{"--replay", "a.rec", "--script", "a.script"},
                "--replay excludes --script (the recording holds the script's input)"},
        BadCase{{"--replay", "a.rec", "--data-dir", "saves"},
                "--replay plays in a throwaway data folder and takes no --data-dir"},
        BadCase{{"--replay", ""}, "--replay needs a non-empty value"},
        BadCase{{"--lang"}, "--lang needs a value"},
        BadCase{{"--text-size", "120"}, "--text-size takes 100, 125 or 150, not '120'"},
        BadCase{{"--text-size", "150%"}, "--text-size takes 100, 125 or 150, not '150%'"},
        BadCase{{"--lang", "it"},
                "--lang takes one of zh-Hans, zh-Hant, en, ja, ko, es, fr, de, hi, ru, pt, nl, tr, "
                "sv, not 'it'"},
        BadCase{{"--json"}, "--json needs --history"},
        BadCase{{"--history", "--autoplay"},
                "--history excludes --autoplay, --script, --update and --update-check"},
        BadCase{{"--history", "--update", "http://127.0.0.1:1"},
                "--history excludes --autoplay, --script, --update and --update-check"},
        BadCase{{"--update", "http://127.0.0.1:1", "--update-check", "http://127.0.0.1:1"},
                "--update and --update-check exclude each other"},
        BadCase{{"--record", "a.rec", "--update-check", "http://127.0.0.1:1"},
                "--record and --replay exclude --autoplay, --check-layout, --update and "
                "--update-check"},
        BadCase{{"--renderer", "opengl"}, "--renderer takes auto, gpu or software, not 'opengl'"},
        // The probe is the game run again by itself: nothing it is given can make it play.
        BadCase{{"--probe-gl", "--autoplay"}, "--probe-gl takes no other options"},
        BadCase{{"--windowed", "--probe-gl"}, "--probe-gl takes no other options"}));

// --json is an error without --history, so the two are tested together; --data-dir may join them,
// although --replay refuses it.
TEST(CommandLine, TheHistoryIsPrintedAsTextOrJsonFromTheGivenDataFolder) {
    auto r = ParseCommandLine({"--history", "--json", "--data-dir", "d"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.history);
    EXPECT_TRUE(r.options.json);
    EXPECT_EQ(r.options.dataDir, "d");
}

}  // namespace
