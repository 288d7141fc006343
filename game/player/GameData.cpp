/*
 * Holds the player's progress in memory and moves it to and from the save file. Loading decodes
 * the bytes, repairs the contents against the entity table and only then replaces the state, while
 * saving encodes the state and replaces the file atomically. A damaged file is moved aside before
 * a new player starts. When that fails, a flag shared by Load and Save blocks writing until the
 * move succeeds. Save refuses to run until Init or a successful load has made a state, and what
 * Load found wrong waits in memory until it is taken once.
 */
#include "game/player/GameData.h"

#include <algorithm>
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

// The one listener shared by SetSaveFailureListener and Failed. It is returned by reference so
// that the setter can assign to it, and it is built on first use, so no start-up order matters.
GameData::SaveFailureListener& FailureListener() {
    static GameData::SaveFailureListener listener;
    return listener;
}

// Held in 64 bits so that SetGoldAmount can clamp a sum before it is narrowed.
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

std::int32_t Index(EChengjiuType type) {
    return static_cast<std::int32_t>(type);
}

// Raises a counter by one while it is at most `lastToRaise`.
void CountUpTo(std::int32_t& counter, std::int32_t lastToRaise) {
    // The counter stops one above `lastToRaise`: with 10999 the last raise goes from 10999 to
    // 11000, and 11000 stays. This also keeps the increment from overflowing.
    if (counter <= lastToRaise)
        ++counter;
}

// The pointer leads into the vector, so any later push_back to that list may leave it dangling.
// Callers use it at once or take it again after adding.
template <class Entry>
Entry* FirstOf(std::vector<Entry>& list, std::int32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.ID == id; });
    return it == list.end() ? nullptr : &*it;
}

// An id counts only when it passes the id test and also has a row. AddHero and Repair share this
// test, so a hero accepted in play is not dropped at the next load with the same table.
bool IsHero(std::int32_t id) {
    return DataManager::IsHeroId(id) && DataManager::Instance().GetHeroConfig(id) != nullptr;
}
bool IsSkill(std::int32_t id) {
    return DataManager::IsSkillId(id) && DataManager::Instance().GetSkillConfig(id) != nullptr;
}
// Stages have their rows in the same entity table as heroes, so the row is looked up with
// GetHeroConfig; IsStageId tells the two kinds of id apart.
bool IsStage(std::int32_t id) {
    return DataManager::IsStageId(id) && DataManager::Instance().GetHeroConfig(id) != nullptr;
}

const HeroConfig* RowOf(std::int32_t id) {
    return DataManager::Instance().GetHeroConfig(id);
}

// Keeps the entries `keep` accepts (the first of each id), and notes each one left out.
template <class Entry, class IdOf, class Keep>
void KeepKnown(std::vector<Entry>& list, const char* what, IdOf idOf, Keep keep,
               std::vector<std::string>& repairs,
               const char* refused = "is not in the entity table") {
    // Survivors are gathered in a new list in their old order, so the first entry of an id wins,
    // whatever values a later copy holds. Ids 1, 2, 1 become 1, 2, with the third reported as
    // entry 2, since entries count from 0.
    std::vector<Entry> kept;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::int32_t id = idOf(list[i]);
        // Only kept entries are searched, so an unknown id listed twice is reported as refused
        // both times, not as a copy.
        const bool seen =
            std::any_of(kept.begin(), kept.end(), [&](const Entry& e) { return idOf(e) == id; });
        if (seen) {
            repairs.push_back(std::string(what) + " " + std::to_string(id) + " (entry " +
                              std::to_string(i) + ") is listed twice; the copy was dropped");
        } else if (!keep(id)) {
            repairs.push_back(std::string(what) + " " + std::to_string(id) + " (entry " +
                              std::to_string(i) + ") " + refused + "; it was dropped");
        } else {
            kept.push_back(list[i]);
        }
    }
    list = std::move(kept);
}

void ClampInto(std::int32_t& value, std::int32_t low, std::int32_t high, const std::string& what,
               std::vector<std::string>& repairs) {
    // std::clamp needs `low` to be no greater than `high`; callers must keep to that.
    const std::int32_t clamped = std::clamp(value, low, high);
    if (clamped == value)
        return;
    // The text is built before `value` is overwritten, because it names the old number as well as
    // the new one.
    repairs.push_back(what + " " + std::to_string(value) + " is outside " + std::to_string(low) +
                      " to " + std::to_string(high) + "; it became " + std::to_string(clamped));
    value = clamped;
}

