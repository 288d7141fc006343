/*
 * Lists the stages with their best scores or unlock conditions and starts a run on the one
 * clicked. ListLikelyText prepares the screen's text ahead of its opening, working on a template
 * copy; OnCreate drops that list, unlocks what is due and builds the rows. stageClick reads the
 * stage id from the row's name, picks the seed and passes both to StartRunWithSeed. The seed pad
 * reports through ChooseSeed, and ShowSeed keeps the button's label in step.
 */
#include "game/screens/StageUI.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/LikelyText.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/platform/OneShot.h"
#include "game/player/GameData.h"
#include "game/player/RunJournal.h"
#include "game/screens/LoginUI.h"
#include "game/screens/RunStart.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/SeedUI.h"
#include "game/screens/UnlockRule.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/LabelText.h"
#include "game/ui/LikelyLines.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {
void StageUI::ListLikelyText(float scale) {
    std::unique_ptr<eng::Node> copy = TemplateCopy("StageUI");
    // Written as a negation so that a NaN scale is turned away too.
    if (!copy || !(scale > 0.0f))
        return;
    std::vector<eng::DrawCommand> lines;
    eng::Node* item = copy->Find("info/item");
    eng::Node* name = item ? item->Find("Label") : nullptr;
    eng::Node* condition = item ? item->Find("s") : nullptr;
    AppendFixedLines(copy.get(), item, scale, lines);
    // The entry's labels take the look every screen gives them; their text is each row's.
    if (name)
        StyleLabel(name);
    if (condition)
        StyleLabel(condition);
    const auto* nameLabel = name ? name->GetComponent<eng::Label>() : nullptr;
    const auto* conditionLabel = condition ? condition->GetComponent<eng::Label>() : nullptr;
    GameData& data = GameData::Instance();
    for (const HeroConfig* row : DataManager::Instance().GetStageConfigList()) {
        if (nameLabel)
            AppendLines(*nameLabel, row->name, scale, lines);
        if (!conditionLabel)
            continue;
        // A stage the opening will unlock shows as open, with no score yet.
        const StageData* stage = data.GetStageData(row->id);
        const bool open = stage || MeetsUnlockRule(*row);
        // These strings have to be built the same way as in OnCreate, or the lines prepared here
        // are not the ones shown.
        AppendLines(*conditionLabel,
                    open ? Language::GetLanguage(Language::zuigaojilu) +
                               std::to_string(stage ? stage->Score : 0)
                         : row->lockdesc,
                    scale, lines);
    }
    eng::SetLikelyText(std::move(lines));
}

void StageUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::StageUI);
}

void StageUI::checkUnlock() {
    GameData& data = GameData::Instance();
    for (const HeroConfig* row : DataManager::Instance().GetStageConfigList()) {
        // Only stages without data are touched, so a stored score is not reset to 0.
        if (!data.GetStageData(row->id) && MeetsUnlockRule(*row))
            data.SetStageStore(row->id, 0);
    }
}

float StageUI::MaxScroll(const eng::Node& list, int rows) {
    const auto* grid = list.GetComponent<eng::Grid>();
    const auto* view = list.Parent() ? list.Parent()->GetComponent<eng::ScrollView>() : nullptr;
    if (!grid || !view || rows <= 0)
        return 0.0f;
    // The last row's bottom edge at the bottom of the view, no further.
    const float lastBottom =
        static_cast<float>(rows - 1) * grid->CellHeight() + grid->CellHeight() * 0.5f;
    // The half cell above is there because the list's origin lies at the middle of the first row.
    // Ten rows of 100 end at 950; a view 400 high with pivot 0.5 shows 200 below the origin, so
    // the list may move 750.
    const float viewBelowOrigin = view->Height() * view->Pivot().y;
    return std::max(0.0f, lastBottom - viewBelowOrigin);
}

void StageUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    // Shown now: its lines need no more making ahead.
    eng::SetLikelyText({});
    uibase->AddClick(FindWidget("AB/Button"), UIBehaviourBase::VoidDelegate(this, &StageUI::Back));
    uibase->AddClick(FindWidget("seed"),
                     UIBehaviourBase::VoidDelegate(this, &StageUI::OpenSeedPad));
    ShowSeed();
    eng::Node* templ = FindWidget("info/item");
    eng::Node* list = FindWidget("info/ScrollView/Grid");
    widgets::SetActive(templ, true);
    // Has to come before the loop, which draws a row as locked when its stage has no data.
    checkUnlock();

    GameData& data = GameData::Instance();
    int lastUnlocked = -1;
    int i = 0;
    for (const HeroConfig* row : DataManager::Instance().GetStageConfigList()) {
        eng::Node* entry = widgets::CloneUnder(templ, list, std::to_string(row->id));
        if (!entry)
            break;
        widgets::SetText(FindWidgetIn(entry, "Label"), row->name);
        uibase->AddClick(entry, UIBehaviourBase::VoidDelegate(this, &StageUI::stageClick));
        // The backgrounds repeat in order: with three sprites, the row at index 4 takes sprite 1.
        widgets::SetSprite(entry, bgs[static_cast<std::size_t>(i) % bgs.size()]);
        if (const StageData* stage = data.GetStageData(row->id)) {
            widgets::SetActive(FindWidgetIn(entry, "lock"), false);
            widgets::SetText(FindWidgetIn(entry, "s"), Language::GetLanguage(Language::zuigaojilu) +
                                                           std::to_string(stage->Score));
            // Ends as the index of the last open row, even when locked rows lie between.
            lastUnlocked = i;
        } else {
            widgets::SetActive(FindWidgetIn(entry, "lock"), true);
            widgets::SetText(FindWidgetIn(entry, "s"), row->lockdesc);
            widgets::SetColor(FindWidgetIn(entry, "Label"), widgets::Grey());
            widgets::SetColor(FindWidgetIn(entry, "s"), widgets::Grey());
        }
        ++i;
    }
    widgets::SetActive(templ, false);
    widgets::Reposition(list);
    // From the fourth row on, the list is moved up toward the last open row; i is now the number
    // of rows made, and MaxScroll stops the move at the list's end.
    if (list && lastUnlocked >= 3) {
        const float y =
            std::min(static_cast<float>(lastUnlocked) * kItemHeight - 35.0f, MaxScroll(*list, i));
        list->SetLocalPosition({0.0f, y, 0.0f});
    }
}

void StageUI::stageClick(eng::Node* entry) {
    const int id = widgets::IdOf(entry);
    // A row without data is locked: the click only shows a message, and a typed seed is kept for
    // the next click.
    if (!GameData::Instance().GetStageData(id)) {
        PopWordUI::Instance().Pop(Language::GetLanguage(Language::zanweijiesuo), widgets::White());
        return;
    }
    // Without a typed seed the run keeps the one the start menu drew, restarted here so the
    // draws made since (a new player's gold mask) do not shift the run away from its seed.
    const std::uint32_t seed = chosenSeed_.value_or(BattleFuncion::LastSeed());
    // A typed seed serves one run; its value was copied above.
    chosenSeed_.reset();
    RunJournal::Current().PlanDaily(0, false);
    StartRunWithSeed(id, seed);
}

void StageUI::ChooseSeed(std::optional<std::uint32_t> seed) {
    chosenSeed_ = seed;
    ShowSeed();
}

void StageUI::OpenSeedPad(eng::Node*) {
    SeedUI::Instance().Open();
}

void StageUI::ShowSeed() {
    // Without a bound screen there is no label to write; the ShowSeed call in OnCreate fills it at
    // the next opening.
    if (!IsBound())
        return;
    widgets::SetText(FindWidget("seed/Label"), chosenSeed_
                                                   ? Language::GetLanguage(TextIds::recordSeed) +
                                                         " " + std::to_string(*chosenSeed_)
                                                   : Language::GetLanguage(TextIds::seedType));
}

void StageUI::Back(eng::Node*) {
    LoginUI::Instance().Open();
    ChangeDayEffectUI::Instance().Open(0.5f);
    // The start menu is opened first and this screen closes 0.2 s later; the lambda captures
    // nothing, so it does not depend on this object.
    RunOnce(0.2f, [] { PanelManager::Instance().ClosePanel(EUILogicType::StageUI); });
}

}  // namespace game
