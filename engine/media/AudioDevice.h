#pragma once

#include <cstdint>
#include <memory>

#include "engine/resources/Asset.h"

namespace eng {

// A sound being played by a device; 0 is "no voice". Ids are never reused by a device.
using VoiceId = std::uint64_t;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceParams {
    std::shared_ptr<const AudioClipAsset> clip;
    // 0..1; a muted source passes 0 and keeps playing.
    float volume = 1.0f;
    // Recorded only: neither device changes the playback speed.
    float pitch = 1.0f;
    bool loop = false;
    // Decoded while it plays (long music) instead of decoded once into memory.
    bool streamed = false;
    double startSeconds = 0.0;
};

// Plays clips. Main thread only. The most recently constructed device that still lives is
// the current one; with none alive, Current() gives a silent device.
class AudioDevice {
  public:
    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    static AudioDevice& Current();

    // Starts a voice; 0 with an error log naming the clip when it cannot be played.
    virtual VoiceId Start(const VoiceParams& params) = 0;
    // Unknown or finished voices are ignored by all of these.
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;

    // Stopped for unknown voices and for voices that reached the end of a clip not looping.
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip; 0 for a stopped voice.
    virtual double Position(VoiceId voice) const = 0;
    // The clip's length in seconds; 0 when it cannot be read.
    virtual double ClipLength(const AudioClipAsset& clip) = 0;

    // Once per frame from the front end.
    virtual void Update(double unscaledSeconds) { (void)unscaledSeconds; }

    // While the window is away: pauses the sounds and (streamed) music playing now and those
    // started meanwhile; false again resumes exactly the voices this paused.
    virtual void Suspend(bool sounds, bool music) {
        (void)sounds;
        (void)music;
    }

    // Tells whether this device still lives; held by sources that started voices on it.
    std::weak_ptr<AudioDevice*> Handle() const { return self_; }

  private:
    std::shared_ptr<AudioDevice*> self_;
};

}  // namespace eng