// Brings a well-formed save within what the tables and the game allow, keeping all it can:
// unknown ids are dropped, levels and counters clamped, a bad gold mask replaced. Says what
// changed.
std::vector<std::string> Repair(SaveContents& c) {
    // The order of the steps matters: skills are settled before the chosen skills, and heroes
    // before the battle hero, because the later checks search the already repaired lists.
    std::vector<std::string> repairs;
    if (c.baseRandom < GameData::kMinBaseRandom || c.baseRandom > GameData::kMaxBaseRandom) {
        repairs.push_back("the gold mask " + std::to_string(c.baseRandom) + " is outside " +
                          std::to_string(GameData::kMinBaseRandom) + " to " +
                          std::to_string(GameData::kMaxBaseRandom) + "; a new one was drawn");
        // `goldAmount` is the plain amount, not the masked one, so drawing another mask does not
        // change what the player owns.
        c.baseRandom = BattleFuncion::GetRandom(GameData::kMinBaseRandom, GameData::kMaxBaseRandom);
    }
    // The upper bound is the type's own maximum, so only a negative amount is changed here, to 0.
    ClampInto(c.goldAmount, 0, std::numeric_limits<std::int32_t>::max(), "the gold", repairs);

    const auto heroId = [](const HeroData& h) { return h.ID; };
    KeepKnown(c.heroes, "hero", heroId, IsHero, repairs);
    for (HeroData& hero : c.heroes) {
        ClampInto(hero.Level, 1, BattleConfig::heroMaxLevel,
                  "hero " + std::to_string(hero.ID) + "'s level", repairs);
        ClampInto(hero.Score, 0, std::numeric_limits<std::int32_t>::max(),
                  "hero " + std::to_string(hero.ID) + "'s score", repairs);
    }
    // A player without heroes could not satisfy the battle hero check below, which takes the front
    // of this list. The hero given back has level 1 and score 0, as in Init.
    if (c.heroes.empty()) {
        repairs.push_back("no hero is left; hero 1 was given back");
        c.heroes.push_back(HeroData{1, 1, 0});
    }

    const auto stageId = [](const StageData& st) { return st.ID; };
    KeepKnown(c.stages, "stage", stageId, IsStage, repairs);
    for (StageData& stage : c.stages) {
        ClampInto(stage.Score, 0, std::numeric_limits<std::int32_t>::max(),
                  "stage " + std::to_string(stage.ID) + "'s score", repairs);
    }
    // Stage 301 is the one a new player starts with, so a repaired save always has at least one
    // stage.
    if (c.stages.empty()) {
        repairs.push_back("no stage is left; stage 301 was unlocked again");
        c.stages.push_back(StageData{301, 0});
    }

    const auto skillId = [](const SkillData& sk) { return sk.ID; };
    KeepKnown(c.skills, "skill", skillId, IsSkill, repairs);
    for (SkillData& skill : c.skills) {
        // The cap comes from GetHeroConfig, while IsSkill looked at GetSkillConfig, so a null row
        // is handled too and treated as having no cap.
        const HeroConfig* row = RowOf(skill.ID);
        // A row without a level cap leaves the top open.
        const std::int32_t top =
            row && row->max_level > 0 ? row->max_level : std::numeric_limits<std::int32_t>::max();
        ClampInto(skill.Level, 1, top, "skill " + std::to_string(skill.ID) + "'s level", repairs);
    }

    // Captures `c` by reference and is called after the skill list was repaired, so a skill
    // dropped above also disappears from the choice.
    const auto owned = [&c](std::int32_t id) {
        return std::any_of(c.skills.begin(), c.skills.end(),
                           [id](const SkillData& sk) { return sk.ID == id; });
    };
    KeepKnown(
        c.selectSkills, "chosen skill", [](std::int32_t id) { return id; },
        [&owned](std::int32_t id) { return IsSkill(id) && owned(id); }, repairs,
        "is not an owned skill");
    // Checked after copies and unowned skills are gone, so they do not use up places. With 100,
    // 100, 101, 102 the second 100 is dropped and the remaining three all stay. An empty choice is
    // allowed.
    if (c.selectSkills.size() > GameData::kMaxChosenSkills) {
        repairs.push_back(std::to_string(c.selectSkills.size()) + " skills are chosen, more than " +
                          std::to_string(GameData::kMaxChosenSkills) + "; the last were dropped");
        c.selectSkills.resize(GameData::kMaxChosenSkills);
    }

    const bool heroOwned = std::any_of(c.heroes.begin(), c.heroes.end(),
                                       [&c](const HeroData& h) { return h.ID == c.battleHeroId; });
    // The front exists because an empty hero list was refilled above.
    if (!heroOwned) {
        repairs.push_back("the hero chosen for the next run, " + std::to_string(c.battleHeroId) +
                          ", is not owned; hero " + std::to_string(c.heroes.front().ID) +
                          " was chosen");
        c.battleHeroId = c.heroes.front().ID;
    }
    // Counters have no upper limit here, only negative ones are raised to 0; the thresholds in
    // ChengjiuLimitNum play no part.
    for (std::size_t i = 0; i < c.chengjiu.size(); ++i) {
        ClampInto(c.chengjiu[i], 0, std::numeric_limits<std::int32_t>::max(),
                  "achievement counter " + std::to_string(i), repairs);
    }
    ClampInto(c.teachId, 0, 1, "the tutorial flag", repairs);
    ClampInto(c.level, 1, std::numeric_limits<std::int32_t>::max(), "the run count", repairs);
    return repairs;
}

}  // namespace

