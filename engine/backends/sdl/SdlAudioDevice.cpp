/*
 * Plays clips through SDL_mixer. Start makes a Voice: a sound is decoded whole and gets a mixer
 * channel, while a streamed clip takes the mixer's single music slot and ends the one before it.
 * channelOwner_ and musicOwner_ hold the voice id using each slot, since a finished channel is
 * given out again; State compares them with what the mixer reports. Update has to run regularly:
 * it drops ended voices and starts the loop that follows a tail.
 */
#include "engine/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>

#include "engine/core/Log.h"
#include "engine/media/ClipInfo.h"

namespace eng {
namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Volumes outside 0 to 1 are clamped before scaling to the mixer's range of 0 to 128: 0.5 gives
// 64, and 1.7 gives 128 like 1.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A clip decoded for the mixer, kept with the asset.
struct DecodedChunk {
    Mix_Chunk* chunk = nullptr;
    explicit DecodedChunk(Mix_Chunk* c) : chunk(c) {}
    ~DecodedChunk() { Mix_FreeChunk(chunk); }
    DecodedChunk(const DecodedChunk&) = delete;
    DecodedChunk& operator=(const DecodedChunk&) = delete;
};

struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

}  // namespace

struct SdlAudioDevice::Voice {
    VoiceParams params;
    // Held by the voice as well, so the samples stay in memory while it plays; tail points into
    // them.
    std::shared_ptr<const DecodedChunk> decoded;
    // Plays the decoded samples from an offset; does not own them.
    std::unique_ptr<Mix_Chunk> tail;
    std::unique_ptr<Mix_Music, MusicDeleter> music;
    // -1 for a voice without a channel: music, or a sound that was halted. The methods below tell
    // sounds from music by this.
    int channel = -1;
    // 0 when the length could not be read; Position then neither wraps nor caps its result.
    double length = 0.0;
    // Position bookkeeping on the wall clock: where it was at `since`, and whether it runs.
    double base = 0.0;
    // While the voice is paused only base counts; Resume sets this anew.
    double since = 0.0;
    bool paused = false;
    // Played from an offset with looping on: the whole clip loops once the tail is done.
    bool loopAfterTail = false;
};

SdlAudioDevice::SdlAudioDevice() = default;

// Each failure undoes the steps before it, because there is no device yet whose destructor would.
// The caller gets null and the log says why.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound output (") + SDL_GetError() + ")");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // Float mixing keeps overlapping sounds above full scale until the limiter brings them
    // back; the output is converted to whatever the sound card takes after that.
    if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        Log::Warning(std::string("Audio: no sound output (") + Mix_GetError() + ")");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    Uint16 format = 0;
    int channels = 0;
    // The device may have been opened with another rate or channel count than asked for, so the
    // real ones are read back. Float stereo gives 32 / 8 * 2 = 8 bytes per frame.
    Mix_QuerySpec(&device->frequency_, &format, &channels);
    device->bytesPerFrame_ = std::max(1, SDL_AUDIO_BITSIZE(format) / 8 * channels);
    // LimitMix reads the stream as floats, so it may be hooked in only for this format.
    if (format == AUDIO_F32SYS) {
        device->limiter_ = std::make_unique<PeakLimiter>(channels, device->frequency_);
        Mix_SetPostMix(&SdlAudioDevice::LimitMix, device->limiter_.get());
    }
    Mix_AllocateChannels(kInitialChannels);
    device->channelOwner_.assign(kInitialChannels, 0);
    return device;
}

// The mixer calls this from its audio thread with the finished mix. The size comes in bytes: 8192
// of them are 2048 float samples, all channels counted together.
void SdlAudioDevice::LimitMix(void* limiter, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<float*>(stream);
    static_cast<PeakLimiter*>(limiter)->Process(
        std::span<float>(samples, static_cast<std::size_t>(bytes) / sizeof(float)));
}

SdlAudioDevice::~SdlAudioDevice() {
    // The order matters: the limiter is unhooked while it still exists, and playback stops before
    // the voices go, because the mixer reads from their tails and music until then.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    voices_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : it->second.get();
}

const SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : it->second.get();
}

// A clip whose header can't be read gets length 0 and an error in the log; Start then begins it at
// 0 whatever offset was asked for.
double SdlAudioDevice::ClipLength(const AudioClipAsset& clip) {
    try {
        return ReadClipInfo(clip.EncodedBytes(), clip.Format(), clip.SourcePath()).lengthSeconds;
    } catch (const ClipInfoError& e) {
        Log::Error(e.what());
        return 0.0;
    }
}

// Mix_Playing counts paused channels too, so a paused voice keeps its place. When all are busy
// their number doubles up to the limit: 16 become 32, and 16, the first new index, is returned. At
// 256 the result is -1.
int SdlAudioDevice::FreeChannel() {
    for (int ch = 0; ch < static_cast<int>(channelOwner_.size()); ++ch) {
        if (!Mix_Playing(ch))
            return ch;
    }
    const int count = static_cast<int>(channelOwner_.size());
    if (count >= kMaxChannels)
        return -1;
    Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
    channelOwner_.resize(std::min(count * 2, kMaxChannels), 0);
    return count;
}

bool SdlAudioDevice::StartChunk(Voice& voice, double startSeconds) {
    Mix_Chunk* whole = voice.decoded->chunk;
    Mix_Chunk* play = whole;
    voice.tail.reset();
    voice.loopAfterTail = false;
    // The time is cut to whole frames before the multiplication, so the tail can't begin in the
    // middle of a sample or with the wrong channel. At 44100 Hz and 8 bytes per frame, 0.5 s gives
    // 22050 * 8 = 176400.
    Uint32 offset = static_cast<Uint32>(startSeconds * frequency_) * bytesPerFrame_;
    if (offset > 0 && offset < whole->alen) {
        voice.tail = std::make_unique<Mix_Chunk>();
        voice.tail->allocated = 0;
        voice.tail->abuf = whole->abuf + offset;
        voice.tail->alen = whole->alen - offset;
        voice.tail->volume = MIX_MAX_VOLUME;
        play = voice.tail.get();
        voice.loopAfterTail = voice.params.loop;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("Audio: all " + std::to_string(kMaxChannels) + " channels busy; " +
                     voice.params.clip->SourcePath() + " not played");
        return false;
    }
    // For Mix_PlayChannel 0 means once and -1 for ever. A tail plays once even when looping is on,
    // since -1 would repeat the tail alone; Update then starts the whole clip.
    const int loops = voice.params.loop && !voice.loopAfterTail ? -1 : 0;
    // Set before playing, so the sound doesn't begin at the level left by the channel's last user.
    Mix_Volume(channel, MixVolume(voice.params.volume));
    if (Mix_PlayChannel(channel, play, loops) < 0) {
        Log::Error("Audio: cannot play " + voice.params.clip->SourcePath() + ": " + Mix_GetError());
        return false;
    }
    voice.channel = channel;
    return true;
}

bool SdlAudioDevice::StartMusic(Voice& voice, double startSeconds) {
    const Bytes& bytes = voice.params.clip->EncodedBytes();
    // The stream reads the clip's bytes in place, so they must stay valid as long as the music is
    // loaded. The 1 below makes the mixer close rw itself.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    voice.music.reset(rw ? Mix_LoadMUS_RW(rw, 1) : nullptr);
    if (!voice.music) {
        Log::Error("Audio: cannot decode " + voice.params.clip->SourcePath() + ": " +
                   Mix_GetError());
        return false;
    }
    // The old music is halted only once the new one has loaded, so a clip that can't be decoded
    // leaves it playing.
    if (musicOwner_ != 0) {
        if (Voice* previous = Find(musicOwner_))
            Halt(*previous);
    }
    Mix_VolumeMusic(MixVolume(voice.params.volume));
    // Here 1 means once, where Mix_PlayChannel takes 0 for that.
    if (Mix_FadeInMusicPos(voice.music.get(), voice.params.loop ? -1 : 1, 0, startSeconds) != 0) {
        Log::Error("Audio: cannot play " + voice.params.clip->SourcePath() + ": " + Mix_GetError());
        voice.music.reset();
        return false;
    }
    return true;
}

