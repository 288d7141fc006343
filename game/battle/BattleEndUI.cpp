#include "game/battle/BattleEndUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/app/AppHooks.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleUI.h"
#include "game/player/GameData.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {
namespace {

eng::Label* LabelAt(const UILogicBase& screen, std::string_view path) {
    eng::Node* node = screen.FindWidget(path);
    return node ? node->GetComponent<eng::Label>() : nullptr;
}

void SetText(const UILogicBase& screen, std::string_view path, const std::string& text) {
    if (eng::Label* label = LabelAt(screen, path))
        label->SetText(text);
}

}  // namespace

void BattleEndUI::Open(int g) {
    getGold = g;
    PanelManager::Instance().CreatePanel(EUILogicType::BattleEndUI);
}

void BattleEndUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    BattleLogic& logic = BattleLogic::Instance();
    SetText(*this, "info/gold", std::to_string(getGold));
    const StageData* stage = GameData::Instance().GetStageData(logic.CurrentStage);
    const int best = stage ? stage->Score : 0;
    const HeroConfig* row = DataManager::Instance().GetHeroConfig(logic.CurrentStage);
    // The stage's name heads its own line: glued to the record text it ran into it.
    const std::string stageName = row && !row->name.empty() ? row->name + "\n" : std::string();
    eng::Label* score = LabelAt(*this, "info/score");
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
        bmovieStart = true;
        if (sprite)
            sprite->SetSpriteName("PALY");
    }
    uibase->AddClick(FindWidget("info/Button"),
                     UIBehaviourBase::VoidDelegate(this, &BattleEndUI::Close));
    uibase->AddClick(FindWidget("info/ok"),
                     UIBehaviourBase::VoidDelegate(this, &BattleEndUI::okClick));
}

void BattleEndUI::Close(eng::Node*) {
    ChangeDayEffectUI::Instance().Open(1);
    if (UIBehaviourBase* uibase = behaviour.Get())
        uibase->BehaviourInvoke([this] { CloseUI(); }, 0.3f);
}

void BattleEndUI::okClick(eng::Node*) {
    if (bmovieStart) {
        RunHook(BattleHooks::showReviveVideo, "showReviveVideo");
        return;
    }
    BattleLogic::Instance().bMovieRevive = false;
    RestartBattle();
}

void BattleEndUI::AdAward() {
    if (!bmovieStart || !IsBound())
        return;
    // One revive per run: a second reward for the same screen changes nothing.
    bmovieStart = false;
    BattleLogic::Instance().bMovieRevive = true;
    BattleFuncion::ResumeEndedRun();
    RestartBattle();
    PopWordUI::Instance().Pop(Language::GetLanguage(Language::fuhuo), eng::Color{0, 1, 0, 1});
}

void BattleEndUI::RestartBattle() {
    ChangeDayEffectUI::Instance().Open(1);
    UIBehaviourBase* uibase = behaviour.Get();
    if (!uibase)
        return;
    uibase->BehaviourInvoke(
        [this] {
            BattleUI::Open();
            PanelManager& panels = PanelManager::Instance();
            panels.ClosePanel(EUILogicType::LoginUI);
            panels.ClosePanel(EUILogicType::MainUI);
            CloseUI();
        },
        0.3f);
}

}  // namespace game