// The starting state keeps the rules that Repair enforces: the battle hero is in the hero list and
// the chosen skill 100 is among the owned ones. The save block and the pending notices are left
// alone, so StartAfterDamage can set the block before calling this.
void GameData::Init() {
    baseRandom = BattleFuncion::GetRandom(kMinBaseRandom, kMaxBaseRandom);
    // Makes the amount held 0. With a mask of 4000, `gold` is -4000 and GetGold adds them up to 0;
    // holding 250 would be stored as -3750.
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
    // Added in 64 bits and then narrowed; the result fits because SetGoldAmount, Init and
    // LoadFromBytes store only amounts from 0 to INT32_MAX minus the mask.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(baseRandom) + gold);
}

// The amount is clamped before the mask is taken off. The difference lies between -10000 and
// INT32_MAX, so the cast loses nothing.
void GameData::SetGoldAmount(std::int64_t amount) {
    gold = static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, 0, kMaxInt32) - baseRandom);
}

void GameData::AddGold(std::int32_t num) {
    // Remembered so that the event carries the real change, not the wish. Holding 2147483600 and
    // adding 100 stops at 2147483647, and listeners hear 47.
    const std::int32_t before = GetGold();
    SetGoldAmount(static_cast<std::int64_t>(before) + num);
    GameEventMgr::Instance().ExecuteEvent(BattleConfig::GoldChange_event,
                                          EventParam(GetGold() - before));
}

void GameData::UseGold(std::int32_t num) {
    // Spending more than is held ends at 0 and nothing reports the shortfall: 50 taken from 30
    // leaves 0. A caller that needs the full price paid must compare it with GetGold first.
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

// May move the hero list in memory, so pointers from GetHeroData must not be kept across this
// call.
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
        // The pointer is taken after push_back, since the earlier lookup gave null and the new
        // entry lives in the vector.
        stage = &StageDataList.back();
    }
    stage->Score = std::max(stage->Score, score);
    // The best-score counter covers all stages, so it gets the score even when this stage's own
    // record was higher. A refused stage returns earlier and books nothing.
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
    // Set outright, so a lower level replaces a higher one, unlike the stage score.
    skill->Level = level;
}

void GameData::AddKillMonster() {
    // Counting goes on past the threshold of 5000 and stops at 11000.
    CountUpTo(Chengjiu[Index(EChengjiuType::Echengjiu_killmonster)], 10999);
}