VoiceId SdlAudioDevice::Start(const VoiceParams& params) {
    if (!params.clip) {
        Log::Error("Audio: cannot start a voice without a clip");
        return 0;
    }
    auto voice = std::make_unique<Voice>();
    voice->params = params;
    voice->length = ClipLength(*params.clip);
    const double start = std::clamp(params.startSeconds, 0.0, std::max(voice->length, 0.0));
    bool started = false;
    if (params.streamed) {
        started = StartMusic(*voice, start);
    } else {
        try {
            voice->decoded = params.clip->DecodeOnce<DecodedChunk>([](const Bytes& bytes,
                                                                      const std::string& origin) {
                SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
                Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
                // Thrown as ClipInfoError so that the catch below logs it and Start returns 0.
                if (!chunk)
                    throw ClipInfoError(origin + ": cannot decode sound: " + Mix_GetError());
                return std::make_shared<const DecodedChunk>(chunk);
            });
            started = StartChunk(*voice, start);
        } catch (const ClipInfoError& e) {
            Log::Error(e.what());
        }
    }
    if (!started)
        return 0;
    voice->base = start;
    voice->since = Now();
    const VoiceId id = next_++;
    // The owner and the map entry must be in place before Pause is called: it asks State, which
    // would otherwise call the voice stopped.
    if (voice->channel >= 0)
        channelOwner_[voice->channel] = id;
    else
        musicOwner_ = id;
    const bool suspend = Suspended(*voice);
    voices_.emplace(id, std::move(voice));
    if (suspend) {
        Pause(id);
        suspended_.insert(id);
    }
    return id;
}

bool SdlAudioDevice::Suspended(const Voice& voice) const {
    return voice.params.streamed ? suspendMusic_ : suspendSounds_;
}

// Only voices that were playing are noted in suspended_, so one the game had paused itself stays
// paused when the others resume. Ids of voices that have ended are dropped first.
void SdlAudioDevice::Suspend(bool sounds, bool music) {
    suspendSounds_ = sounds;
    suspendMusic_ = music;
    std::erase_if(suspended_, [this](VoiceId id) { return !voices_.count(id); });
    for (auto& [id, voice] : voices_) {
        if (Suspended(*voice)) {
            if (State(id) == VoiceState::Playing) {
                Pause(id);
                suspended_.insert(id);
            }
        } else if (suspended_.erase(id)) {
            Resume(id);
        }
    }
}

// Frees the slot but leaves the voice in voices_. With its owner entry cleared State gives
// Stopped, so Update removes it if the caller doesn't.
void SdlAudioDevice::Halt(Voice& voice) {
    if (voice.channel >= 0) {
        Mix_HaltChannel(voice.channel);
        channelOwner_[voice.channel] = 0;
        voice.channel = -1;
    } else if (voice.music) {
        Mix_HaltMusic();
        voice.music.reset();
        musicOwner_ = 0;
    }
}

void SdlAudioDevice::Stop(VoiceId id) {
    if (Voice* voice = Find(id)) {
        Halt(*voice);
        voices_.erase(id);
    }
}

void SdlAudioDevice::Pause(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice || voice->paused || State(id) != VoiceState::Playing)
        return;
    // Must come before paused is set, after which Position would just return the old base.
    voice->base = Position(id);
    voice->paused = true;
    if (voice->channel >= 0)
        Mix_Pause(voice->channel);
    else
        Mix_PauseMusic();
}

void SdlAudioDevice::Resume(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice || !voice->paused)
        return;
    voice->paused = false;
    // The time spent paused must not count: a voice paused at 3 s for 10 s goes on from 3 s, not
    // 13.
    voice->since = Now();
    if (voice->channel >= 0)
        Mix_Resume(voice->channel);
    else
        Mix_ResumeMusic();
}

