#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "game/app/Singleton.h"
#include "game/player/EChengjiuType.h"
#include "game/player/PlayerRecords.h"
#include "game/player/SaveFile.h"

namespace game {

enum class ESaveLoadResult {
    Loaded,
    // No save file: a new player starts.
    NoSave,
    // The save file could not be used; it was moved aside and a new player starts.
    Damaged,
    // The entity table is not loaded, so the save cannot be checked; nothing changed.
    TablesMissing,
};

// A save file that Load found damaged, for the menu to tell the player.
struct DamagedSave {
    std::string file;
    std::string problem;
    // Where the damaged file now lies; empty when it could not be moved.
    std::string keptAs;
};

// A save that did not reach the disk: why, for the player, and the details, for the log.
struct SaveFailure {
    eng::WriteProblem problem = eng::WriteProblem::Other;
    std::string detail;
};

// The player's whole progress, kept in the save file "battledata" of the private data folder.
// Gold is held masked (minus baseRandom) and only GetGold, AddGold and UseGold touch it.
class GameData : public Singleton<GameData> {
  public:
    static constexpr std::string_view FileName = "battledata";
    static constexpr std::array<std::int32_t, kChengjiuCount> ChengjiuLimitNum{
        5000, 5, 30, 10, 100, 5000, 6, 30000, 9000};
    static constexpr std::int32_t kMinBaseRandom = 100;
    static constexpr std::int32_t kMaxBaseRandom = 10000;
    static constexpr std::size_t kMaxChosenSkills = 3;

    GameData() = default;

    // In the order they were gained or unlocked.
    std::vector<HeroData> HeroDataList;
    std::vector<StageData> StageDataList;
    std::vector<SkillData> SkillDataList;
    // Skills chosen for runs, at most 3.
    std::vector<std::int32_t> SelectSkillList;
    std::int32_t BattleHeroID = 1;
    std::array<std::int32_t, kChengjiuCount> Chengjiu{};
    // 1 once the tutorial is finished.
    std::int32_t TeachID = 0;
    // Runs started, from 1.
    std::int32_t Level = 1;

    // The new-player state, with a fresh gold mask.
    void Init();

    // The gold held, always 0 to INT32_MAX. Changes saturate and raise the gold event: AddGold
    // with the gold actually added, UseGold with no payload.
    std::int32_t GetGold() const;
    void AddGold(std::int32_t num);
    void UseGold(std::int32_t num);
    std::int32_t GetBaseRandom() const { return baseRandom; }

    // The first entry of that id, or null.
    HeroData* GetHeroData(std::int32_t id);
    StageData* GetStageData(std::int32_t id);
    SkillData* GetSkillData(std::int32_t id);
    bool BHaveHero(std::int32_t id) const;

    // Ids the entity table lacks are refused with an error: a save naming them would not load.
    // A new hero at level 1; nothing when already owned.
    void AddHero(std::int32_t id);
    // Unlocks the stage when needed, keeps its better score and books the score for counter 8.
    void SetStageStore(std::int32_t id, std::int32_t score);
    // Gains the skill when needed and sets its level.
    void SetSkill(std::int32_t id, std::int32_t level);

    void AddKillMonster();
    void ChengjiuHongbaoshiNum(std::int32_t num);
    void AddChengjiuCardSkill();
    // Counts one chest whatever `num` is.
    void AddOpenBox(std::int32_t num);
    void SetScoreNum(std::int32_t num);
    // Brings the stage, hero, skill and gold counters up to date.
    void ChengjiuCheck();
    // How many counters have reached their threshold.
    std::int32_t GetChengjiuNum() const;

    static std::string SavePath();
    bool BHaveSave() const;
    // Replaces the save file atomically; false (and an error in the log) when nothing was
    // written: before Init or a successful Load, over a damaged save that could not be moved
    // aside, or on a write failure. The last two also tell the save-failure listener; the
    // progress stays in memory for the next save.
    bool Save();
    // The last save failed and nothing written since holds the progress in memory.
    bool HasUnsavedProgress() const { return m_bUnsaved; }
    using SaveFailureListener = std::function<void(const SaveFailure&)>;
    // Hears every failed save (the game tells the player); empty to stop.
    static void SetSaveFailureListener(SaveFailureListener listener);
    // Loads the save file, or starts a new player when it is missing or cannot be read at all
    // (the damaged file is moved aside first and the log says why). Ids the tables lack are
    // dropped and values out of range clamped, keeping a copy of the original file. The tables
    // must be loaded.
    ESaveLoadResult Load();

    std::vector<std::uint8_t> ToBytes() const;
    struct BytesLoad {
        bool loaded = false;
        std::string problem;
        // What was dropped or clamped to make the loaded state sound.
        std::vector<std::string> repairs;
    };
    // Takes the state from save-file bytes checked against the entity table; on a problem the
    // state is left as it was.
    BytesLoad LoadFromBytes(std::span<const std::uint8_t> bytes);

    // Init or a successful load has made the state.
    bool IsReady() const { return m_bReady; }
    // The damaged save the last Load found, once.
    std::optional<DamagedSave> TakeDamagedSaveNotice();
    // What the last Load dropped or clamped, once.
    std::vector<std::string> TakeRepairNotice();

  private:
    SaveContents Contents() const;
    void StartAfterDamage(const std::string& path, const std::string& problem);
    void KeepOriginalOfRepaired(const std::string& path, std::vector<std::string> repairs);
    // Notes the failure and tells the listener; false.
    bool Failed(SaveFailure failure);
    // Moves a damaged save aside; its new path, or nothing (with `error`).
    static std::optional<std::string> MoveAside(const std::string& path, std::string& error);
    void SetGoldAmount(std::int64_t amount);

    // Random mask of the gold; `gold` is the amount held minus it.
    std::int32_t baseRandom = 0;
    std::int32_t gold = 0;
    bool m_bReady = false;
    // The save file is damaged and still in place: it must not be written over.
    bool m_bSaveBlocked = false;
    bool m_bUnsaved = false;
    std::optional<DamagedSave> m_DamagedSave;
    std::vector<std::string> m_Repairs;
};

}  // namespace game
