#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/media/AudioSource.h"
#include "engine/resources/Asset.h"

namespace game {

// One player slot: the clip it holds and how to play it.
class AudioPlayerInfo {
  public:
    eng::Ref<eng::AudioSource> audioSource;
    // The clip's resource name; empty while the slot is free.
    std::string name;
    double usedTime = 0.0;
    std::shared_ptr<const eng::AudioClipAsset> audioClip;
    std::shared_ptr<eng::Asset> assetObj;
    float vol = 1.0f;
    double playTime = 0.0;
    bool loop = false;
    float pitch = 1.0f;
    std::int32_t ID = 1;

    void Play(double time, float volume, float pitchValue, bool bLoop);
    // Resumes with the slot's own position, volume, pitch and loop flag.
    void Play();
    void Pause();
    bool isPlaying() const;
    bool HasData() const { return audioSource.IsAlive() && audioClip != nullptr; }
    void SetAsset(std::shared_ptr<eng::Asset> object);
    // Releases the clip's resource, then clears the slot.
    void Release();
    void Clear();
};

// One music track and up to nine sounds, named by resource; clips start when they arrive.
// The component sits on the scene object "AudioTools"; the operations are static.
class AudioTools : public eng::Cloneable<AudioTools> {
  public:
    static constexpr int SOUND_PLAYER_COUNT = 9;

    std::string_view TypeName() const override { return "AudioTools"; }

    static void PlayMusic(const std::string& name, float fVol, bool bLoop);
    static void StopMusic();
    static void SetMusic(bool bMusic);
    static void SetMusicVolume(float fVol);
    static void ResetMusicVolume();
    // The slot id used, or 0 when nothing was started. A sound that comes in several takes
    // (SoundVariants.h) plays one of them at random.
    static std::int32_t PlaySound(const std::string& name, float fVol = 1.0f, float pitch = 1.0f);
    static void StopSound(std::int32_t id);
    static void Pause(const std::string& name);
    static void PauseAllSound();
    static void StopAllSound();
    static void PlayerAllSound();
    static void AudioSetting(bool bMusic, bool bSound);

    static inline bool BSoundOpen = true;
    static inline std::array<std::unique_ptr<AudioPlayerInfo>, SOUND_PLAYER_COUNT> m_SoundPlayer;
    static inline std::unique_ptr<AudioPlayerInfo> m_MusicPlayer;
    static inline eng::Ref<AudioTools> audiotools;

    // Forgets every slot (tests).
    static void Reset();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static void Request(AudioPlayerInfo& slot);
    static AudioPlayerInfo* ChooseSoundSlot();
};

}  // namespace game
