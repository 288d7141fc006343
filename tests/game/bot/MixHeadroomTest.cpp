#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/backends/sdl/SdlAudioDevice.h"
#include "game/bot/Autoplay.h"
#include "game/bot/BotSession.h"
#include "game/resources/AudioTools.h"
#include "game/setup/GameSetup.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr double kPlaySeconds = 20.0;

std::vector<float> ReadFloats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples;
    float sample = 0.0f;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    return samples;
}

// The bot plays a battle in real time, taking a card as soon as it may, with the music and every
// sound going through the real mixer into SDL's disk driver; every two seconds a pile-up such as
// a meteor makes (gold, a hit, a swing and a blast at once) joins in. The mix never clips.
TEST(MixHeadroom, ABusyBattleThroughTheRealMixerNeverClips) {
    game::ThrowawayFolder data;
    const std::filesystem::path mix = data.Path() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mix.c_str(), 1);
    game::SetUpGame();
    game::BotPlan plan;
    plan.runs = 20;
    plan.stage = 301;
    plan.hero = 1;
    plan.seed = 11;
    game::BotSession session(TC_TEST_ASSET_DIR, data.Path(), plan);
    auto device = eng::SdlAudioDevice::Open();
    ASSERT_NE(device, nullptr) << "SDL's disk audio driver did not open";

    // The menus and the first deal go by at full speed; the battle then plays in real time.
    int frames = 0;
    const auto inBattle = [] {
        const auto& music = game::AudioTools::m_MusicPlayer;
        return music && music->name == "battle1_soundpkg" && music->isPlaying();
    };
    while (!inBattle() && frames < 20000) {
        ASSERT_TRUE(session.Step());
        device->Update(kFrameSeconds);
        ++frames;
    }
    ASSERT_TRUE(inBattle()) << "no battle music after " << frames << " frames";
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto next = start;
    // Sounds started: a slot that goes from quiet to playing.
    int sounds = 0;
    std::array<bool, game::AudioTools::SOUND_PLAYER_COUNT> playing{};
    auto pileUp = start + std::chrono::seconds(2);
    while (Clock::now() - start < std::chrono::duration<double>(kPlaySeconds)) {
        if (!session.Step())
            break;
        if (Clock::now() >= pileUp) {
            pileUp += std::chrono::seconds(2);
            for (const char* sound :
                 {"jinbi_soundpkg", "h1_soundpkg", "jian_soundpkg", "baozha_soundpkg"})
                game::AudioTools::PlaySound(sound);
        }
        device->Update(kFrameSeconds);
        for (std::size_t i = 0; i < playing.size(); ++i) {
            const auto& slot = game::AudioTools::m_SoundPlayer[i];
            const bool now = slot && slot->isPlaying();
            sounds += now && !playing[i] ? 1 : 0;
            playing[i] = now;
        }
        next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(next);
    }
    device.reset();

    const std::vector<float> samples = ReadFloats(mix);
    // At least half the time played reached the file, as stereo float frames.
    ASSERT_GT(samples.size(), static_cast<std::size_t>(kPlaySeconds / 2 * 44100 * 2));
    int clipped = 0;
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
        if (std::fabs(s) >= 1.0f)
            ++clipped;
    }
    EXPECT_EQ(clipped, 0) << "samples at or over full scale; the loudest was " << peak;
    // The master limiter holds the mix at -1 dBFS.
    EXPECT_LE(peak, 0.9f);
    EXPECT_GT(peak, 0.1f) << "the mix is all but silent: nothing played";
    // Every turn plays a sound or two: gold, a swing, a hit.
    EXPECT_GE(sounds, 30) << "too few sounds to make the battle busy";
}

}  // namespace
