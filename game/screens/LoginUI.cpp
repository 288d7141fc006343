/*
 * Runs the start menu: it gets the player's data ready, wires the buttons, tells about damaged
 * files, and starts the age check and the daily run. The order in OnCreate matters, because the
 * player has to be loaded or made before the gold bar opens and the achievements are checked. Most
 * click handlers just open another screen. The daily button asks first, then StartDaily marks the
 * try as used, plans it in the run journal and starts the run with the day's seed. The age check
 * keeps its progress in the settings store, which decides whether a later menu starts it again.
 */
#include "game/screens/LoginUI.h"

#include <algorithm>
#include <exception>

#include "engine/core/InstallId.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "game/app/MainGame.h"
#include "game/battle/BattleFuncion.h"
#include "game/platform/OneShot.h"
#include "game/platform/PlatformSettings.h"
#include "game/player/DailyRun.h"
#include "game/player/GameData.h"
#include "game/player/RunJournal.h"
#include "game/resources/AudioTools.h"
#include "game/resources/CueList.h"
#include "game/resources/ResourceManager.h"
#include "game/screens/ChengjiuUI.h"
#include "game/screens/GameSetUI.h"
#include "game/screens/GushiUI.h"
#include "game/screens/HeroInfoUI.h"
#include "game/screens/MainUI.h"
#include "game/screens/RecordsUI.h"
#include "game/screens/ResumeOffer.h"
#include "game/screens/RunStart.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/SkillInfoUI.h"
#include "game/screens/StageUI.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/LikelyLines.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/ProblemTexts.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

// Fills the config and callback that StartShiming passes on unchanged at each start. The callback
// holds a bare this, so the object has to outlive any verification still running.
LoginUI::LoginUI() {
    config.clientId = PlatformSettings::Current().Get("verification_client_id");
    config.storeLogin = true;
    config.accountSwitch = true;
    callback = [this](int code, const std::string& errorMsg) { OnShimingResult(code, errorMsg); };
}

void LoginUI::Open() {
    // Opened ahead of the menu because OnShimingResult pops its message through it.
    PopWordUI::Instance().Open();
    PanelManager::Instance().CreatePanel(EUILogicType::LoginUI);
}

void LoginUI::OnCreate(UIBehaviourBase* uibase) {
    using Click = UIBehaviourBase::VoidDelegate;
    UILogicBase::OnCreate(uibase);
    widgets::SetActive(FindWidget("Grid"), true);
    BattleFuncion::SetRandomSeed(eng::Random::Range(100, 10000));
    uibase->AddClick(FindWidget("Grid/new"), Click(this, &LoginUI::NewGame));
    uibase->AddClick(FindWidget("Grid/gono"), Click(this, &LoginUI::GoonGame));
    ResourceManager::Instance().CreateResource(cue::effect::floating_text, nullptr);
    // Saving belongs only in the other branch: before the first load it would write an unloaded
    // player over the existing save. The flag falls after LoadOrMakePlayer returns, so a throw
    // there leaves the load to be tried at the next creation.
    if (bfirstOpen) {
        LoadOrMakePlayer();
        bfirstOpen = false;
        for (const char* effect : {cue::effect::coin_flight, cue::effect::skill_strike,
                                   cue::effect::slash, cue::effect::gem_flight})
            ResourceManager::Instance().CreateResource(effect, nullptr);
    } else {
        GameData::Instance().Save();
    }
    uibase->AddClick(FindWidget("Grid/skill"), Click(this, &LoginUI::OpenSkill));
    // The bar writes the player's gold when it is created, so it comes after the load above.
    MainUI::Instance().Open();
    uibase->AddClick(FindWidget("Grid/chengjiu"), Click(this, &LoginUI::OpenChengjiu));
    uibase->AddClick(FindWidget("info/setting"), Click(this, &LoginUI::OpenSetting));
    GameData::Instance().ChengjiuCheck();
    AudioTools::PlayMusic(cue::sound::menu_music, 0.6f, true);
    uibase->AddClick(FindWidget("info/book"), Click(this, &LoginUI::OpenBook));
    uibase->AddClick(FindWidget("Grid/records"), Click(this, &LoginUI::OpenRecords));
    uibase->AddClick(FindWidget("Grid/daily"), Click(this, &LoginUI::OpenDaily));
    ShowDailyBest();
    // Its main button opens the stage select: that screen's lines are made in idle frames.
    StageUI::ListLikelyText(PanelScale());
    widgets::SetActive(FindWidget("info/gm"), false);
    // A missing key reads as 0, and a check that began without finishing left 1. Both are below
    // 100, so the check starts again; only a stored 100 skips it.
    if (eng::Settings::Instance().GetInt(kShimingKey, 0) < kShimingDone)
        StartShiming();
    TellAboutProblems();
}

