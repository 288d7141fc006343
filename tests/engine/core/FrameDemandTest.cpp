/*
 * Checks how soon the engine asks for another frame, first by telling FrameDemand its needs
 * directly, then by stepping a world and reading what the frame told. Time and FrameDemand are
 * static state, so the table test resets both around its cases. In the world tests Step runs
 * frames, Soonest gives the need the last one left, and Take empties the journal so that later
 * checks see newer entries alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameDemand.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/core/TestComponents.h"

namespace eng {
namespace {

struct DemandCase {
    std::string name;
    float timeScale;
    std::function<void()> tell;
    // Empty when no frame is needed at all; 0.0 when one is needed at once.
    std::optional<double> soonest;
};

// A scaled wait is divided by the time scale: 0.5 at scale 2 is 0.25 real seconds, and at scale 0
// it never comes due, so it asks for nothing. An unscaled wait ignores the scale.
TEST(FrameDemandTest, SoonestIsTheEarliestNeedInUnscaledSeconds) {
    const DemandCase cases[] = {
        {"nothing told", 1.0f, [] {}, std::nullopt},
        {"scaled at 1", 1.0f, [] { FrameDemand::Within(0.5); }, 0.5},
        {"scaled at double speed", 2.0f, [] { FrameDemand::Within(0.5); }, 0.25},
        {"scaled on a stopped clock", 0.0f, [] { FrameDemand::Within(0.5); }, std::nullopt},
        {"unscaled on a stopped clock", 0.0f, [] { FrameDemand::WithinUnscaled(0.5); }, 0.5},
        {"the earliest of several", 1.0f,
         [] {
             // The middle call holds the smallest wait, 0.75, so neither the first nor the last
             // one told may simply win.
             FrameDemand::Within(2.0);
             FrameDemand::WithinUnscaled(0.75);
             FrameDemand::Within(1.0);
         },
         0.75},
        {"now beats any wait", 1.0f,
         [] {
             FrameDemand::Within(1.0);
             FrameDemand::Now();
         },
         0.0},
        {"a need already past is now", 1.0f, [] { FrameDemand::Within(-3.0); }, 0.0},
    };
    for (const DemandCase& c : cases) {
        Time::Reset();
        FrameDemand::Clear();
        // The scale has to be set after the reset and before the need is told, or the case would
        // be measured at the wrong speed.
        Time::SetTimeScale(c.timeScale);
        c.tell();
        const std::optional<double> soonest = FrameDemand::Soonest();
        // Must stop the test on a mismatch, since the next check dereferences both optionals.
        ASSERT_EQ(soonest.has_value(), c.soonest.has_value()) << c.name;
        if (c.soonest) {
            EXPECT_NEAR(*soonest, *c.soonest, 1e-9) << c.name;
        }
    }
    // Keeps the last case's time scale and need from reaching other tests in the same process.
    Time::Reset();
    FrameDemand::Clear();
}

class FrameDemandWorld : public ::testing::Test, public test::WorldFixture {};

// Adds a component to its node on its first Update: the newcomer missed this frame's Start pass.
class Adder : public Cloneable<Adder> {
  public:
    explicit Adder(std::vector<std::string>* journal) : journal_(journal) {}

  protected:
    void Update() override {
        // Runs in the middle of the update pass; the flag keeps later frames from adding another
        // Recorder.
        if (!added_)
            node()->AddComponent<test::Recorder>(journal_, "late");
        added_ = true;
    }

  private:
    std::vector<std::string>* journal_;
    bool added_ = false;
};

TEST_F(FrameDemandWorld, AFrameTellsItsWaitingStepsAndForgetsTheLastFrame) {
    world.Invoke([] {}, 1.0);
    // A need left from before the frame. Step must drop it, or the answer below would be 0.0
    // instead of the 1.0 - 0.25 = 0.75 still to wait.
    FrameDemand::Now();
    Step(1, 0.25f);
    ASSERT_TRUE(FrameDemand::Soonest());
    EXPECT_NEAR(*FrameDemand::Soonest(), 0.75, 1e-6);
    // Brings the clock to 4 * 0.25 = 1.0, exact in binary, so the waiting step runs in the last of
    // these frames.
    Step(3, 0.25f);
    ASSERT_TRUE(FrameDemand::Soonest());
    EXPECT_EQ(*FrameDemand::Soonest(), 0.0) << "what the step set going shows next frame";
    Step(1, 0.25f);
    EXPECT_FALSE(FrameDemand::Soonest()) << "nothing waits any more";
}

TEST_F(FrameDemandWorld, AComponentAddedAfterTheStartPassNeedsTheNextFrameAndStartsThen) {
    Node* root = world.CreateRoot("root");
    root->AddComponent<Adder>(&journal);
    Step(1);
    ASSERT_TRUE(FrameDemand::Soonest());
    EXPECT_EQ(*FrameDemand::Soonest(), 0.0);
    // Drops what the first frame wrote, so a "late:Start" found below can only come from the
    // second.
    Take();
    Step(1);
    const std::vector<std::string> seen = Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "late:Start"), seen.end());
    // Both components are still active here: having an Update is not in itself a reason to ask for
    // a frame.
    EXPECT_FALSE(FrameDemand::Soonest());
}

struct StartCase {
    std::string name;
    // Makes the component; gives the change that enables it, made between frames.
    std::function<std::function<void()>(World&)> make;
};

// Whatever way a component comes to be enabled, it starts on the first frame after.
TEST_F(FrameDemandWorld, EveryComponentStartsOnTheFrameAfterItIsEnabled) {
    const StartCase cases[] = {
        {"added to an active node",
         [this](World& w) {
             return std::function<void()>(
                 [this, &w] { w.CreateRoot("a")->AddComponent<test::Recorder>(&journal, "c"); });
         }},
        {"its node activated",
         [this](World& w) {
             Node* node = w.CreateRoot("b");
             // Hidden before the component is added, so the component has never been enabled when
             // the frames below run.
             node->SetActive(false);
             node->AddComponent<test::Recorder>(&journal, "c");
             return std::function<void()>([node] { node->SetActive(true); });
         }},
        {"enabled itself",
         [this](World& w) {
             auto* c = w.CreateRoot("d")->AddComponent<test::Recorder>(&journal, "c");
             // Disabled before any frame has run, so its Start is still owed.
             c->SetEnabled(false);
             return std::function<void()>([c] { c->SetEnabled(true); });
         }},
    };
    // The cases share one world and the name "c", so the journal is emptied before each change is
    // made.
    for (const StartCase& c : cases) {
        const std::function<void()> enable = c.make(world);
        Step(3);
        Take();
        enable();
        Step(1);
        const std::vector<std::string> seen = Take();
        EXPECT_NE(std::find(seen.begin(), seen.end(), "c:Start"), seen.end()) << c.name;
    }
}

}  // namespace
}  // namespace eng
