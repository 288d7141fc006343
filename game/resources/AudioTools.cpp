/*
 * Plays one music track and a fixed set of sounds through audio sources found in the scene,
 * loading clips by resource name on demand. A play call claims a slot, writes the name into it and
 * asks ResourceManager for the clip, and the callback starts playback on arrival. The name in a
 * slot has two uses: it says which resource to release later, and it tells a late callback whether
 * the slot still wants that clip. Awake must run first, since the slots are created there and the
 * static calls have nothing to play on without them.
 */
#include "game/resources/AudioTools.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/core/TimeControl.h"
#include "game/resources/ResourceManager.h"
#include "game/resources/SoundVariants.h"

namespace game {
namespace {

// Null when there is no current world, when no active node has this path, or when the node carries
// no audio source.
eng::AudioSource* SourceAt(const std::string& path) {
    eng::World* world = eng::World::Current();
    eng::Node* node = world ? world->FindActive(path) : nullptr;
    return node ? node->GetComponent<eng::AudioSource>() : nullptr;
}

double Now() {
    return TimeControl::Instance().GetTime();
}

// Its own generator: picking a take must not move the battle's random sequence.
std::minstd_rand& TakeRandom() {
    static std::minstd_rand random(std::random_device{}());
    return random;
}

// Both ends of the range count, so with three takes the draw gives 1, 2 or 3. A sound with one
// take or none keeps its plain name.
std::string PickTake(const std::string& name) {
    const int count = SoundVariantCount(name);
    if (count <= 1)
        return name;
    std::uniform_int_distribution<int> take(1, count);
    return SoundVariantName(name, take(TakeRandom()));
}

}  // namespace

// Does nothing until both the source and the clip are there. The arguments go to the source only:
// the slot's own vol, pitch, loop and playTime stay as they were, and a later Play() uses those.
void AudioPlayerInfo::Play(double time, float volume, float pitchValue, bool bLoop) {
    eng::AudioSource* source = audioSource.Get();
    if (!source || !audioClip)
        return;
    source->SetClip(audioClip);
    source->SetVolume(volume);
    source->SetLoop(bLoop);
    source->SetPitch(pitchValue);
    source->SetPosition(time);
    source->Play();
}

void AudioPlayerInfo::Play() {
    Play(playTime, vol, pitch, loop);
}

void AudioPlayerInfo::Pause() {
    eng::AudioSource* source = audioSource.Get();
    if (!source || !audioClip)
        return;
    // Kept in the slot so that Play() can go on from here.
    playTime = source->Position();
    source->Pause();
}

bool AudioPlayerInfo::isPlaying() const {
    const eng::AudioSource* source = audioSource.Get();
    if (!source || !audioClip)
        return false;
    return source->IsPlaying();
}

// The asset is stored whatever its kind, but audioClip changes only when the cast yields a clip.
void AudioPlayerInfo::SetAsset(std::shared_ptr<eng::Asset> object) {
    assetObj = object;
    if (auto clip = eng::AssetCast<eng::AudioClipAsset>(object))
        audioClip = clip;
}

// The name must still be set at this point, as it is the key of the reference given back; Clear
// then empties it. On a free slot this only resets the fields.
void AudioPlayerInfo::Release() {
    if (!name.empty())
        ResourceManager::Instance().ReleaseResource(name);
    Clear();
}

void AudioPlayerInfo::Clear() {
    name.clear();
    audioClip.reset();
    assetObj.reset();
    // Zero makes a freed slot look like the oldest one, so ChooseSoundSlot prefers it to slots
    // stamped with a later time.
    usedTime = 0.0;
    loop = false;
    pitch = 1.0f;
    vol = 1.0f;
    playTime = 0.0;
}

void AudioTools::Awake() {
    audiotools = this;
    for (int i = 0; i < SOUND_PLAYER_COUNT; ++i) {
        auto slot = std::make_unique<AudioPlayerInfo>();
        slot->ID = i;
        slot->audioSource = SourceAt("AudioTools/SoundSource" + std::to_string(i));
        // The slot is kept even without a source; its Play and Pause then return early.
        if (!slot->audioSource)
            eng::Log::Error("sound init error");
        m_SoundPlayer[static_cast<std::size_t>(i)] = std::move(slot);
    }
    m_MusicPlayer = std::make_unique<AudioPlayerInfo>();
    m_MusicPlayer->audioSource = SourceAt("AudioTools/MusicSource");
    const auto& settings = eng::Settings::Instance();
    // Runs after the slots are made, because muting walks over them. Only the exact text "0" turns
    // music or sound off.
    AudioSetting(settings.GetString("Music") != "0", settings.GetString("Sound") != "0");
}

// When a newer component has already put itself into audiotools, destroying the old one leaves the
// slots alone.
void AudioTools::OnDestroy() {
    // Slots of a destroyed player would hand callbacks a dead source.
    if (audiotools.Get() == this || !audiotools)
        Reset();
}

void AudioTools::Reset() {
    for (auto& slot : m_SoundPlayer)
        slot.reset();
    m_MusicPlayer.reset();
    audiotools = nullptr;
    BSoundOpen = true;
}

void AudioTools::AudioSetting(bool bMusic, bool bSound) {
    // The flag makes PlaySound refuse new sounds, while the mute below silences those already
    // running.
    BSoundOpen = bSound;
    for (auto& slot : m_SoundPlayer) {
        if (slot && slot->audioSource)
            slot->audioSource->SetMute(!bSound);
    }
    if (m_MusicPlayer && m_MusicPlayer->audioSource)
        m_MusicPlayer->audioSource->SetMute(!bMusic);
}

// The clip is taken and played when it arrives; a slot reused meanwhile keeps its new clip.
void AudioTools::Request(AudioPlayerInfo& slot) {
    AudioPlayerInfo* target = &slot;
    const std::string name = slot.name;
    ResourceManager::Instance().CreateResource(
        name, AssetLoadFinish::Closure([target, name](std::int32_t, const CallbackParam&) {
            // The slot may have been destroyed while the clip was loading, so the pointer is only
            // compared with the existing slots here and is not followed until a match is found.
            bool live = target == m_MusicPlayer.get();
            for (auto& s : m_SoundPlayer)
                live = live || target == s.get();
            if (!live || target->name != name)
                return;
            target->SetAsset(ResourceManager::Instance().GetResource(name));
            target->Play();
        }));
}

void AudioTools::PlayMusic(const std::string& name, float fVol, bool bLoop) {
    if (name.size() < 5 || !m_MusicPlayer)
        return;
    AudioPlayerInfo& music = *m_MusicPlayer;
    // The track is already held, so it restarts from the beginning without a second request, and
    // the one reference still matches one release.
    if (music.name == name) {
        music.Play(0.0, fVol, 1.0f, bLoop);
        return;
    }
    // Must come before the new name is written, or the new track would be released instead of the
    // old one.
    music.Release();
    music.name = name;
    music.vol = fVol;
    music.usedTime = Now();
    music.loop = bLoop;
    Request(music);
}

void AudioTools::StopMusic() {
    if (!m_MusicPlayer)
        return;
    // Pause comes first because Release drops the clip, and Pause does nothing without one. If the
    // clip is still loading, the emptied name keeps the callback from starting it.
    m_MusicPlayer->Pause();
    m_MusicPlayer->Release();
}

void AudioTools::SetMusic(bool bMusic) {
    if (m_MusicPlayer && m_MusicPlayer->audioSource)
        m_MusicPlayer->audioSource->SetMute(!bMusic);
}

void AudioTools::SetMusicVolume(float fVol) {
    if (m_MusicPlayer && m_MusicPlayer->audioSource)
        m_MusicPlayer->audioSource->SetVolume(fVol);
}

void AudioTools::ResetMusicVolume() {
    if (m_MusicPlayer && m_MusicPlayer->audioSource)
        m_MusicPlayer->audioSource->SetVolume(m_MusicPlayer->vol);
}

// Picks the slot with the smallest usedTime, whether or not it is playing, so a tenth sound can
// take over the oldest of nine. On a tie the later slot wins: with times 5, 3, 3 at time 10 the
// choice moves from the first to the second to the third. Null when no slot exists.
AudioPlayerInfo* AudioTools::ChooseSoundSlot() {
    AudioPlayerInfo* best = nullptr;
    double bestTime = Now();
    for (auto& slot : m_SoundPlayer) {
        if (slot && slot->usedTime <= bestTime) {
            best = slot.get();
            bestTime = slot->usedTime;
        }
    }
    return best;
}

std::int32_t AudioTools::PlaySound(const std::string& sound, float fVol, float pitch) {
    if (sound.empty() || !BSoundOpen)
        return 0;
    const std::string name = PickTake(sound);
    for (auto& slot : m_SoundPlayer) {
        // An idle slot that already holds this take is used again without another load.
        if (slot && slot->name == name && !slot->isPlaying()) {
            slot->Play(slot->playTime, fVol, pitch, false);
            return slot->ID;
        }
    }
    AudioPlayerInfo* slot = ChooseSoundSlot();
    if (!slot) {
        eng::Log::Error("sound use over   name= " + name);
        return 0;
    }
    // Gives back the previous sound's reference before the slot takes its new name.
    slot->Release();
    slot->name = name;
    slot->vol = fVol;
    slot->usedTime = Now();
    Request(*slot);
    return slot->ID;
}

void AudioTools::StopSound(std::int32_t id) {
    if (id < 0)
        return;
    for (auto& slot : m_SoundPlayer) {
        if (slot && slot->ID == id) {
            // The same order as in StopMusic: the source can only be paused while the slot still
            // has its clip.
            slot->Pause();
            slot->Release();
            return;
        }
    }
}

void AudioTools::Pause(const std::string& name) {
    for (auto& slot : m_SoundPlayer) {
        if (slot && slot->name == name && !slot->isPlaying()) {
            slot->Pause();
            return;
        }
    }
}

// Stores each position in its slot, from which PlayerAllSound goes on. References are kept, unlike
// in StopAllSound.
void AudioTools::PauseAllSound() {
    for (auto& slot : m_SoundPlayer) {
        if (slot && slot->audioSource)
            slot->Pause();
    }
}

void AudioTools::StopAllSound() {
    for (auto& slot : m_SoundPlayer) {
        if (slot && slot->audioSource) {
            slot->Pause();
            slot->Release();
        }
    }
}

// Slots without a clip are passed over inside Play().
void AudioTools::PlayerAllSound() {
    for (auto& slot : m_SoundPlayer) {
        if (slot && slot->audioSource)
            slot->Play();
    }
}

}  // namespace game
