#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/media/AudioDevice.h"
#include "engine/resources/Asset.h"

namespace eng {

// Plays one clip on the node it sits on, through the current audio device. Only a source
// that is enabled on an active node in the world plays; disabling it stops it.
class AudioSource final : public Cloneable<AudioSource> {
  public:
    AudioSource() = default;
    // Copies the settings and the clip, not the playing voice.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // A new clip stops what was playing.
    void SetClip(std::shared_ptr<const AudioClipAsset> clip);
    const std::shared_ptr<const AudioClipAsset>& Clip() const { return clip_; }

    float Volume() const { return volume_; }
    // Clamped to 0..1; applies at once to a playing clip.
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // Kept and handed to the device, which plays at normal speed (SDL_mixer cannot resample).
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Mute() const { return mute_; }
    // A muted source goes on playing silently, so its position keeps moving.
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    // Plays each time the source becomes active and enabled.
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool Streamed() const { return streamed_; }
    // Decode while playing (long music) rather than once into memory; takes effect on Play.
    void SetStreamed(bool streamed) { streamed_ = streamed; }

    // Seconds into the clip: where it plays or paused, or where the next Play starts.
    double Position() const;
    // Clamped to the clip. A playing clip jumps there at once; otherwise the next Play (or
    // UnPause) starts there.
    void SetPosition(double seconds);

    // Starts the clip at the position set with SetPosition (else at the start). A paused
    // clip without a new position resumes where it paused; a playing one starts over.
    // Nothing happens without a clip; a source that is not active and enabled logs a warning.
    void Play();
    void Pause();
    void UnPause();
    // Ends playback; the position goes back to the start.
    void Stop();
    // Playing now (muted included); false when paused, stopped or finished.
    bool IsPlaying() const;
    bool IsPaused() const;

    std::string_view TypeName() const override { return "AudioSource"; }
    void WriteFields(FieldWriter& out) const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioDevice* LiveDevice() const;
    VoiceState CurrentState() const;
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
    void StartAt(double seconds);
    void ReleaseVoice();
    double ClampToClip(double seconds) const;

    std::shared_ptr<const AudioClipAsset> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    bool streamed_ = false;

    std::weak_ptr<AudioDevice*> device_;
    VoiceId voice_ = 0;
    std::optional<double> nextStart_;
};

// Registers "AudioSource" with the component registry (fields: volume, loop, pitch, mute,
// playOnAwake, streamed). Safe to call more than once.
void RegisterAudioSource();

}  // namespace eng
