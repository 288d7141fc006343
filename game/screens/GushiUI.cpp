/*
 * Shows one long text in a scroll view, with a mark while more of it lies below. The mark is set
 * at creation and then again on each tick, so it follows the scrolling.
 */
#include "game/screens/GushiUI.h"

#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/screens/ScreenWidgets.h"
#include "game/tables/Language.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

void GushiUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::GushiUI);
}

void GushiUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("bg"), UIBehaviourBase::VoidDelegate(this, &GushiUI::Close));
    widgets::SetText(FindWidget("info/ScrollView/desc"), Language::GetLanguage(kStoryText));
    ShowScrollMark();
    uibase->TickAction = [this] { ShowScrollMark(); };
}

bool GushiUI::MoreBelow() {
    eng::Node* desc = FindWidget("info/ScrollView/desc");
    eng::Node* view = FindWidget("info/ScrollView");
    auto* label = desc ? desc->GetComponent<eng::Label>() : nullptr;
    auto* scroll = view ? view->GetComponent<eng::ScrollView>() : nullptr;
    if (!label || !scroll)
        return false;
    // Both bottoms are offsets along y. A view 400 high with pivot 0.5 ends at -200; text placed
    // at 200 and 700 high ends at -500, below -202, so the mark shows.
    const float textBottom = desc->LocalPosition().y - label->PrintedSize().y;
    const float viewBottom = -scroll->Height() * scroll->Pivot().y;
    return textBottom < viewBottom - kScrollMarkSlack;
}

void GushiUI::ShowScrollMark() {
    widgets::SetActive(FindWidget("info/more"), MoreBelow());
}

void GushiUI::Close(eng::Node*) {
    CloseUI();
}

}  // namespace game