void GameData::ChengjiuHongbaoshiNum(std::int32_t num) {
    auto& counter = Chengjiu[Index(EChengjiuType::Echengjiu_30hongbaoshi)];
    // Keeps the largest number ever reported instead of a sum: reports of 12, 20 and 15 leave 20.
    counter = std::max(counter, num);
}

void GameData::AddChengjiuCardSkill() {
    // Stops at 100000, far above the threshold of 100.
    CountUpTo(Chengjiu[Index(EChengjiuType::Echengjiu_use100cardskill)], 99999);
}

void GameData::AddOpenBox(std::int32_t /*num*/) {
    CountUpTo(Chengjiu[Index(EChengjiuType::Echengjiu_openbox)], 9999);
}

void GameData::SetScoreNum(std::int32_t num) {
    auto& counter = Chengjiu[Index(EChengjiuType::Echengjiu_higtstore9000)];
    counter = std::max(counter, num);
}

// Three counters mirror the list sizes at this moment. The gold counter is a peak, but only of the
// amounts held when this runs, so gold earned and spent between two calls is not seen.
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
    // Reads the counters as they stand. The stage, hero, skill and gold ones are only as fresh as
    // the last ChengjiuCheck, so call that first.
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
    // Filled by position, so the order must follow the members of SaveContents. Gold goes in
    // unmasked, with the mask beside it, and LoadFromBytes subtracts it again.
    return SaveContents{baseRandom,      GetGold(),    HeroDataList, StageDataList, SkillDataList,
                        SelectSkillList, BattleHeroID, Chengjiu,     TeachID,       Level};
}

std::vector<std::uint8_t> GameData::ToBytes() const {
    return SaveFile::Encode(Contents());
}

bool GameData::Save() {
    const std::string path = SavePath();
    // Without this, default values could replace a good save, for instance after Load returned
    // TablesMissing. It does not go through Failed: there is no progress to lose, so the listener
    // is not told.
    if (!m_bReady) {
        eng::Log::Error("GameData.Save: there is no player yet (Load or Init first); " + path +
                        " is left as it is");
        return false;
    }
    // The damaged file is still under the save's own name, so writing now would destroy the only
    // copy. Each save tries the move again, and the block is lifted as soon as one succeeds, even
    // if the write below then fails.
    if (m_bSaveBlocked) {
        std::string error;
        if (const auto keptAs = MoveAside(path, error)) {
            eng::Log::Warning("GameData.Save: the damaged save " + path + " was kept as " +
                              *keptAs);
            m_bSaveBlocked = false;
        } else {
            return Failed({eng::WriteProblem::Other,
                           path + " holds a damaged save that still cannot be moved aside (" +
                               error + "); not saving over it"});
        }
    }
    std::error_code ec;
    // An existing folder is not an error here, so this can run at every save.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        return Failed({eng::ClassifyWriteError(ec.value()),
                       "cannot make the folder of " + path + ": " + ec.message()});
    }
    const std::vector<std::uint8_t> bytes = ToBytes();
    std::string error;
    int errorNumber = 0;
    if (!eng::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            &error, &errorNumber)) {
        return Failed(
            {eng::ClassifyWriteError(errorNumber), "cannot write " + path + ": " + error});
    }
    // Cleared only after the write succeeded; each path through Failed sets it.
    m_bUnsaved = false;
    return true;
}

ESaveLoadResult GameData::Load() {
    const std::string path = SavePath();
    // Saves cut off by a crash leave their temporary files behind; the game saves on this thread.
    eng::RemoveStaleTemporaryFiles(path);
    // Checked before the entity table, because a new player can start without it.
    if (!FileUtils::FileExists(path)) {
        Init();
        return ESaveLoadResult::NoSave;
    }
    // With no table, Repair would find every id unknown and strip the save. Returning early leaves
    // both the file and the state in memory as they were.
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
    // The span only views `text`, which has to live until the call returns.
    BytesLoad result = LoadFromBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!result.loaded) {
        StartAfterDamage(path, result.problem);
        return ESaveLoadResult::Damaged;
    }
    // The repaired state exists only in memory so far, so the file on disk is still the original
    // and can be copied before a save replaces it.
    if (!result.repairs.empty())
        KeepOriginalOfRepaired(path, std::move(result.repairs));
    return ESaveLoadResult::Loaded;
}

