/*
 * Holds the settings of one sound and turns them into a voice on an AudioDevice. A voice is known
 * by two members together: voice_, the id, and device_, a weak handle to the device that gave it
 * out, which may die before the source does. Starting always goes through StartAt, which releases
 * the old voice first, so a source has at most one. nextStart_ keeps a position chosen while
 * nothing plays; while set, it takes precedence over the voice's own position, and the next start
 * uses it up.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"

namespace eng {

// voice_, device_ and nextStart_ keep their defaults; sharing the voice would let the copy's
// destructor stop the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      streamed_(other.streamed_) {}

AudioSource::~AudioSource() {
    ReleaseVoice();
}

AudioDevice* AudioSource::LiveDevice() const {
    // A device can be gone in two ways: the handle has expired, or it is still held elsewhere and
    // reads null because ~AudioDevice cleared it.
    auto handle = device_.lock();
    return handle ? *handle : nullptr;
}

VoiceState AudioSource::CurrentState() const {
    AudioDevice* device = LiveDevice();
    // A clip that ran out leaves voice_ set, so a nonzero id alone does not mean that something
    // plays.
    return device && voice_ != 0 ? device->State(voice_) : VoiceState::Stopped;
}

void AudioSource::ReleaseVoice() {
    if (AudioDevice* device = LiveDevice(); device && voice_ != 0)
        device->Stop(voice_);
    voice_ = 0;
    device_.reset();
}

double AudioSource::ClampToClip(double seconds) const {
    seconds = std::max(seconds, 0.0);
    if (!clip_)
        return seconds;
    const double length = AudioDevice::Current().ClipLength(*clip_);
    // With a length of 10, -2 becomes 0 and 14 becomes 10. A length of 0 means it could not be
    // read, and then 14 stays 14.
    return length > 0.0 ? std::min(seconds, length) : seconds;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClipAsset> clip) {
    ReleaseVoice();
    nextStart_.reset();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Sends the effective volume, so a change made while muted stays silent and is heard after
    // unmuting.
    if (AudioDevice* device = LiveDevice(); device && voice_ != 0)
        device->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioDevice* device = LiveDevice(); device && voice_ != 0)
        device->SetLoop(voice_, loop_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (AudioDevice* device = LiveDevice(); device && voice_ != 0)
        device->SetPitch(voice_, pitch_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioDevice* device = LiveDevice(); device && voice_ != 0)
        device->SetVolume(voice_, EffectiveVolume());
}

double AudioSource::Position() const {
    if (nextStart_)
        return *nextStart_;
    AudioDevice* device = LiveDevice();
    return device && voice_ != 0 ? device->Position(voice_) : 0.0;
}

void AudioSource::SetPosition(double seconds) {
    seconds = ClampToClip(seconds);
    if (CurrentState() == VoiceState::Playing) {
        // The device interface has no seek, so a jump is a new voice started at the new place.
        StartAt(seconds);
        return;
    }
    nextStart_ = seconds;
}

// `seconds` is passed by value because UnPause hands in *nextStart_, which is reset here.
void AudioSource::StartAt(double seconds) {
    ReleaseVoice();
    nextStart_.reset();
    AudioDevice& device = AudioDevice::Current();
    VoiceParams params;
    params.clip = clip_;
    params.volume = EffectiveVolume();
    params.pitch = pitch_;
    params.loop = loop_;
    params.streamed = streamed_;
    params.startSeconds = seconds;
    voice_ = device.Start(params);
    // After a failed start both members stay empty, and the source counts as stopped.
    if (voice_ != 0)
        device_ = device.Handle();
}

void AudioSource::Play() {
    if (!clip_)
        return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + (node() ? node()->Path() : std::string()) +
                     "\": cannot play while disabled or inactive");
        return;
    }
    // A paused voice with a new position set is not resumed but replaced through StartAt.
    // LiveDevice() cannot be null inside, since Paused is reported only by a live device.
    if (CurrentState() == VoiceState::Paused && !nextStart_) {
        LiveDevice()->Resume(voice_);
        return;
    }
    StartAt(nextStart_.value_or(0.0));
}

void AudioSource::Pause() {
    if (CurrentState() == VoiceState::Playing)
        LiveDevice()->Pause(voice_);
}

void AudioSource::UnPause() {
    if (CurrentState() != VoiceState::Paused)
        return;
    if (nextStart_) {
        StartAt(*nextStart_);
        return;
    }
    LiveDevice()->Resume(voice_);
}

void AudioSource::Stop() {
    ReleaseVoice();
    nextStart_.reset();
}

bool AudioSource::IsPlaying() const {
    return CurrentState() == VoiceState::Playing;
}

bool AudioSource::IsPaused() const {
    return CurrentState() == VoiceState::Paused;
}

void AudioSource::OnEnable() {
    if (playOnAwake_)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

// Writes just what differs from the defaults, so these must match the ones RegisterAudioSource
// starts from. The clip is not written.
void AudioSource::WriteFields(FieldWriter& out) const {
    if (volume_ != 1.0f)
        out.Write("volume", volume_);
    if (loop_)
        out.Write("loop", true);
    if (pitch_ != 1.0f)
        out.Write("pitch", pitch_);
    if (mute_)
        out.Write("mute", true);
    if (playOnAwake_)
        out.Write("playOnAwake", true);
    if (streamed_)
        out.Write("streamed", true);
}

void RegisterAudioSource() {
    ComponentRegistry::Register("AudioSource", [](ComponentFields& f) {
        auto source = std::make_unique<AudioSource>();
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false, mute = false, playOnAwake = false, streamed = false;
        f.Read("volume", volume);
        f.Read("pitch", pitch);
        f.Read("loop", loop);
        f.Read("mute", mute);
        f.Read("playOnAwake", playOnAwake);
        f.Read("streamed", streamed);
        // Tested on the raw value, because SetVolume would quietly clamp 1.5 to 1.
        if (volume < 0.0f || volume > 1.0f)
            f.Fail("volume", "volume must be between 0 and 1");
        source->SetVolume(volume);
        source->SetPitch(pitch);
        source->SetLoop(loop);
        source->SetMute(mute);
        source->SetPlayOnAwake(playOnAwake);
        source->SetStreamed(streamed);
        return source;
    });
}

}  // namespace eng
