#include "game/player/GameData.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/battle/BattleConfig.h"
#include "game/battle/BattleFuncion.h"
#include "game/core/GameEventMgr.h"
#include "game/resources/FilePath.h"
#include "game/resources/FileUtils.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

std::int32_t Index(EChengjiuType type) {
    return static_cast<std::int32_t>(type);
}

// Raises a counter by one while it is at most `lastToRaise`.
void CountUpTo(std::int32_t& counter, std::int32_t lastToRaise) {
    if (counter <= lastToRaise)
        ++counter;
}

template <class Entry>
Entry* FirstOf(std::vector<Entry>& list, std::int32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.ID == id; });
    return it == list.end() ? nullptr : &*it;
}

bool IsHero(std::int32_t id) {
    return DataManager::IsHeroId(id) && DataManager::Instance().GetHeroConfig(id) != nullptr;
}
bool IsSkill(std::int32_t id) {
    return DataManager::IsSkillId(id) && DataManager::Instance().GetSkillConfig(id) != nullptr;
}
bool IsStage(std::int32_t id) {
    return DataManager::IsStageId(id) && DataManager::Instance().GetHeroConfig(id) != nullptr;
}

std::string NotInTable(const char* what, std::int32_t id, std::size_t entry) {
    return std::string(what) + " " + std::to_string(id) + " (entry " + std::to_string(entry) +
           ") is not in the entity table";
}

// What makes a well-formed save unusable: values no save of ours holds, or ids the entity
// table lacks.
std::optional<std::string> CheckValues(const SaveContents& c) {
    if (c.baseRandom < GameData::kMinBaseRandom || c.baseRandom > GameData::kMaxBaseRandom) {
        return "the gold mask " + std::to_string(c.baseRandom) + " is outside " +
               std::to_string(GameData::kMinBaseRandom) + " to " +
               std::to_string(GameData::kMaxBaseRandom);
    }
    if (c.goldAmount < 0)
        return "the gold " + std::to_string(c.goldAmount) + " is negative";
    for (std::size_t i = 0; i < c.heroes.size(); ++i) {
        if (!IsHero(c.heroes[i].ID))
            return NotInTable("hero", c.heroes[i].ID, i);
    }
    for (std::size_t i = 0; i < c.stages.size(); ++i) {
        if (!IsStage(c.stages[i].ID))
            return NotInTable("stage", c.stages[i].ID, i);
    }
    for (std::size_t i = 0; i < c.skills.size(); ++i) {
        if (!IsSkill(c.skills[i].ID))
            return NotInTable("skill", c.skills[i].ID, i);
    }
    for (std::size_t i = 0; i < c.selectSkills.size(); ++i) {
        if (!IsSkill(c.selectSkills[i]))
            return NotInTable("chosen skill", c.selectSkills[i], i);
    }
    if (!IsHero(c.battleHeroId)) {
        return "the hero chosen for the next run, " + std::to_string(c.battleHeroId) +
               ", is not in the entity table";
    }
    return std::nullopt;
}

}  // namespace

void GameData::Init() {
    baseRandom = BattleFuncion::GetRandom(kMinBaseRandom, kMaxBaseRandom);
    gold = -baseRandom;
    BattleHeroID = 1;
    HeroDataList = {HeroData::Make(1, 1, 0)};
    TeachID = 0;
    StageDataList = {StageData{301, 0}};
    SkillDataList = {SkillData{100, 1}};
    SelectSkillList = {100};
    Chengjiu.fill(0);
    Level = 1;
    m_bReady = true;
}

std::int32_t GameData::GetGold() const {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(baseRandom) + gold);
}

void GameData::SetGoldAmount(std::int64_t amount) {
    gold = static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, 0, kMaxInt32) - baseRandom);
}

void GameData::AddGold(std::int32_t num) {
    const std::int32_t before = GetGold();
    SetGoldAmount(static_cast<std::int64_t>(before) + num);
    GameEventMgr::Instance().ExecuteEvent(BattleConfig::GoldChange_event,
                                          EventParam(GetGold() - before));
}

void GameData::UseGold(std::int32_t num) {
    SetGoldAmount(static_cast<std::int64_t>(GetGold()) - num);
    GameEventMgr::Instance().ExecuteEvent(BattleConfig::GoldChange_event, EventParam{});
}