void LoginUI::LoadOrMakePlayer() {
    GameData& data = GameData::Instance();
    if (data.BHaveSave())
        data.Load();
    else
        data.Init();
}

// Gathers what went wrong into one text, a line for each problem, so the player gets a single box.
// An interrupted run is offered at once when there is nothing to tell; otherwise the offer is
// handed to the box as its follow-up, so the two do not compete.
void LoginUI::TellAboutProblems() {
    // The details and paths are in the log; the player reads what happened in plain words.
    std::string notice;
    if (GameData::Instance().TakeDamagedSaveNotice())
        notice = SaveUnreadableText();
    if (!GameData::Instance().TakeRepairNotice().empty())
        notice += (notice.empty() ? "" : "\n") + SaveRepairedText();
    if (DailyRun::TakeDamageNotice())
        notice += (notice.empty() ? "" : "\n") + Language::GetLanguage(TextIds::dailyDamaged);
    // Only the first start menu of a session offers the run an earlier one left.
    std::optional<InterruptedRun> interrupted;
    if (!offeredInterruptedRun) {
        // Set before the call, so a throw from it does not bring the offer back at the next menu.
        offeredInterruptedRun = true;
        interrupted = TakeInterruptedRun(notice);
    }
    const auto& failures = DataManager::Instance().LoadFailures();
    if (!failures.empty() && !toldTableFailures) {
        toldTableFailures = true;
        for (const auto& failure : failures) {
            // The line break goes only between entries: two broken tables and an otherwise empty
            // notice give one break, with none at the start.
            if (!notice.empty())
                notice += "\n";
            notice += FileBrokenText(ShippedFileName(failure.name), false);
        }
    }
    if (notice.empty()) {
        if (interrupted)
            OfferInterruptedRun(std::move(*interrupted));
        return;
    }
    std::function<void()> then;
    // The run moves into the closure because the local optional is gone by the time the box calls
    // back.
    if (interrupted)
        then = [run = std::move(*interrupted)] { OfferInterruptedRun(run); };
    MessageBoxUI::Instance().OpenMassageTip(notice, std::move(then));
}

void LoginUI::NewGame(eng::Node*) {
    ChangeDayEffectUI::Instance().Open(0.6f);
    // The stage select is put off by 0.2 so that the effect opened above comes up first.
    RunOnce(0.2f, [] { StageUI::Instance().Open(); });
}

// Opens the hero roster; no run is continued here.
void LoginUI::GoonGame(eng::Node*) {
    HeroInfoUI::Instance().Open();
}

void LoginUI::OpenSkill(eng::Node*) {
    SkillInfoUI::Instance().Open();
}

void LoginUI::OpenChengjiu(eng::Node*) {
    ChengjiuUI::Instance().Open();
}

void LoginUI::OpenSetting(eng::Node*) {
    GameSetUI::Instance().Open();
}

void LoginUI::OpenBook(eng::Node*) {
    GushiUI::Instance().Open();
}

void LoginUI::OpenRecords(eng::Node*) {
    RecordsUI::Instance().Open();
}

// An empty optional means today's run is unplayed, which differs from a try that scored 0. A
// negative score is shown as 0, so -5 reads "0".
void LoginUI::ShowDailyBest() {
    const std::optional<DailyRun::Record> today = DailyRun::TodaysTry();
    widgets::SetText(FindWidget("Grid/daily/best"),
                     today ? widgets::FillIn(Language::GetLanguage(TextIds::dailyTodayBest),
                                             {std::to_string(std::max(today->score, 0))})
                           : Language::GetLanguage(TextIds::dailyNotPlayed));
}