void SdlAudioDevice::SetVolume(VoiceId id, float volume) {
    Voice* voice = Find(id);
    if (!voice)
        return;
    voice->params.volume = volume;
    if (voice->channel >= 0)
        Mix_Volume(voice->channel, MixVolume(volume));
    else if (voice->music)
        Mix_VolumeMusic(MixVolume(volume));
}

void SdlAudioDevice::SetLoop(VoiceId id, bool loop) {
    Voice* voice = Find(id);
    if (!voice || voice->params.loop == loop)
        return;
    // The mixer fixes the loop count when a sound starts: start again from here.
    const double at = Position(id);
    // The position and this flag are taken before Halt, after which the voice counts as stopped
    // and its position as 0. If the restart fails, the voice is removed and its id is no longer
    // known.
    const bool paused = voice->paused;
    voice->params.loop = loop;
    Halt(*voice);
    const bool started = voice->params.streamed ? StartMusic(*voice, at) : StartChunk(*voice, at);
    if (!started) {
        voices_.erase(id);
        return;
    }
    if (voice->channel >= 0)
        channelOwner_[voice->channel] = id;
    else
        musicOwner_ = id;
    voice->base = at;
    voice->since = Now();
    voice->paused = false;
    if (paused)
        Pause(id);
}

void SdlAudioDevice::SetPitch(VoiceId id, float pitch) {
    if (Voice* voice = Find(id))
        voice->params.pitch = pitch;
}

VoiceState SdlAudioDevice::State(VoiceId id) const {
    const Voice* voice = Find(id);
    if (!voice)
        return VoiceState::Stopped;
    if (voice->channel >= 0) {
        // A channel that plays may already belong to a newer voice, so the owner is compared too.
        // A voice whose tail has just ended still counts as active until Update starts its loop.
        const bool mine = channelOwner_[voice->channel] == id && Mix_Playing(voice->channel);
        if (!mine && !voice->loopAfterTail)
            return VoiceState::Stopped;
    } else if (musicOwner_ != id || !Mix_PlayingMusic()) {
        return VoiceState::Stopped;
    }
    return voice->paused ? VoiceState::Paused : VoiceState::Playing;
}

double SdlAudioDevice::Position(VoiceId id) const {
    const Voice* voice = Find(id);
    if (!voice || State(id) == VoiceState::Stopped)
        return 0.0;
    if (voice->paused)
        return voice->base;
    if (voice->music) {
        // Negative when the mixer can't tell the position for this format; the clock below serves
        // instead.
        const double at = Mix_GetMusicPosition(voice->music.get());
        if (at >= 0.0)
            return at;
    }
    double at = voice->base + (Now() - voice->since);
    if (voice->length > 0.0) {
        // A looping clip of 5 s that has run for 12 s is at 2 s; without looping it stays at 5 s.
        at = voice->params.loop ? std::fmod(at, voice->length) : std::min(at, voice->length);
    }
    return at;
}

void SdlAudioDevice::Update(double unscaledSeconds) {
    (void)unscaledSeconds;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = *it->second;
        const VoiceId id = it->first;
        if (voice.loopAfterTail && voice.channel >= 0 && !Mix_Playing(voice.channel)) {
            // The tail played from an offset ended: loop the whole clip from here on.
            voice.tail.reset();
            voice.loopAfterTail = false;
            Mix_Volume(voice.channel, MixVolume(voice.params.volume));
            if (Mix_PlayChannel(voice.channel, voice.decoded->chunk, -1) >= 0) {
                voice.base = 0.0;
                voice.since = Now();
            } else {
                channelOwner_[voice.channel] = 0;
                voice.channel = -1;
            }
        }
        if (State(id) == VoiceState::Stopped) {
            // Cleared only while it is still this voice's own, since a newer voice may have taken
            // the slot.
            if (voice.channel >= 0 && channelOwner_[voice.channel] == id)
                channelOwner_[voice.channel] = 0;
            if (musicOwner_ == id)
                musicOwner_ = 0;
            it = voices_.erase(it);
            continue;
        }
        ++it;
    }
}

}  // namespace eng
