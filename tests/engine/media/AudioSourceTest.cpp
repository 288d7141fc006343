/*
 * Plays clips through AudioSource on a silent device and checks both ends: what the source reports
 * and which voices the device holds. A source is never handed a device; it plays on the one that
 * is current, which a newer device takes over while it lives. Time passes for a voice when a test
 * calls the device's Update, so positions can be compared exactly. The last test sends the
 * settings through the node template text instead.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/SilentAudioDevice.h"
#include "tests/engine/media/TestClips.h"

namespace eng {
namespace {

using test::WavClip;

// A source on a node in a world, with a silent device whose clock the test moves.
class AudioSourceTest : public ::testing::Test {
  protected:
    // Time is global state, so it is reset here and again in the destructor to keep one test from
    // affecting the next.
    AudioSourceTest() {
        Time::Reset();
        source = world.CreateRoot("AudioTools")->AddComponent<AudioSource>();
        source->SetClip(WavClip(2.0));
    }
    ~AudioSourceTest() override { Time::Reset(); }

    // The world is declared before the device and so is destroyed after it. At teardown the source
    // therefore outlives its device.
    World world;
    SilentAudioDevice device;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayPauseResumeStopFollowTheClock) {
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    device.Update(0.5);
    EXPECT_DOUBLE_EQ(source->Position(), 0.5);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // The clock runs on for a second while paused and the position stays at 0.5; the later 0.25
    // then gives 0.75, not 1.75.
    device.Update(1.0);
    EXPECT_DOUBLE_EQ(source->Position(), 0.5);

    source->UnPause();
    device.Update(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Position(), 0.75);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    EXPECT_DOUBLE_EQ(source->Position(), 0.0);
    // Stop gives the voice back to the device, whereas a pause keeps it for resuming.
    EXPECT_TRUE(device.Voices().empty());
}

TEST_F(AudioSourceTest, PlayResumesAPausedClipAndRestartsAPlayingOne) {
    source->Play();
    device.Update(0.5);
    source->Pause();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Position(), 0.5);
    // A start count still at 1 shows that the paused voice was continued and not replaced by a new
    // one set to the same position.
    EXPECT_EQ(device.StartCount(), 1);

    // Play on a source that is already playing goes back to the beginning and leaves one voice, so
    // the sound does not overlap itself.
    source->Play();
    EXPECT_DOUBLE_EQ(source->Position(), 0.0);
    EXPECT_EQ(device.Voices().size(), 1u);
}

TEST_F(AudioSourceTest, AClipEndsUnlessItLoops) {
    source->Play();
    // The clip lasts 2.0 seconds, so 2.5 runs past its end; the source stops by itself and its
    // position returns to 0.
    device.Update(2.5);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Position(), 0.0);

    source->SetLoop(true);
    source->Play();
    device.Update(2.5);
    EXPECT_TRUE(source->IsPlaying());
    // Looping carries the excess over: 2.5 seconds into a 2.0 second clip is 0.5 into the second
    // round.
    EXPECT_DOUBLE_EQ(source->Position(), 0.5);

    // Turning looping off while it plays lets it end at the clip's end.
    source->SetLoop(false);
    // From 0.5 another 1.6 reaches 2.1, just past the end of the clip.
    device.Update(1.6);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PositionSetBeforePlayOrWhilePausedIsWhereItStarts) {
    // There is no voice yet, so the source has to remember the position and hand it over when Play
    // starts one.
    source->SetPosition(1.25);
    EXPECT_DOUBLE_EQ(source->Position(), 1.25);
    source->Play();
    EXPECT_DOUBLE_EQ(source->Position(), 1.25);
    device.Update(0.25);
    EXPECT_DOUBLE_EQ(source->Position(), 1.5);

    source->Pause();
    // A jump while paused takes effect on resuming, which continues from 0.25 and not from the 1.5
    // where it was paused.
    source->SetPosition(0.25);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Position(), 0.25);

    // Playing: the jump is immediate; beyond the clip it is clamped to its end.
    source->SetPosition(0.75);
    EXPECT_DOUBLE_EQ(source->Position(), 0.75);
    source->SetPosition(-3.0);
    EXPECT_DOUBLE_EQ(source->Position(), 0.0);
    source->Stop();
    // The limits hold without a voice too: 99 becomes the clip's length, 2.0.
    source->SetPosition(99.0);
    EXPECT_DOUBLE_EQ(source->Position(), 2.0);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStoppingAndSettingsReachThePlayingVoice) {
    source->SetVolume(0.6f);
    source->SetPitch(1.5f);
    source->Play();
    ASSERT_EQ(device.Voices().size(), 1u);
    const auto& voice = device.Voices().begin()->second;
    EXPECT_FLOAT_EQ(voice.params.volume, 0.6f);
    EXPECT_FLOAT_EQ(voice.params.pitch, 1.5f);

    source->SetMute(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(device.AudibleCount(), 0);
    // The position moves on although nothing is audible. It advances by the plain half second even
    // at pitch 1.5, as the silent device does not scale its clock by pitch.
    device.Update(0.5);
    EXPECT_DOUBLE_EQ(source->Position(), 0.5);

    source->SetMute(false);
    // The source keeps its volume apart from the mute flag, so unmuting brings back 0.6 without
    // setting it again.
    EXPECT_FLOAT_EQ(device.Voices().begin()->second.params.volume, 0.6f);
    // The setter clamps 3.0 to 1.0, while a template with a volume out of range is rejected as an
    // error.
    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(device.Voices().begin()->second.params.volume, 1.0f);

    // A muted source starts muted.
    source->Stop();
    source->SetMute(true);
    source->Play();
    EXPECT_EQ(device.AudibleCount(), 0);
}

TEST_F(AudioSourceTest, OnlyAnActiveEnabledSourcePlays) {
    LogCapture log;
    source->Play();
    // Deactivating the node ends the voice at once, without waiting for a frame.
    source->node()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(device.Voices().empty());

    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "AudioSource on \"AudioTools\": cannot play while disabled or inactive"));

    // The node is made active again first, so that the disabled component is the one remaining
    // reason for Play to be refused.
    source->node()->SetActive(true);
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    auto* looped = world.CreateRoot("Music")->AddComponent<AudioSource>();
    looped->SetClip(WavClip(1.0));
    looped->SetPlayOnAwake(true);
    // Switching the source off and on gives it a fresh enabling with clip and flag already set,
    // and that is the moment it starts.
    looped->SetEnabled(false);
    EXPECT_FALSE(looped->IsPlaying());
    looped->SetEnabled(true);
    EXPECT_TRUE(looped->IsPlaying());
}

TEST_F(AudioSourceTest, ANewClipOrNoClipStopsAndNothingPlaysWithoutOne) {
    source->Play();
    // Changing the clip stops the old sound and does not start the new one; that takes another
    // Play.
    source->SetClip(WavClip(3.0, "Sound/other.wav"));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(device.Voices().empty());
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

// The device learns a clip's length once; a clip made after another was freed (often where the
// other was) is read afresh.
TEST_F(AudioSourceTest, EveryClipPlaysForItsOwnLength) {
    // The three lengths differ, so a length remembered from an earlier clip would show. The second
    // Play in the inner loop covers a clip the device has already measured.
    for (const double seconds : {1.0, 3.0, 0.5}) {
        source->SetClip(WavClip(seconds));
        for (int start = 0; start < 2; ++start) {
            source->Play();
            ASSERT_EQ(device.Voices().size(), 1u);
            EXPECT_DOUBLE_EQ(device.Voices().begin()->second.length, seconds);
        }
    }
}

TEST_F(AudioSourceTest, ABrokenClipIsAnErrorNamingItsFile) {
    LogCapture log;
    // These four bytes hold the right opening tag but none of the header that must follow it.
    source->SetClip(std::make_shared<AudioClipAsset>("Sound/bad.wav", Bytes{'R', 'I', 'F', 'F'},
                                                     AudioFormat::Wav));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Sound/bad.wav: not a WAV sound (bad RIFF/WAVE header)"));
}

TEST_F(AudioSourceTest, DestroyingTheNodeOrTheDeviceEndsTheVoiceSafely) {
    source->Play();
    Destroy(source->node());
    EXPECT_TRUE(device.Voices().empty());

    auto* other = world.CreateRoot("Other")->AddComponent<AudioSource>();
    other->SetClip(WavClip(1.0));
    {
        // This device becomes the current one for its scope, so the voice appears here and not on
        // the fixture's device.
        SilentAudioDevice shortLived;
        other->Play();
        EXPECT_EQ(shortLived.Voices().size(), 1u);
        EXPECT_TRUE(other->IsPlaying());
    }
    EXPECT_FALSE(other->IsPlaying());
    // The device that held the voice no longer exists, so Stop must cope with having no voice to
    // end.
    other->Stop();
    other->Play();  // on the device that is current again
    EXPECT_EQ(device.Voices().size(), 1u);
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotThePlayingVoice) {
    source->SetVolume(0.3f);
    source->SetLoop(true);
    source->Play();
    auto copy = source->node()->Clone();
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->Volume(), 0.3f);
    EXPECT_TRUE(copied->Loop());
    EXPECT_EQ(copied->Clip(), source->Clip());
    EXPECT_FALSE(copied->IsPlaying());
    // Destroying the copy must not end the original's voice, which it would if the clone had taken
    // over the voice as well.
    copy.reset();
    EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioSourceTemplate, ReadsAndWritesItsFields) {
    // The template text refers to the component by name, so the type is registered before the
    // first parse.
    RegisterAudioSource();
    auto node = ParseNodeTemplate(
        "node MusicSource\n"
        "  component AudioSource\n"
        "    volume 0.6\n"
        "    loop true\n"
        "    pitch 1.2\n"
        "    mute true\n"
        "    playOnAwake true\n"
        "    streamed true\n",
        "AudioTools.node");
    auto* source = node->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(source->Pitch(), 1.2f);
    EXPECT_TRUE(source->Mute());
    EXPECT_TRUE(source->PlayOnAwake());
    EXPECT_TRUE(source->Streamed());

    // Writing the node and parsing the result again shows that the writer emits the fields in a
    // form the reader accepts.
    auto again = ParseNodeTemplate(WriteNodeTemplate(*node), "again.node");
    auto* copy = again->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->Volume(), 0.6f);
    EXPECT_TRUE(copy->Streamed());

    try {
        ParseNodeTemplate("node S\n  component AudioSource\n    volume 2\n", "bad.node");
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        // The volume stands on the third line of the text, and the error points there and not at
        // the component's line.
        EXPECT_EQ(e.line(), 3);
        EXPECT_NE(std::string(e.what()).find("volume must be between 0 and 1"), std::string::npos);
    }
}

}  // namespace
}  // namespace eng
