/*
 * Fills the end-of-run screen and carries out its buttons. Opening stores the gold first, because
 * the panel's creation reads it to choose between the record text and the stage's best. One flag
 * decides what the OK button does: ask for the revive video, or start again with the last seed.
 * Replay and revive both end in the same delayed restart, which seeds if needed, opens the battle
 * and closes the menus. The screen's texts can also be listed ahead of time while a run is still
 * being played.
 */
#include "game/battle/BattleEndUI.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/media/LikelyText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/app/AppHooks.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleUI.h"
#include "game/player/DailyRun.h"
#include "game/player/GameData.h"
#include "game/player/RunJournal.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/LikelyLines.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {
namespace {

const eng::Label* LabelAt(const eng::Node& root, std::string_view path) {
    const eng::Node* node = root.Find(path);
    return node ? node->GetComponent<eng::Label>() : nullptr;
}

// Gives null for a missing node as well as for a node without a label, so callers need one check.
eng::Label* LabelAt(const UILogicBase& screen, std::string_view path) {
    eng::Node* node = screen.FindWidget(path);
    return node ? node->GetComponent<eng::Label>() : nullptr;
}

void SetText(const UILogicBase& screen, std::string_view path, const std::string& text) {
    if (eng::Label* label = LabelAt(screen, path))
        label->SetText(text);
}

}  // namespace

void BattleEndUI::ListLikelyText(std::int32_t stage, const std::string& seedLine) {
    const float scale = PanelScale();
    std::unique_ptr<eng::Node> copy = TemplateCopy("BattleEndUI");
    // Written as a negated comparison so that a scale that is not a number is turned away along
    // with zero and negatives.
    if (!copy || !(scale > 0.0f))
        return;
    std::vector<eng::DrawCommand> lines;
    AppendFixedLines(copy.get(), nullptr, scale, lines);
    // Measures against the template copy, so nothing appears on screen; a path missing from the
    // template adds no lines.
    const auto line = [&](std::string_view path, const std::string& text) {
        if (const eng::Label* label = LabelAt(*copy, path))
            AppendLines(*label, text, scale, lines);
    };
    const HeroConfig* row = DataManager::Instance().GetHeroConfig(stage);
    const std::string stageName = row && !row->name.empty() ? row->name + "\n" : std::string();
    // Whether the run will beat the best is not known yet, so both headings are listed, and below
    // them both tips.
    for (std::int32_t id : {Language::zuigaojilu, Language::EndTip1})
        line("info/score/Label", stageName + Language::GetLanguage(id));
    for (std::int32_t id : {Language::EndTip3, Language::EndTip5})
        line("info/tip", Language::GetLanguage(id));
    line("info/ok/Label", Language::GetLanguage(Language::EndTip4));
    line("info/seed", seedLine);
    eng::SetLikelyText(std::move(lines));
}

std::string BattleEndUI::PlainSeedLine(std::uint32_t seed) {
    return Language::GetLanguage(TextIds::recordSeed) + " " + std::to_string(seed);
}

void BattleEndUI::Open(int g) {
    // Must come before the panel is created, since OnCreate reads it.
    getGold = g;
    PanelManager::Instance().CreatePanel(EUILogicType::BattleEndUI);
}

void BattleEndUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    // Shown now: its lines need no more making ahead.
    eng::SetLikelyText({});
    BattleLogic& logic = BattleLogic::Instance();
    SetText(*this, "info/gold", std::to_string(getGold));
    const StageData* stage = GameData::Instance().GetStageData(logic.CurrentStage);
    // A stage without data counts as a best of 0.
    const int best = stage ? stage->Score : 0;
    const HeroConfig* row = DataManager::Instance().GetHeroConfig(logic.CurrentStage);
    // The stage's name heads its own line: glued to the record text it ran into it.
    const std::string stageName = row && !row->name.empty() ? row->name + "\n" : std::string();
    eng::Label* score = LabelAt(*this, "info/score");
    // Only a strictly lower result shows the old best, in white. With a best of 50, a run of 49
    // shows 50, while a run of 50 shows its own gold in green.
    if (getGold < best) {
        SetText(*this, "info/score/Label", stageName + Language::GetLanguage(Language::zuigaojilu));
        if (score) {
            score->SetText(std::to_string(best));
            score->SetColor(eng::Color{1, 1, 1, 1});
        }
    } else {
        SetText(*this, "info/score/Label", stageName + Language::GetLanguage(Language::EndTip1));
        if (score) {
            score->SetText(std::to_string(getGold));
            score->SetColor(eng::Color{0, 1, 0, 1});
        }
    }
    eng::Node* okLabel = FindWidget("info/ok/Label");
    eng::Node* background = FindWidget("info/ok/Background");
    auto* sprite = background ? background->GetComponent<eng::Sprite>() : nullptr;
    if (logic.bMovieRevive) {
        SetText(*this, "info/tip", Language::GetLanguage(Language::EndTip5));
        // The revive is used up, so OK now restarts the run; the movie node is hidden and the
        // label moves to the middle.
        bmovieStart = false;
        if (eng::Node* movie = FindWidget("info/ok/movie"))
            movie->SetActive(false);
        if (okLabel)
            okLabel->SetLocalPosition({0, 0, 0});
        if (sprite)
            sprite->SetSpriteName("jisuan2");
    } else {
        SetText(*this, "info/tip", Language::GetLanguage(Language::EndTip3));
        SetText(*this, "info/ok/Label", Language::GetLanguage(Language::EndTip4));
        if (okLabel)
            okLabel->SetLocalPosition({-34, 0, 0});
        // Kept true until the reward arrives; AdAward ignores a reward without it.
        bmovieStart = true;
        if (sprite)
            sprite->SetSpriteName("PALY");
    }
    SetText(*this, "info/seed", SeedLine());
    uibase->AddClick(FindWidget("info/again"),
                     UIBehaviourBase::VoidDelegate(this, &BattleEndUI::againClick));
    uibase->AddClick(FindWidget("info/Button"),
                     UIBehaviourBase::VoidDelegate(this, &BattleEndUI::Close));
    uibase->AddClick(FindWidget("info/ok"),
                     UIBehaviourBase::VoidDelegate(this, &BattleEndUI::okClick));
}

