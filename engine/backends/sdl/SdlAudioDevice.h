#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/media/AudioDevice.h"
#include "engine/media/PeakLimiter.h"

namespace eng {

// Plays clips through SDL_mixer, mixed in float and kept under -1 dBFS by a peak limiter so
// that overlapping sounds never clip. Sounds are decoded once per clip into memory (Mix_Chunk);
// streamed voices (music) decode while they play (Mix_Music), one at a time: starting a
// streamed voice stops the one before. Pitch is recorded but not applied: SDL_mixer has no
// resampling per channel.
class SdlAudioDevice final : public AudioDevice {
  public:
    // The device, or null (with a warning naming SDL's reason) when no audio output opens.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    VoiceId Start(const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPitch(VoiceId voice, float pitch) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    double ClipLength(const AudioClipAsset& clip) override;
    void Update(double unscaledSeconds) override;
    void Suspend(bool sounds, bool music) override;

    struct Voice;

  private:
    SdlAudioDevice();
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    bool StartChunk(Voice& voice, double startSeconds);
    bool StartMusic(Voice& voice, double startSeconds);
    int FreeChannel();
    void Halt(Voice& voice);
    bool Suspended(const Voice& voice) const;
    // SDL_mixer's hook on the finished mix, on the audio thread.
    static void LimitMix(void* limiter, std::uint8_t* stream, int bytes);

    std::map<VoiceId, std::unique_ptr<Voice>> voices_;
    // Which voice each mixer channel plays, 0 for none.
    std::vector<VoiceId> channelOwner_;
    VoiceId musicOwner_ = 0;
    VoiceId next_ = 1;
    int frequency_ = 0;
    int bytesPerFrame_ = 4;
    bool suspendSounds_ = false;
    bool suspendMusic_ = false;
    // Voices paused by Suspend, resumed when it ends.
    std::set<VoiceId> suspended_;
    // Touched only by the audio thread once the mixer runs.
    std::unique_ptr<PeakLimiter> limiter_;
};

}  // namespace eng
