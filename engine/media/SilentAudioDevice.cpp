/*
 * Simulates playback with a map of voices whose positions move only in Update. Start reads the
 * clip's length and adds a voice; the controls look it up by id and do nothing when it is gone. A
 * voice leaves the map when it is stopped or reaches its end without looping, so a missing id
 * means stopped. Lengths are remembered per clip address, each with a weak pointer that shows
 * whether the entry still belongs to that clip.
 */
#include "engine/media/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

// Only looks into the remembered lengths and adds nothing to them, since a weak pointer cannot be
// made from the plain reference. An unreadable clip gives 0.
double SilentAudioDevice::ClipLength(const AudioClipAsset& clip) {
    // A clip still alive at the address a started one had is that clip.
    if (auto known = lengths_.find(&clip);
        known != lengths_.end() && known->second.clip.lock().get() == &clip)
        return known->second.seconds;
    // Read from the header: DecodeOnce keeps one decoded form per asset, and that slot belongs
    // to the device that really decodes sound.
    try {
        return ReadClipInfo(clip.EncodedBytes(), clip.Format(), clip.SourcePath()).lengthSeconds;
    } catch (const ClipInfoError& e) {
        Log::Error(e.what());
        return 0.0;
    }
}

// Needs a non-null clip, which Start has checked.
double SilentAudioDevice::LengthOf(const std::shared_ptr<const AudioClipAsset>& clip) {
    if (auto known = lengths_.find(clip.get());
        known != lengths_.end() && known->second.clip.lock() == clip)
        return known->second.seconds;
    // Runs only when a length is not known yet, which keeps the map from growing with dead clips
    // at no cost to repeated starts.
    std::erase_if(lengths_, [](const auto& entry) { return entry.second.clip.expired(); });
    const double seconds = ClipLength(*clip);
    // A clip that cannot be read is told again at every start.
    if (seconds > 0.0)
        lengths_[clip.get()] = KnownLength{clip, seconds};
    return seconds;
}

VoiceId SilentAudioDevice::Start(const VoiceParams& params) {
    if (!params.clip) {
        Log::Error("Audio: cannot start a voice without a clip");
        return 0;
    }
    const double length = LengthOf(params.clip);
    // A length of 0 must not get in: Update divides by it in fmod when a voice loops.
    if (length <= 0.0)
        return 0;
    Voice voice;
    voice.params = params;
    voice.length = length;
    voice.position = std::clamp(params.startSeconds, 0.0, length);
    // Ids begin at 1 and are not reused, so 0 can stand for a failed start and an old id cannot
    // reach a newer voice.
    const VoiceId id = next_++;
    voices_.emplace(id, std::move(voice));
    ++starts_;
    return id;
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioDevice::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioDevice::Pause(VoiceId voice) {
    if (Voice* v = Find(voice))
        v->state = VoiceState::Paused;
}

void SilentAudioDevice::Resume(VoiceId voice) {
    if (Voice* v = Find(voice))
        v->state = VoiceState::Playing;
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice))
        v->params.volume = volume;
}

void SilentAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice))
        v->params.loop = loop;
}

void SilentAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice))
        v->params.pitch = pitch;
}

VoiceState SilentAudioDevice::State(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? VoiceState::Stopped : it->second.state;
}

double SilentAudioDevice::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

// Paused voices keep their position, and a step of zero or less changes nothing.
void SilentAudioDevice::Update(double unscaledSeconds) {
    if (unscaledSeconds <= 0.0)
        return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.state == VoiceState::Playing) {
            v.position += unscaledSeconds;
            if (v.position >= v.length) {
                if (!v.params.loop) {
                    // erase gives the next voice, so the loop must skip its own increment here.
                    it = voices_.erase(it);
                    continue;
                }
                // Carries the overshoot into the next round, even across several rounds: at length
                // 2.0, position 1.9 plus 0.3 wraps to 0.2.
                v.position = std::fmod(v.position, v.length);
            }
        }
        ++it;
    }
}

int SilentAudioDevice::AudibleCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const auto& entry) {
        return entry.second.state == VoiceState::Playing && entry.second.params.volume > 0.0f;
    }));
}

}  // namespace eng