void GameData::KeepOriginalOfRepaired(const std::string& path, std::vector<std::string> repairs) {
    const std::string copy = eng::FreeDamagedCopyName(path);
    std::error_code ec;
    // Copied, not moved, so the save stays in its place and the next start can still load it if no
    // save happens before then.
    std::filesystem::copy_file(path, copy, ec);
    std::string kept = "a copy of it was kept as " + copy;
    if (ec) {
        // The next save moves the original aside before writing instead.
        m_bSaveBlocked = true;
        kept =
            "it could not be copied (" + ec.message() + "), so it is moved aside at the next save";
    }
    // A save made up to break the game could list a thousand of them; the first few tell.
    constexpr std::size_t kLoggedRepairs = 10;
    // With 13 repairs, ten are logged one by one and a last line says 3 more. The full list still
    // goes to the notice.
    for (std::size_t i = 0; i < repairs.size() && i < kLoggedRepairs; ++i)
        eng::Log::Warning("Save file " + path + ": " + repairs[i]);
    if (repairs.size() > kLoggedRepairs) {
        eng::Log::Warning("Save file " + path + ": " +
                          std::to_string(repairs.size() - kLoggedRepairs) + " more repairs");
    }
    const std::string what = " named things the tables lack or held values out of range; ";
    eng::Log::Warning("Save file " + path + what + "the rest was loaded and " + kept);
    // Moved last, since the log lines above read the list.
    m_Repairs = std::move(repairs);
}

std::vector<std::string> GameData::TakeRepairNotice() {
    std::vector<std::string> repairs = std::move(m_Repairs);
    // A moved-from vector has no promised contents, so clearing it makes sure a second call
    // returns nothing.
    m_Repairs.clear();
    return repairs;
}

void GameData::SetSaveFailureListener(SaveFailureListener listener) {
    FailureListener() = std::move(listener);
}

bool GameData::Failed(SaveFailure failure) {
    // Set before the listener runs, so that HasUnsavedProgress is already true if the listener
    // asks.
    m_bUnsaved = true;
    eng::Log::Error("GameData.Save: " + failure.detail + "; the progress is kept in memory");
    // An empty function tests false, which is how passing an empty listener turns the reports off.
    if (const auto& listener = FailureListener())
        listener(failure);
    return false;
}

// The file is dealt with first, then the new player is made. If the move fails, the block set here
// keeps that new player's first save from replacing the damaged file.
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
    // Kept for TakeDamagedSaveNotice; an empty `keptAs` tells the menu that the file is still in
    // place.
    m_DamagedSave = DamagedSave{path, problem, keptAs.value_or("")};
}

std::optional<std::string> GameData::MoveAside(const std::string& path, std::string& error) {
    // Two damaged saves within one second keep both.
    const std::string target = eng::FreeDamagedCopyName(path);
    std::error_code ec;
    // Uses the error_code form, so a failure comes back as text in `error` instead of an
    // exception.
    std::filesystem::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return target;
}

GameData::BytesLoad GameData::LoadFromBytes(std::span<const std::uint8_t> bytes) {
    // Decoding and repairing work on a separate object, and no member is touched until both are
    // done. Bytes that cannot be decoded therefore leave the current player intact.
    SaveFile::Decoded decoded = SaveFile::Decode(bytes);
    if (!decoded.contents)
        return {false, decoded.problem, {}};
    SaveContents& c = *decoded.contents;
    std::vector<std::string> repairs = Repair(c);

    baseRandom = c.baseRandom;
    // Cannot overflow: Repair has brought the amount to at least 0 and the mask to between 100 and
    // 10000.
    gold = c.goldAmount - c.baseRandom;
    HeroDataList.clear();
    // Heroes are rebuilt through HeroData::Make, as in Init and AddHero, while the other lists are
    // taken over as decoded.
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
    m_bUnsaved = false;
    return {true, "", std::move(repairs)};
}

std::optional<DamagedSave> GameData::TakeDamagedSaveNotice() {
    std::optional<DamagedSave> notice = std::move(m_DamagedSave);
    // Moving from an optional leaves it holding a value, so without the reset the notice would be
    // given again.
    m_DamagedSave.reset();
    return notice;
}

}  // namespace game
