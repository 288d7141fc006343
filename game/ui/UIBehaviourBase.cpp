/*
 * Ties a panel to the logic object registered under its root node's name, and tracks what the
 * panel loads. Awake styles the labels and hands the panel over, Update runs the logic's per-frame
 * callback, and OnDestroy releases the resources and unbinds the logic. Each load started here
 * adds its name to resourceList before the request goes out, so OnDestroy can release one use per
 * entry even while a load is pending. Texture loads finish in closures that hold a reference to
 * the widget and check it, since the widget may be gone by then.
 */
#include "game/ui/UIBehaviourBase.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/NodeTemplateAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITexture.h"
#include "game/core/TimerManager.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/ResourceManager.h"
#include "game/ui/LabelText.h"
#include "game/ui/UILogicBase.h"
#include "game/ui/UILogicManager.h"

namespace game {

// Labels are styled before OnCreate, so whatever the screen sets there comes after the styling and
// is not overwritten by it. A panel without a registered logic object is still styled.
void UIBehaviourBase::Awake() {
    StyleSubtree(node());
    if (UILogicBase* logic = UILogicManager::GetUILogic(node()->Name()))
        logic->OnCreate(this);
}

// The root first, then each child and, for a child with children, its whole subtree again.
void UIBehaviourBase::StyleSubtree(eng::Node* root) {
    StyleLabel(root);
    for (int i = 0; i < root->ChildCount(); ++i) {
        eng::Node* child = root->Child(i);
        StyleLabel(child);
        // The recursion styles the child once more as its root: for A over B over C, A and C are
        // styled once and B twice.
        if (child->ChildCount() > 0)
            StyleSubtree(child);
    }
}

void UIBehaviourBase::Update() {
    if (TickAction)
        TickAction();
}

// Releases the panel's own package first ("MainUI" gives "MainUI_uipkg"), then the loads made
// through this behaviour, and unbinds the logic last.
void UIBehaviourBase::OnDestroy() {
    const std::string name = node()->Name();
    DependResourceManager::Instance().ReleaseResource(name + "_uipkg");
    // Walking a local list keeps the loop valid even if a release leads back here and changes
    // resourceList. A name entered twice is released twice, matching its two requests.
    const std::vector<std::string> loaded = std::move(resourceList);
    resourceList.clear();
    for (const std::string& resource : loaded)
        ResourceManager::Instance().ReleaseResource(resource);
    if (UILogicBase* logic = UILogicManager::GetUILogic(name))
        logic->Destroy();
}

// Each event has one handler per node, so a second call replaces the first. A null node or an
// empty delegate is ignored, which means that passing an empty one does not remove a handler. The
// other Add methods follow the same rule.
void UIBehaviourBase::AddClick(eng::Node* go, const VoidDelegate& luafunc) {
    if (go && luafunc)
        eng::UIEventListener::Get(go)->onClick = luafunc;
}

void UIBehaviourBase::AddPress(eng::Node* go, const BoolDelegate& luafunc) {
    if (go && luafunc)
        eng::UIEventListener::Get(go)->onPress = luafunc;
}

void UIBehaviourBase::AddHover(eng::Node* go, const BoolDelegate& luafunc) {
    if (go && luafunc)
        eng::UIEventListener::Get(go)->onHover = luafunc;
}

void UIBehaviourBase::AddDragOut(eng::Node* go, const VoidDelegate& luafunc) {
    if (go && luafunc)
        eng::UIEventListener::Get(go)->onDragOut = luafunc;
}

void UIBehaviourBase::AddDragEnd(eng::Node* go, const VoidDelegate& luafunc) {
    if (go && luafunc)
        eng::UIEventListener::Get(go)->onDragEnd = luafunc;
}

// The handler goes into the onDragStart slot, so it shares that slot with anything else that sets
// it.
void UIBehaviourBase::AddOnDrag(eng::Node* go, const VoidDelegate& luafunc) {
    if (go && luafunc)
        eng::UIEventListener::Get(go)->onDragStart = luafunc;
}

void UIBehaviourBase::SetWidgetTexture(eng::Node* tex, const std::string& resource) {
    SetWidgetTextureNow(tex, resource);
}

void UIBehaviourBase::SetWidgetTextureNow(eng::Node* tex, const std::string& resource) {
    SetTexture(tex, resource, false);
}

void UIBehaviourBase::SetWidgetTexturePerfect(eng::Node* tex, const std::string& resource) {
    SetTexture(tex, resource, true);
}

// Shared path of the three SetWidgetTexture methods; only `perfect` differs, and it matters once
// the texture has arrived.
void UIBehaviourBase::SetTexture(eng::Node* tex, const std::string& resource, bool perfect) {
    auto* widget = tex ? tex->GetComponent<eng::UITexture>() : nullptr;
    if (!widget) {
        eng::Log::Warning("SetWidgetTexture: no texture widget for " + resource);
        return;
    }
    // An empty name is the way to blank a widget; it loads nothing and adds no entry.
    if (resource.empty()) {
        widget->ClearTexture();
        return;
    }
    // Screens may set the same picture again and again; without this check each call would blank
    // the widget and add another entry.
    if (widget->Texture() && widget->TextureName() == resource)
        return;
    // The old picture goes at once, so the widget stays blank until the new one arrives, and also
    // when the load yields no texture.
    widget->ClearTexture();
    resourceList.push_back(resource);
    eng::Ref<eng::UITexture> target(widget);
    ResourceManager::Instance().CreateResource(
        resource,
        AssetLoadFinish::Closure([target, resource, perfect](std::int32_t, const CallbackParam&) {
            eng::UITexture* live = target.Get();
            if (!live)
                return;
            auto texture = eng::AssetCast<eng::TextureAsset>(
                ResourceManager::Instance().GetResource(resource));
            if (!texture)
                return;
            live->SetTexture(texture, resource);
            // The pixel size comes from the texture, so this has to follow SetTexture.
            if (perfect)
                live->MakePixelPerfect();
        }));
}

// Unlike SetTexture, this keeps the old picture until the new one is there, so a failed load
// leaves the old one showing.
void UIBehaviourBase::SetRenderMainTexture(eng::Node* obj, const std::string& resource) {
    auto* renderer = obj ? obj->GetComponent<eng::UITexture>() : nullptr;
    if (!renderer) {
        eng::Log::Warning("SetRenderMainTexture: nothing draws a texture on " +
                          (obj ? obj->Path() : std::string("no node")) + " for " + resource);
        return;
    }
    resourceList.push_back(resource);
    eng::Ref<eng::UITexture> target(renderer);
    ResourceManager::Instance().CreateResource(
        resource, AssetLoadFinish::Closure([target, resource](std::int32_t, const CallbackParam&) {
            eng::UITexture* live = target.Get();
            auto texture = eng::AssetCast<eng::TextureAsset>(
                ResourceManager::Instance().GetResource(resource));
            if (live && texture)
                live->SetTexture(texture, resource);
        }));
}

void UIBehaviourBase::LoadAsset(const std::string& _name, LoadFinish loadfinish) {
    resourceList.push_back(_name);
    // The mark counts anywhere in the name, not just at its end. Such packages load through
    // DependResourceManager, other names directly through ResourceManager.
    if (_name.find("_uipkg") != std::string::npos) {
        DependResourceManager::Instance().CreateResource(
            _name, ResourceBack::Closure([_name, loadfinish = std::move(loadfinish)] {
                auto asset = ResourceManager::Instance().GetResource(_name);
                // An asset of another type becomes null, so the callback still runs and can tell
                // that there is no template.
                if (!eng::AssetCast<eng::NodeTemplateAsset>(asset))
                    asset = nullptr;
                if (loadfinish)
                    loadfinish(asset);
            }));
        return;
    }
    eng::Ref<UIBehaviourBase> self(this);
    ResourceManager::Instance().CreateResource(
        _name, AssetLoadFinish::Closure([self, _name, loadfinish = std::move(loadfinish)](
                                            std::int32_t, const CallbackParam&) {
            // A plain load that finishes after the behaviour is gone drops the callback, which may
            // use the destroyed panel.
            if (loadfinish && self.IsAlive())
                loadfinish(ResourceManager::Instance().GetResource(_name));
        }));
}

// Each call schedules a timer of its own, and that timer disposes of itself on its first tick,
// which is why the action runs once.
void UIBehaviourBase::BehaviourInvoke(std::function<void()> action, float time) {
    if (!action)
        return;
    TimerManager::Instance().Schedule(
        time, TimerTickCallback::Closure([action = std::move(action)](Timer& timer) {
            // Disposing the timer frees this closure, so the action is taken out first.
            const std::function<void()> run = action;
            TimerManager::Instance().Dispose(&timer);
            run();
        }),
        true);
}

void UIBehaviourBase::SetButtonID(eng::Node* btnobj, int id) {
    if (auto* button = btnobj ? btnobj->GetComponent<eng::Button>() : nullptr)
        button->SetId(id);
}

int UIBehaviourBase::GetButtonID(eng::Node* btnobj) {
    auto* button = btnobj ? btnobj->GetComponent<eng::Button>() : nullptr;
    return button ? button->Id() : -1;
}

}  // namespace game
