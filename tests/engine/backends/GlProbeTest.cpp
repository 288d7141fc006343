// The probe's child process, played by small shell scripts: what each prints or does is what
// a broken, hanging or hostile driver could.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/backends/sdl/GlProbe.h"
#include "tests/engine/backends/ProbeAnswerCheck.h"

namespace eng {
namespace {

using namespace std::chrono_literals;
using Outcome = GlProbeAnswer::Outcome;

std::unique_ptr<GlProbe> Shell(const std::string& script, std::chrono::milliseconds limit = 5s) {
    return GlProbe::Start({"/bin/sh", "-c", script}, limit);
}

struct ChildCase {
    const char* name;
    const char* script;
    Outcome outcome;
    // The renderer's name when answered, else a part of the reason.
    const char* expected;
};

class GlProbeChild : public ::testing::TestWithParam<ChildCase> {};

TEST_P(GlProbeChild, GivesAnAnswerOrSaysWhyNot) {
    const ChildCase& c = GetParam();
    auto probe = Shell(c.script);
    ASSERT_NE(probe, nullptr);
    ExpectProbeAnswer(probe->WaitFor(4s), c.outcome, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlProbeChild,
    ::testing::Values(
        ChildCase{"answers", "echo 'gl-renderer softpipe'", Outcome::Answered, "softpipe"},
        ChildCase{"answersLate", "sleep 0.2; echo 'gl-renderer softpipe'", Outcome::Answered,
                  "softpipe"},
        ChildCase{"crashes", "echo 'gl-renderer x'; kill -SEGV $$", Outcome::Failed, "signal 11"},
        ChildCase{"failsQuietly", "exit 3", Outcome::Failed, "status 3"},
        ChildCase{"namesButFails", "echo 'gl-renderer x'; exit 4", Outcome::Failed, "status 4"},
        ChildCase{"reportsItsError", "echo 'gl-error no OpenGL context'; exit 1", Outcome::Failed,
                  "no OpenGL context"},
        ChildCase{"printsGarbage", "printf 'gl-renderer \\001\\002\\n'", Outcome::Failed,
                  "one line"},
        // Output without end is cut at the bound and the child ended, not read to its end.
        ChildCase{"neverStopsPrinting", "yes gl-renderer", Outcome::Failed, "more than"}),
    [](const ::testing::TestParamInfo<ChildCase>& param) { return std::string(param.param.name); });

TEST(GlProbe, AChildThatHangsIsEndedAtItsTimeLimit) {
    const auto start = GlProbe::Clock::now();
    auto probe = Shell("sleep 30", 200ms);
    EXPECT_EQ(probe->Poll().outcome, Outcome::Pending);
    const GlProbeAnswer answer = probe->WaitFor(10s);
    EXPECT_EQ(answer.outcome, Outcome::TimedOut);
    EXPECT_NE(answer.detail.find("200 ms"), std::string::npos) << answer.detail;
    EXPECT_LT(GlProbe::Clock::now() - start, 5s) << "the wait ends with the child";
}

TEST(GlProbe, AProgramThatCannotRunFails) {
    auto probe = GlProbe::Start({"/nonexistent/tencards", "--probe-gl"}, 5s);
    const GlProbeAnswer answer = probe->WaitFor(4s);
    EXPECT_EQ(answer.outcome, Outcome::Failed);
    EXPECT_NE(answer.detail.find("127"), std::string::npos) << answer.detail;
    EXPECT_EQ(GlProbe::Start({}, 5s)->Answer().outcome, Outcome::Failed);
}

TEST(GlProbe, DroppingAProbeEndsItsChild) {
    // The child writes a mark only if it outlives its probe.
    const std::string mark = ::testing::TempDir() + "glprobe-outlived";
    std::remove(mark.c_str());
    Shell("sleep 0.5; touch '" + mark + "'").reset();
    std::this_thread::sleep_for(800ms);
    EXPECT_NE(access(mark.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace eng