HeroData* GameData::GetHeroData(std::int32_t id) {
    return FirstOf(HeroDataList, id);
}

StageData* GameData::GetStageData(std::int32_t id) {
    return FirstOf(StageDataList, id);
}

SkillData* GameData::GetSkillData(std::int32_t id) {
    return FirstOf(SkillDataList, id);
}

bool GameData::BHaveHero(std::int32_t id) const {
    return std::any_of(HeroDataList.begin(), HeroDataList.end(),
                       [id](const HeroData& hero) { return hero.ID == id; });
}

void GameData::AddHero(std::int32_t id) {
    if (BHaveHero(id))
        return;
    if (!IsHero(id)) {
        eng::Log::Error("AddHero: hero " + std::to_string(id) + " is not in the entity table");
        return;
    }
    HeroDataList.push_back(HeroData::Make(id, 1, 0));
}

void GameData::SetStageStore(std::int32_t id, std::int32_t score) {
    StageData* stage = GetStageData(id);
    if (stage == nullptr) {
        if (!IsStage(id)) {
            eng::Log::Error("SetStageStore: stage " + std::to_string(id) +
                            " is not in the entity table");
            return;
        }
        StageDataList.push_back(StageData{id, score});
        stage = &StageDataList.back();
    }
    stage->Score = std::max(stage->Score, score);
    SetScoreNum(score);
}

void GameData::SetSkill(std::int32_t id, std::int32_t level) {
    SkillData* skill = GetSkillData(id);
    if (skill == nullptr) {
        if (!IsSkill(id)) {
            eng::Log::Error("SetSkill: skill " + std::to_string(id) +
                            " is not in the entity table");
            return;
        }
        SkillDataList.push_back(SkillData{id, level});
        skill = &SkillDataList.back();
    }
    skill->Level = level;
}

void GameData::AddKillMonster() {
    CountUpTo(Chengjiu[Index(EChengjiuType::Echengjiu_killmonster)], 10999);
}

void GameData::ChengjiuHongbaoshiNum(std::int32_t num) {
    auto& counter = Chengjiu[Index(EChengjiuType::Echengjiu_30hongbaoshi)];
    counter = std::max(counter, num);
}

void GameData::AddChengjiuCardSkill() {
    CountUpTo(Chengjiu[Index(EChengjiuType::Echengjiu_use100cardskill)], 99999);
}

void GameData::AddOpenBox(std::int32_t /*num*/) {
    CountUpTo(Chengjiu[Index(EChengjiuType::Echengjiu_openbox)], 9999);
}

void GameData::SetScoreNum(std::int32_t num) {
    auto& counter = Chengjiu[Index(EChengjiuType::Echengjiu_higtstore9000)];
    counter = std::max(counter, num);
}

void GameData::ChengjiuCheck() {
    Chengjiu[Index(EChengjiuType::Echengjiu_unlockStage)] =
        static_cast<std::int32_t>(StageDataList.size());
    Chengjiu[Index(EChengjiuType::Echengjiu_unlockAllHero)] =
        static_cast<std::int32_t>(HeroDataList.size());
    Chengjiu[Index(EChengjiuType::Echengjiu_unlockallskill)] =
        static_cast<std::int32_t>(SkillDataList.size());
    auto& mostGold = Chengjiu[Index(EChengjiuType::Echengjiu_have30000gold)];
    mostGold = std::max(mostGold, GetGold());
}

std::int32_t GameData::GetChengjiuNum() const {
    std::int32_t reached = 0;
    for (std::size_t i = 0; i < kChengjiuCount; ++i) {
        if (Chengjiu[i] >= ChengjiuLimitNum[i])
            ++reached;
    }
    return reached;
}

std::string GameData::SavePath() {
    return FilePath::GetDataFilePath(FileName, false);
}

bool GameData::BHaveSave() const {
    return FileUtils::FileExists(SavePath());
}

SaveContents GameData::Contents() const {
    return SaveContents{baseRandom,      GetGold(),    HeroDataList, StageDataList, SkillDataList,
                        SelectSkillList, BattleHeroID, Chengjiu,     TeachID,       Level};
}

std::vector<std::uint8_t> GameData::ToBytes() const {
    return SaveFile::Encode(Contents());
}

