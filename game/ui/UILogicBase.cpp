#include "game/ui/UILogicBase.h"

#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

void UILogicBase::OnCreate(UIBehaviourBase* uibase) {
    behaviour = uibase;
    node = uibase ? uibase->node() : nullptr;
    transform = node;
    if (node)
        UIName = node->Name();
}

void UILogicBase::Destroy() {
    behaviour = nullptr;
    node = nullptr;
    transform = nullptr;
}

void UILogicBase::CloseUI() {
    if (auto* b = behaviour.Get())
        b->TickAction = nullptr;
    PanelManager::Instance().ClosePanel(UIName);
}

eng::Node* UILogicBase::FindWidget(std::string_view path) const {
    eng::Node* root = transform.Get();
    return root ? root->Find(path) : nullptr;
}

}  // namespace game
