#pragma once

#include <map>
#include <memory>

#include "engine/media/AudioDevice.h"
#include "engine/media/ClipInfo.h"

namespace eng {

// Plays nothing, but keeps every voice's state and position as a real device would, moving
// them on by the time given to Update. The headless front end and tests use it.
class SilentAudioDevice final : public AudioDevice {
  public:
    struct Voice {
        VoiceParams params;
        VoiceState state = VoiceState::Playing;
        double position = 0.0;
        double length = 0.0;
    };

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

    // Voices playing or paused, by id.
    const std::map<VoiceId, Voice>& Voices() const { return voices_; }
    // How many voices are audible now (playing, volume above 0).
    int AudibleCount() const;
    // Voices started so far, failures not counted.
    std::int64_t StartCount() const { return starts_; }

  private:
    struct KnownLength {
        // Tells a clip still alive from a later one made at the same address.
        std::weak_ptr<const AudioClipAsset> clip;
        double seconds = 0.0;
    };

    Voice* Find(VoiceId voice);
    // ClipLength, read once for each clip that lives: reading it walks the whole file.
    double LengthOf(const std::shared_ptr<const AudioClipAsset>& clip);

    std::map<VoiceId, Voice> voices_;
    std::map<const AudioClipAsset*, KnownLength> lengths_;
    VoiceId next_ = 1;
    std::int64_t starts_ = 0;
};

}  // namespace eng