void BattleEndUI::Close(eng::Node*) {
    ChangeDayEffectUI::Instance().Open(1);
    // The screen closes 0.3 seconds after the day change effect opens, not at once.
    if (UIBehaviourBase* uibase = behaviour.Get())
        uibase->BehaviourInvoke([this] { CloseUI(); }, 0.3f);
}

void BattleEndUI::okClick(eng::Node*) {
    if (bmovieStart) {
        // Nothing restarts here: the run goes on only when AdAward is called.
        RunHook(BattleHooks::showReviveVideo, "showReviveVideo");
        return;
    }
    BattleLogic::Instance().bMovieRevive = false;
    // Day 0 makes the new run an ordinary one, not tied to a daily.
    RunJournal::Current().PlanDaily(0, false);
    RestartBattle(BattleFuncion::LastSeed());
}

void BattleEndUI::againClick(eng::Node*) {
    const PlayedRun& run = RunJournal::Current().Run();
    BattleLogic& logic = BattleLogic::Instance();
    logic.CurrentStage = run.stage;
    // Cleared so that the new run can offer its own revive.
    logic.bMovieRevive = false;
    bmovieStart = false;
    GameData& player = GameData::Instance();
    // A hero the player does not have is not selected, and the present choice stays.
    if (player.BHaveHero(run.hero))
        player.BattleHeroID = run.hero;
    std::vector<std::int32_t> skills;
    for (const RunSkill& skill : run.skills)
        if (player.GetSkillData(skill.id))
            skills.push_back(skill.id);
    player.SelectSkillList = skills;
    // The daily's seed again is practice: the day's scored try is the first one.
    const std::int32_t day = run.daily ? run.daily : RunJournal::Current().PracticeDay();
    RunJournal::Current().PlanDaily(day, false);
    RestartBattle(run.seed);
}

std::string BattleEndUI::SeedLine() const {
    const RunJournal& journal = RunJournal::Current();
    const PlayedRun& run = journal.Run();
    std::string line = Language::GetLanguage(TextIds::recordSeed) + " " + std::to_string(run.seed);
    auto withDay = [](std::int32_t textId, std::int32_t day) {
        std::string text = Language::GetLanguage(textId);
        // Puts the day in place of the three characters "{0}"; a text without the marker is
        // returned as it is.
        if (const std::size_t at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, DailyRun::DayText(day));
        return text;
    };
    // A scored daily is tested first, so the practice wording appears only when the run itself has
    // no daily day.
    if (run.daily)
        line += " · " + withDay(TextIds::dailyScored, run.daily);
    else if (journal.PracticeDay())
        line += " · " + withDay(TextIds::dailyPractice, journal.PracticeDay());
    return line;
}

void BattleEndUI::AdAward() {
    // A reward that arrives when no revive is on offer, or when the screen is not bound to a
    // panel, is dropped.
    if (!bmovieStart || !IsBound())
        return;
    // One revive per run: a second reward for the same screen changes nothing.
    bmovieStart = false;
    BattleLogic::Instance().bMovieRevive = true;
    BattleFuncion::ResumeEndedRun();
    // No seed: the resumed run goes on with its random numbers where they stood instead of
    // repeating them.
    RestartBattle(std::nullopt);
    PopWordUI::Instance().Pop(Language::GetLanguage(Language::fuhuo), eng::Color{0, 1, 0, 1});
}

void BattleEndUI::RestartBattle(std::optional<std::uint32_t> seed) {
    ChangeDayEffectUI::Instance().Open(1);
    UIBehaviourBase* uibase = behaviour.Get();
    if (!uibase)
        return;
    uibase->BehaviourInvoke(
        [this, seed] {
            // Seeded at the last moment: the start menu reseeds whenever it is made again.
            if (seed)
                BattleFuncion::SetRandomSeed(static_cast<std::int32_t>(*seed));
            // Prepares the end screen's texts for the run about to start. A revive carries on the
            // ended run, so its seed line is taken from the journal.
            ListLikelyText(BattleLogic::Instance().CurrentStage,
                           seed ? PlainSeedLine(*seed) : SeedLine());
            // The battle screen opens before the menus close, and this screen goes last because
            // the lambda still uses it.
            BattleUI::Open();
            PanelManager& panels = PanelManager::Instance();
            panels.ClosePanel(EUILogicType::LoginUI);
            panels.ClosePanel(EUILogicType::MainUI);
            CloseUI();
        },
        0.3f);
}

}  // namespace game
