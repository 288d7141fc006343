#include "game/screens/GushiUI.h"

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
}

void GushiUI::Close(eng::Node*) {
    CloseUI();
}

}  // namespace game
