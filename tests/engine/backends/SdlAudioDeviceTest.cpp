/*
 * Plays generated WAV clips on an SdlAudioDevice and follows each voice through the id that Start
 * returned, checking its state and position. Every test gets a freshly opened device from the
 * fixture and asserts that it exists before using it. The dummy driver has to be chosen before
 * that device opens. Sound advances in real time, so the tests use clips of five seconds where a
 * voice must not end by itself and of 0.05 seconds where it should.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "tests/engine/media/TestClips.h"

namespace eng {
namespace {

using test::WavClip;

// SDL's dummy driver consumes sound in real time without a sound card.
class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    // Belongs here and not in SetUp: the device member opens while the fixture is being
    // constructed, which comes before SetUp. The final 1 replaces a driver already set in the
    // environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // Polls until the voice stops; a generous bound, not a timing check.
    static bool WaitUntilStopped(SdlAudioDevice& device, VoiceId voice) {
        // 500 rounds of 10 ms give a voice at least five seconds to stop before the wait fails.
        for (int i = 0; i < 500; ++i) {
            // The step of 0.01 seconds matches the sleep below.
            device.Update(0.01);
            if (device.State(voice) == VoiceState::Stopped)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Open can yield null, hence the assertion that begins each test.
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open();
};

TEST_F(SdlAudioDeviceTest, SoundsPlayPauseResumeAndStop) {
    ASSERT_NE(device, nullptr);
    // Streamed and fully decoded voices must behave alike, so both go through the same sequence.
    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "decoded once");
        VoiceParams params;
        params.clip = WavClip(5.0);
        params.streamed = streamed;
        const VoiceId voice = device->Start(params);
        // Zero is what Start returns on failure, so it is never a usable voice.
        ASSERT_NE(voice, 0u);
        EXPECT_EQ(device->State(voice), VoiceState::Playing);
        device->Pause(voice);
        EXPECT_EQ(device->State(voice), VoiceState::Paused);
        const double pausedAt = device->Position(voice);
        // Gives the driver time to move on; a pause that changed only the reported state would let
        // the position drift.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_DOUBLE_EQ(device->Position(voice), pausedAt);
        device->Resume(voice);
        EXPECT_EQ(device->State(voice), VoiceState::Playing);
        device->Stop(voice);
        EXPECT_EQ(device->State(voice), VoiceState::Stopped);
        EXPECT_DOUBLE_EQ(device->Position(voice), 0.0);
    }
}

TEST_F(SdlAudioDeviceTest, SuspendingPausesWhatPlaysAndResumesOnlyThat) {
    ASSERT_NE(device, nullptr);
    VoiceParams sound;
    sound.clip = WavClip(5.0);
    VoiceParams music = sound;
    music.streamed = true;
    const VoiceId playing = device->Start(sound);
    const VoiceId pausedByGame = device->Start(sound);
    const VoiceId track = device->Start(music);
    device->Pause(pausedByGame);

    // The first pair is passed to Suspend, the second is the state expected afterwards for the
    // plain sound and for the streamed track.
    struct Case {
        bool sounds, music;
        VoiceState sound, track;
    };
    // The rows run in order on the same voices, so each starts from the state the one before left.
    // The second row thus checks that the track resumes while the sounds stay suspended, and the
    // third that the sounds come back too.
    const std::vector<Case> cases = {
        {true, true, VoiceState::Paused, VoiceState::Paused},
        {true, false, VoiceState::Paused, VoiceState::Playing},  // music kept on
        {false, false, VoiceState::Playing, VoiceState::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sounds) + std::to_string(c.music));
        device->Suspend(c.sounds, c.music);
        EXPECT_EQ(device->State(playing), c.sound);
        EXPECT_EQ(device->State(track), c.track);
        // What the game paused itself stays paused either way.
        EXPECT_EQ(device->State(pausedByGame), VoiceState::Paused);
    }

    // A sound started while suspended waits for the window to come back.
    device->Suspend(true, true);
    const VoiceId late = device->Start(sound);
    EXPECT_EQ(device->State(late), VoiceState::Paused);
    // Stopped while suspended, so the resume that follows must not bring it back to life.
    device->Stop(playing);
    device->Suspend(false, false);
    EXPECT_EQ(device->State(late), VoiceState::Playing);
    EXPECT_EQ(device->State(playing), VoiceState::Stopped);
}

// Both clips last 0.05 seconds, so the loop flag is what sets the two voices apart.
TEST_F(SdlAudioDeviceTest, AShortSoundEndsAndLoopingOnesGoOn) {
    ASSERT_NE(device, nullptr);
    VoiceParams once;
    once.clip = WavClip(0.05);
    const VoiceId shortVoice = device->Start(once);
    VoiceParams looping;
    looping.clip = WavClip(0.05);
    looping.loop = true;
    const VoiceId loopVoice = device->Start(looping);
    EXPECT_TRUE(WaitUntilStopped(*device, shortVoice));
    EXPECT_EQ(device->State(loopVoice), VoiceState::Playing);
    // The length is asked of the clip, not of a voice, so it is still available after the voice
    // has ended.
    EXPECT_DOUBLE_EQ(device->ClipLength(*once.clip), 0.05);
}

TEST_F(SdlAudioDeviceTest, ManySoundsAtOnceGetChannels) {
    ASSERT_NE(device, nullptr);
    VoiceParams params;
    params.clip = WavClip(5.0);
    std::vector<VoiceId> voices;
    // All forty voices share one clip and have to be playing together, so none may be refused or
    // take another's place.
    for (int i = 0; i < 40; ++i)
        voices.push_back(device->Start(params));
    for (VoiceId v : voices)
        EXPECT_EQ(device->State(v), VoiceState::Playing);
    // A new streamed voice replaces the previous streamed one only.
    params.streamed = true;
    // At most one streamed voice plays at a time: starting the second stops the first, while the
    // forty plain voices are left alone.
    const VoiceId first = device->Start(params);
    const VoiceId second = device->Start(params);
    EXPECT_EQ(device->State(first), VoiceState::Stopped);
    EXPECT_EQ(device->State(second), VoiceState::Playing);
    EXPECT_EQ(device->State(voices.front()), VoiceState::Playing);
}

TEST_F(SdlAudioDeviceTest, ABrokenClipIsAnErrorNamingItsFile) {
    ASSERT_NE(device, nullptr);
    LogCapture log;
    // Starts from a well-formed clip and alters just the two bytes of one field, so the encoding
    // is the only thing wrong with it.
    Bytes bytes = test::MakeWav(1.0);
    bytes[20] = 0x55;  // an unknown sample encoding
    bytes[21] = 0x55;
    VoiceParams params;
    params.clip = std::make_shared<AudioClipAsset>("Sound/odd.wav", bytes, AudioFormat::Wav);
    // Start reports a clip it cannot decode through a zero id and a logged error, not an
    // exception.
    EXPECT_EQ(device->Start(params), 0u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Sound/odd.wav: cannot decode sound"))
        << (log.Lines().empty() ? "" : log.Lines().back().text);
}

}  // namespace
}  // namespace eng
