/*
 * Binds a long-lived screen object to the panel that currently exists and finds widgets by path
 * below the panel root. OnCreate fills the references the lookups depend on; Destroy empties them
 * but keeps UIName.
 */
#include "game/ui/UILogicBase.h"

#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

namespace {

// One handler shared by all screens; the function-local static is built on first use.
UILogicBase::MissingWidgetHandler& MissingHandler() {
    static UILogicBase::MissingWidgetHandler handler;
    return handler;
}

}  // namespace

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
    // Cleared before the close request, so the callback does not run again while the panel is
    // still around.
    if (auto* b = behaviour.Get())
        b->TickAction = nullptr;
    PanelManager::Instance().ClosePanel(UIName);
}

void UILogicBase::SetMissingWidgetHandler(MissingWidgetHandler handler) {
    MissingHandler() = std::move(handler);
}

eng::Node* UILogicBase::FindWidget(std::string_view path) const {
    eng::Node* root = transform.Get();
    eng::Node* found = root ? root->Find(path) : nullptr;
    // An unbound screen has no root and reports nothing.
    if (!found && root && MissingHandler())
        MissingHandler()(UIName, std::string(path));
    return found;
}

eng::Node* UILogicBase::FindWidgetIn(eng::Node* under, std::string_view path) const {
    eng::Node* found = under ? under->Find(path) : nullptr;
    eng::Node* root = transform.Get();
    if (found || !under || !root || !MissingHandler())
        return found;
    std::string full(path);
    // Climbs from `under` to just below the root, putting each name in front: "Icon" under the
    // root's List/Item1 is told as "List/Item1/Icon".
    for (const eng::Node* at = under; at && at != root; at = at->Parent())
        full = at->Name() + "/" + full;
    MissingHandler()(UIName, full);
    return found;
}

eng::Node* UILogicBase::FindOptionalWidget(std::string_view path) const {
    eng::Node* root = transform.Get();
    return root ? root->Find(path) : nullptr;
}

}  // namespace game