void LoginUI::OpenDaily(eng::Node*) {
    const std::int32_t day = DailyRun::Today();
    const std::int32_t stage = DailyRun::StageOf();
    // Stage 0 means there is no daily run to offer, so the click does nothing.
    if (stage == 0)
        return;
    const std::optional<DailyRun::Record> done = DailyRun::TodaysTry();
    std::string text;
    if (done) {
        text = widgets::FillIn(Language::GetLanguage(TextIds::dailyAskAgain),
                               {std::to_string(std::max(done->score, 0))});
    } else {
        // A stage without a table row is named by its number, so stage 7 would read "7".
        const HeroConfig* row = DataManager::Instance().GetHeroConfig(stage);
        text = widgets::FillIn(Language::GetLanguage(TextIds::dailyAsk),
                               {DailyRun::DayText(day), row ? row->name : std::to_string(stage),
                                std::to_string(DailyRun::SeedOf(day))});
    }
    // Fixed when the question is put and copied into the answer's closure, so the run counts just
    // as the text told the player.
    const bool scored = !done;
    MessageBoxUI::Instance().OpenMassageConfim(text, [this, scored](bool yes) {
        if (yes)
            StartDaily(scored);
    });
}

// Starts the day's run. A repeat skips Begin through the short-circuit, so it marks no new try and
// cannot be stopped by a failed write.
void LoginUI::StartDaily(bool scored) {
    const std::int32_t day = DailyRun::Today();
    const std::int32_t stage = DailyRun::StageOf();
    const std::uint32_t seed = DailyRun::SeedOf(day);
    // The try is used once it starts, so closing the game mid-run gives no second scored try;
    // a try that could not be marked as used does not start.
    if (scored && !DailyRun::Begin(day, seed, stage)) {
        MessageBoxUI::Instance().OpenMassageTip(ProblemText(ProblemTextIds::saveFailed) + "\n" +
                                                    ProblemText(ProblemTextIds::cannotWrite),
                                                nullptr);
        return;
    }
    // Planned before the start, so the journal already knows the coming run as a daily one and
    // whether it is scored.
    RunJournal::Current().PlanDaily(day, scored);
    StartRunWithSeed(stage, seed);
}

// The started state is stored before the service is called. Written afterwards, it could overwrite
// the done state of a result that arrives during the call.
void LoginUI::StartShiming() {
    eng::Settings::Instance().SetInt(kShimingKey, kShimingStarted);
    eng::Settings::Instance().Save();
    // A failure is logged and goes no further, so the menu still finishes its creation. The stored
    // state stays at 1, and the next menu tries again.
    try {
        eng::Log::Message("age verification: starting");
        AgeVerification::Instance().Init(config, callback);
        AgeVerification::Instance().Start(eng::InstallId::Get() + "2");
        eng::Log::Message("age verification: started");
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("age verification failed: ") + e.what());
    }
}

void LoginUI::OnShimingResult(int code, const std::string& errorMsg) {
    eng::Log::Message("code: " + std::to_string(code) + " error Message: " + errorMsg);
    switch (code) {
        case 9002:
            PopWordUI::Instance().Pop("请先实名认证", {1.0f, 1.0f, 1.0f, 1.0f});
            StartShiming();
            break;
        // This case and the next store nothing, so the state stays at 1 and the check runs again
        // at the next start.
        case 1050:
            MessageBoxUI::Instance().OpenMassageTip(
                "时长限制,将退出游戏", [] { MainGame::Instance().OnExitCallBack(true); });
            break;
        case 1030:
            MessageBoxUI::Instance().OpenMassageTip("用户当前无法进行游戏,将退出游戏", [] {
                MainGame::Instance().OnExitCallBack(true);
            });
            break;
        // Any other code ends the check for good: 100 is stored, and later menus no longer start
        // it.
        default:
            eng::Settings::Instance().SetInt(kShimingKey, kShimingDone);
            eng::Settings::Instance().Save();
            break;
    }
}

}  // namespace game
