/*
 * Checks game::AudioTools against a silent audio device: stored mute switches, music restarts, the
 * choice of sound slots, sounds with several takes and missing sources. The fixture writes small
 * WAV files, registers the components and describes a scene with one music source and nine sound
 * sources. A test calls Start, asks for sounds through the static AudioTools functions and then
 * runs AudioFrame, which advances the world and then the device, so that requested clips arrive
 * and playback time passes. AudioTools, Settings, AppPaths and TimeControl keep process-wide
 * state, which the fixture resets between tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/AppPaths.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/SilentAudioDevice.h"
#include "game/core/TimeControl.h"
#include "game/resources/AudioTools.h"
#include "game/resources/SoundVariants.h"
#include "tests/game/ui/UIFixture.h"

namespace {

// A mono 16-bit WAV of `seconds` of silence.
std::string Wav(double seconds) {
    const std::uint32_t rate = 8000;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes out first whatever the host's
        // byte order.
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // The RIFF size leaves out its own eight-byte preamble: 36 bytes of remaining headers plus two
    // bytes per sample. For 0.1 seconds that is 800 samples and 36 + 1600 = 1636.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM, and the next value is the single channel.
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, two for each mono sample, followed by the two-byte block size and the 16
    // bits per sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    out.append(samples * 2, '\0');
    return out;
}

std::string AudioScene() {
    std::string scene =
        "node AudioTools\n  component AudioTools\n  node MusicSource\n"
        "    component AudioSource\n";
    for (int i = 0; i < 9; ++i)
        scene += "  node SoundSource" + std::to_string(i) + "\n    component AudioSource\n";
    return scene;
}

class AudioToolsTest : public uitest::UIFixture {
  protected:
    AudioToolsTest() {
        game::AudioTools::Reset();
        // The path is set before the settings are reset, so a Settings instance created afterwards
        // already sees the temporary folder.
        eng::AppPaths::SetPersistentDataPath(data.Path().string());
        eng::Settings::ResetInstance();
        eng::RegisterAudioSource();
        eng::ComponentRegistry::Register("AudioTools", [](eng::ComponentFields&) {
            return std::make_unique<game::AudioTools>();
        });
        // Ten sounds for nine sources, so one test can ask for more than the slots hold.
        for (int i = 0; i < 10; ++i)
            assets.Write("ResSound/s" + std::to_string(i) + "_soundpkg.wav", Wav(0.1));
        assets.Write("ResSound/logo1_soundpkg.wav", Wav(5.0));
        scene = AudioScene();
    }
    ~AudioToolsTest() override {
        // The world is inherited and would otherwise outlive device and data, which are destroyed
        // before the base class. It also has to go before the static state below is reset, while
        // its components can still rely on it.
        world.reset();
        game::AudioTools::Reset();
        eng::Settings::ResetInstance();
        eng::AppPaths::Reset();
        game::TimeControl::ResetInstance();
    }

    void AudioFrame(float dt = 0.05f) {
        Frame(dt);
        device.Update(dt);
    }

    // Dereferences the slot without a check, so i must be within the slot table: 0 to 8 for the
    // nine sources in the scene.
    static game::AudioPlayerInfo& Sound(int i) {
        return *game::AudioTools::m_SoundPlayer[static_cast<std::size_t>(i)];
    }
    static game::AudioPlayerInfo& Music() { return *game::AudioTools::m_MusicPlayer; }

    eng::SilentAudioDevice device;
    testing_support::TempFolder data;
};

TEST_F(AudioToolsTest, StoredSwitchesMuteMusicAndSoundAndAMutedSoundStartsNothing) {
    struct Case {
        const char* music;
        const char* sound;
        bool musicMuted;
        bool soundOpen;
    };
    // The rows cover no stored value, both off, only sound off, and only music off. \"yes\" in the
    // last shows that the sound switch need not be \"1\" to count as on.
    for (const Case& c : {Case{nullptr, nullptr, false, true}, Case{"0", "0", true, false},
                          Case{"1", "0", false, false}, Case{"0", "yes", true, true}}) {
        SCOPED_TRACE(std::string(c.music ? c.music : "-") + "/" + (c.sound ? c.sound : "-"));
        auto& settings = eng::Settings::Instance();
        // Clears the values of the previous case, so that a null entry really means nothing is
        // stored.
        settings.DeleteAll();
        if (c.music)
            settings.SetString("Music", c.music);
        if (c.sound)
            settings.SetString("Sound", c.sound);
        Start();
        EXPECT_EQ(Music().audioSource->Mute(), c.musicMuted);
        EXPECT_EQ(Sound(0).audioSource->Mute(), !c.soundOpen);
        const int id = game::AudioTools::PlaySound("s1_soundpkg");
        // Slot 0 can also be a real id, but fresh slots are handed out from 8 downwards, so a
        // first sound that was accepted cannot return 0 here.
        EXPECT_EQ(id != 0, c.soundOpen);
        if (!c.soundOpen) {
            for (int i = 0; i < 9; ++i)
                EXPECT_TRUE(Sound(i).name.empty());
        }
    }
}

TEST_F(AudioToolsTest, TheSameTrackRestartsFromTheStartWithoutAReload) {
    Start();
    game::AudioTools::PlayMusic("logo", 0.6f, true);
    EXPECT_TRUE(Music().name.empty()) << "names under five characters are ignored";
    game::AudioTools::PlayMusic("logo1_soundpkg", 0.6f, true);
    EXPECT_FALSE(Music().isPlaying()) << "the clip starts when it arrives";
    AudioFrame();
    ASSERT_TRUE(Music().isPlaying());
    EXPECT_TRUE(Music().audioSource->Loop());
    // Twenty frames of 0.05 seconds make one second, well past the 0.5 checked below and well
    // short of the end of the five-second clip.
    for (int i = 0; i < 20; ++i)
        AudioFrame();
    EXPECT_GT(Music().audioSource->Position(), 0.5);
    game::AudioTools::PlayMusic("logo1_soundpkg", 0.3f, true);
    // No frame runs between the request and this check, so the rewind happens inside PlayMusic
    // itself.
    EXPECT_NEAR(Music().audioSource->Position(), 0.0, 1e-6);
    EXPECT_FLOAT_EQ(Music().audioSource->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(Music().vol, 0.6f) << "the slot keeps its own values";
    game::AudioTools::StopMusic();
    EXPECT_TRUE(Music().name.empty());
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(AudioToolsTest, AFinishedSoundIsReplayedAtOnceFromItsSlot) {
    Start();
    const int id = game::AudioTools::PlaySound("s1_soundpkg");
    EXPECT_EQ(id, 8) << "fresh slots are taken from the last";
    AudioFrame();
    EXPECT_TRUE(Sound(8).isPlaying());
    // Six frames are 0.3 seconds, enough for the 0.1 second clip to end.
    for (int i = 0; i < 6; ++i)
        AudioFrame();
    ASSERT_FALSE(Sound(8).isPlaying());
    EXPECT_EQ(game::AudioTools::PlaySound("s1_soundpkg", 0.5f, 1.0f), 8);
    EXPECT_TRUE(Sound(8).isPlaying()) << "no new request: it plays in the same frame";
}

TEST_F(AudioToolsTest, TheTenthSoundTakesTheSlotUsedLongestAgo) {
    Start();
    AudioFrame();
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i) {
        ids.push_back(game::AudioTools::PlaySound("s" + std::to_string(i) + "_soundpkg"));
        AudioFrame();
    }
    // Nine requests use up slots 8 to 0. The tenth goes back to 8, which was taken first and so
    // has waited longest.
    EXPECT_EQ(ids, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, 8}));
    EXPECT_EQ(Sound(8).name, "s9_soundpkg");
    EXPECT_TRUE(Sound(8).isPlaying());
    game::AudioTools::StopSound(8);
    EXPECT_TRUE(Sound(8).name.empty());
    EXPECT_FALSE(Sound(8).isPlaying());
}

TEST_F(AudioToolsTest, ASoundWithTakesPlaysEachOfThemAndNothingElse) {
    const std::set<std::string> takes = {"jinbi_soundpkg", "jinbi_2_soundpkg", "jinbi_3_soundpkg"};
    for (const std::string& take : takes)
        assets.Write("ResSound/" + take + ".wav", Wav(0.1));
    Start();
    AudioFrame();
    std::set<std::string> heard;
    // If the three takes are equally likely, the chance that a given one stays unheard in 60 tries
    // is (2/3)^60, about 3 in 100 billion.
    for (int i = 0; i < 60; ++i) {
        const int id = game::AudioTools::PlaySound("jinbi_soundpkg");
        ASSERT_GE(id, 0);
        // The slot records the name of the take that was picked, not the name that was asked for.
        heard.insert(Sound(id).name);
        AudioFrame();
        ASSERT_TRUE(Sound(id).isPlaying()) << Sound(id).name << " did not play";
    }
    EXPECT_EQ(heard, takes);
    // A sound without takes is always itself.
    const int id = game::AudioTools::PlaySound("s1_soundpkg");
    EXPECT_EQ(Sound(id).name, "s1_soundpkg");
}

TEST(SoundVariants, NamesEachTakeBeforeTheKindSuffix) {
    // The count includes the plain name itself: three means the plain file plus takes 2 and 3, and
    // one means there are no extra takes.
    EXPECT_EQ(game::SoundVariantCount("jinbi_soundpkg"), 3);
    EXPECT_EQ(game::SoundVariantCount("baozha_soundpkg"), 1);
    EXPECT_EQ(game::SoundVariantName("jinbi_soundpkg", 1), "jinbi_soundpkg");
    EXPECT_EQ(game::SoundVariantName("h10_soundpkg", 3), "h10_3_soundpkg");
}

TEST_F(AudioToolsTest, MissingSourcesAreLoggedAndLeaveTheirSlotsSilent) {
    // Replaces the fixture's scene with one that has no source nodes. One error is expected for
    // each of the nine sound slots, and PlaySound must still return an id that can be looked up.
    scene = "node AudioTools\n  component AudioTools\n";
    Start();
    EXPECT_EQ(uitest::ErrorsReading(log, "sound init error"), 9);
    const int id = game::AudioTools::PlaySound("s1_soundpkg");
    AudioFrame();
    EXPECT_FALSE(Sound(id).isPlaying());
}

}  // namespace
