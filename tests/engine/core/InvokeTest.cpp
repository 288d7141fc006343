/*
 * Checks actions that a world runs once their delay in scaled time has passed. Note makes actions
 * that write to the journal, Step moves the clock and runs what is due, and Take returns and
 * empties what was written. The tests cover order, time scale, owners, cancelling, scheduling from
 * within a frame, and exceptions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/core/TestComponents.h"

namespace eng {
namespace {

using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WaitingSteps : public ::testing::Test, public test::WorldFixture {
  protected:
    // The action holds its own copy of the text but reaches the journal through this, so it must
    // not outlive the fixture.
    std::function<void()> Note(std::string text) {
        return [this, text] { journal.push_back(text); };
    }
};

TEST_F(WaitingSteps, RunWhenScaledTimeIsDueInDueOrder) {
    world.Invoke(Note("late"), 0.5);
    world.Invoke(Note("early"), 0.2);
    world.Invoke(Note("same time, scheduled second"), 0.2);
    Step(1, 0.1f);
    EXPECT_THAT(Take(), IsEmpty());
    // The clock is now at 0.2, where two actions fall due together; ties run in the order they
    // were scheduled.
    Step(1, 0.1f);
    EXPECT_THAT(Take(), ElementsAre("early", "same time, scheduled second"));
    Step(3, 0.1f);
    EXPECT_THAT(Take(), ElementsAre("late"));
    EXPECT_EQ(world.PendingInvokeCount(), 0);
}

TEST_F(WaitingSteps, TimeScaleZeroFreezesAndHalfSlowsThem) {
    world.Invoke(Note("fired"), 1.0);
    Time::SetTimeScale(0.0f);
    Step(100, 0.1f);
    EXPECT_THAT(Take(), IsEmpty());
    Time::SetTimeScale(0.5f);
    // Each frame now counts 0.1 * 0.5 = 0.05, so 19 frames reach 0.95 and the twentieth reaches
    // 1.0. The 100 frozen frames added nothing.
    Step(19, 0.1f);
    EXPECT_THAT(Take(), IsEmpty());
    Step(1, 0.1f);
    EXPECT_THAT(Take(), ElementsAre("fired"));
}

TEST_F(WaitingSteps, DieWithTheirOwnerAndCanBeCancelled) {
    Node* root = world.CreateRoot("root");
    auto* owner = root->AddComponent<Recorder>(nullptr, "owner");
    auto* other = root->AddComponent<Recorder>(nullptr, "other");
    owner->Invoke(Note("owned"), 0.1);
    // An owner passed to the world ties the action to it just as calling Invoke on the component
    // does.
    world.Invoke(Note("owned too"), 0.1, owner);
    const InvokeId kept = other->Invoke(Note("kept"), 0.1);
    const InvokeId cancelled = world.Invoke(Note("cancelled"), 0.1);
    EXPECT_TRUE(world.CancelInvoke(cancelled));
    EXPECT_FALSE(world.CancelInvoke(cancelled));
    Destroy(owner);
    EXPECT_TRUE(world.IsInvokePending(kept));
    // Of four actions, one was cancelled and two went with their owner at once, without a frame in
    // between.
    EXPECT_EQ(world.PendingInvokeCount(), 1);
    Step(2, 0.1f);
    EXPECT_THAT(Take(), ElementsAre("kept"));
}

TEST_F(WaitingSteps, StepScheduledFromAStepWaitsForALaterFrame) {
    world.Invoke(
        [this] {
            journal.push_back("first");
            // Even a zero delay waits for the next frame, so an action that keeps rescheduling
            // itself cannot hold up the current one.
            world.Invoke(Note("chained"), 0.0);
        },
        0.0);
    Step();
    EXPECT_THAT(Take(), ElementsAre("first"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("chained"));
}

TEST_F(WaitingSteps, RunAfterUpdateInTheSameFrame) {
    Node* root = world.CreateRoot("root");
    auto* r = root->AddComponent<Recorder>(&journal, "r");
    r->onUpdate = [this](Recorder& self) {
        if (self.updates == 1)
            self.Invoke(Note("step"), 0.0);
    };
    Take();
    Step();
    EXPECT_THAT(Take(), ElementsAre("r:Start", "r:Update", "step"));
}

TEST_F(WaitingSteps, ThrowingStepIsLoggedAndOthersRun) {
    LogCapture log;
    world.Invoke([] { throw std::runtime_error("step failed"); }, 0.1);
    // Due at the same time but scheduled second, so it runs only if the exception before it does
    // not end the pass.
    world.Invoke(Note("after"), 0.1);
    Step();
    EXPECT_THAT(Take(), ElementsAre("after"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "step failed"));
}

}  // namespace
}  // namespace eng