bool GameData::Save() {
    const std::string path = SavePath();
    if (!m_bReady) {
        eng::Log::Error("GameData.Save: there is no player yet (Load or Init first); " + path +
                        " is left as it is");
        return false;
    }
    if (m_bSaveBlocked) {
        std::string error;
        if (const auto keptAs = MoveAside(path, error)) {
            eng::Log::Warning("GameData.Save: the damaged save " + path + " was kept as " +
                              *keptAs);
            m_bSaveBlocked = false;
        } else {
            eng::Log::Error("GameData.Save: " + path +
                            " holds a damaged save that still cannot be moved aside (" + error +
                            "); not saving over it");
            return false;
        }
    }
    if (!FileUtils::ensureFolder(path))
        return false;
    const std::vector<std::uint8_t> bytes = ToBytes();
    std::string error;
    if (!eng::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            &error)) {
        eng::Log::Error("GameData.Save: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

ESaveLoadResult GameData::Load() {
    const std::string path = SavePath();
    // Saves cut off by a crash leave their temporary files behind; the game saves on this thread.
    eng::RemoveStaleTemporaryFiles(path);
    if (!FileUtils::FileExists(path)) {
        Init();
        return ESaveLoadResult::NoSave;
    }
    if (!DataManager::Instance().IsTableLoaded(ETXT_NAME::HeroConfig)) {
        eng::Log::Error("GameData.Load: the entity table is not loaded, so " + path +
                        " cannot be checked; it is left as it is");
        return ESaveLoadResult::TablesMissing;
    }
    std::string text;
    std::string error;
    if (!eng::ReadWholeFile(path, text, &error)) {
        StartAfterDamage(path, "it cannot be read: " + error);
        return ESaveLoadResult::Damaged;
    }
    const BytesLoad result = LoadFromBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!result.loaded) {
        StartAfterDamage(path, result.problem);
        return ESaveLoadResult::Damaged;
    }
    return ESaveLoadResult::Loaded;
}

void GameData::StartAfterDamage(const std::string& path, const std::string& problem) {
    std::string error;
    const std::optional<std::string> keptAs = MoveAside(path, error);
    if (keptAs) {
        eng::Log::Error("Save file " + path + " is damaged: " + problem + "; it was kept as " +
                        *keptAs + " and a new player starts");
    } else {
        eng::Log::Error("Save file " + path + " is damaged: " + problem +
                        "; it could not be moved aside (" + error +
                        "), so it is left in place and not saved over; a new player starts");
    }
    m_bSaveBlocked = !keptAs;
    Init();
    m_DamagedSave = DamagedSave{path, problem, keptAs.value_or("")};
}

std::optional<std::string> GameData::MoveAside(const std::string& path, std::string& error) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::string stem = path + ".damaged-" + std::to_string(seconds);
    std::string target = stem;
    std::error_code ec;
    // Two damaged saves within one second keep both.
    for (int n = 1; std::filesystem::exists(target, ec); ++n)
        target = stem + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return target;
}

GameData::BytesLoad GameData::LoadFromBytes(std::span<const std::uint8_t> bytes) {
    SaveFile::Decoded decoded = SaveFile::Decode(bytes);
    if (!decoded.contents)
        return {false, decoded.problem};
    SaveContents& c = *decoded.contents;
    if (auto problem = CheckValues(c))
        return {false, *problem};

    baseRandom = c.baseRandom;
    gold = c.goldAmount - c.baseRandom;
    HeroDataList.clear();
    for (const HeroData& hero : c.heroes)
        HeroDataList.push_back(HeroData::Make(hero.ID, hero.Level, hero.Score));
    StageDataList = std::move(c.stages);
    SkillDataList = std::move(c.skills);
    SelectSkillList = std::move(c.selectSkills);
    BattleHeroID = c.battleHeroId;
    Chengjiu = c.chengjiu;
    TeachID = c.teachId;
    Level = c.level;
    m_bReady = true;
    return {true, ""};
}

std::optional<DamagedSave> GameData::TakeDamagedSaveNotice() {
    std::optional<DamagedSave> notice = std::move(m_DamagedSave);
    m_DamagedSave.reset();
    return notice;
}

}  // namespace game
