/*
 * Opens, hides and closes screens that are children of fixed scene nodes and are found again by
 * node name. A request for a screen that does not exist yet is noted in openListPanel and its
 * template is loaded; the load callback then copies the template, places the copy and starts its
 * fade. Closing removes the note, so a load that ends afterwards leaves its panel inactive. For
 * names in EffectList, closing plays a fade and files a delayed destroy in closing_, which a new
 * open request can call off. Tip panels and camera renders take similar but simpler paths, without
 * note or fade.
 */
#include "game/ui/PanelManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/NodeTemplateAsset.h"
#include "engine/resources/ResourceStore.h"
#include "game/app/GlobalFunction.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/FilePath.h"
#include "game/resources/ResourceManager.h"
#include "game/resources/ResourcePaths.h"
#include "game/ui/GlobalScripts.h"
#include "game/ui/UIBehaviourBase.h"
#include "game/ui/UILogicManager.h"
#include "game/ui/UIScaleSizeForPad.h"

namespace game {
namespace {

// Looks at direct children only and returns the first match. A null parent gives null, so a failed
// lookup can be passed straight in.
eng::Node* ChildNamed(eng::Node* parent, const std::string& name) {
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        if (parent->Child(i)->Name() == name)
            return parent->Child(i);
    }
    return nullptr;
}

// A function-local static, so the listener can be set before any manager exists and outlasts each
// of them.
PanelManager::MissingTemplateListener& MissingTemplates() {
    static PanelManager::MissingTemplateListener listener;
    return listener;
}

eng::Node* FindInWorld(std::string_view path) {
    eng::World* world = eng::World::Current();
    return world ? world->FindActive(path) : nullptr;
}

// Names the copy, puts it on the UI layer, places it under `parent` at scale 1, origin, and
// attaches the screen behaviour, which binds the screen's logic object to it.
eng::Node* PlacePanel(std::unique_ptr<eng::Node> copy, const std::string& name, eng::Node* parent,
                      eng::World& world) {
    // FindPanel and FindTipPanel match on this name later, so it must be the requested one.
    copy->SetName(name);
    copy->SetActive(true);
    GlobalFunction::SetLayerRecurrence(copy.get(), eng::Layers::NameToLayer("UI"));
    copy->SetLocalScale(eng::Vec3::One());
    copy->SetLocalPosition({});
    eng::Node* panel = parent ? parent->AddChild(std::move(copy)) : world.AddRoot(std::move(copy));
    // The behaviour goes on last: the logic object it binds then meets a node that already has its
    // name, layer, position and parent.
    panel->AddComponent<UIBehaviourBase>();
    return panel;
}

}  // namespace

// Does not return null: without a current world it throws std::logic_error.
PanelManager& PanelManager::Instance() {
    static eng::Ref<PanelManager> stored;
    if (PanelManager* live = stored.Get())
        return *live;
    eng::World* world = eng::World::Current();
    if (!world)
        throw std::logic_error("PanelManager needs a world");
    eng::Node* host = world->FindActive("AppMain");
    if (!host)
        host = world->CreateRoot("AppMain");
    auto* manager = host->AddComponent<PanelManager>();
    stored = manager;
    return *manager;
}

// Cached while the node lives. Once it is gone, the next call searches the current world again and
// refreshes the fade template along with it.
eng::Node* PanelManager::Parent() {
    if (eng::Node* live = parent_.Get())
        return live;
    if (eng::Node* found = FindInWorld(kParentPath)) {
        parent_ = found;
        // Runs only when a parent has just been found; on every call it would remove the open
        // panels.
        GlobalFunction::ClearChild(found);
    }
    if (eng::Node* fade = FindInWorld(kFadeTemplatePath))
        fadeTemplate_ = fade->GetComponent<eng::TweenAlpha>();
    return parent_.Get();
}

eng::TweenAlpha* PanelManager::FadeTemplate() {
    // Called for its side effect: the lookup in Parent also fills fadeTemplate_.
    Parent();
    return fadeTemplate_.Get();
}

eng::Node* PanelManager::FindPanel(const std::string& name) {
    return ChildNamed(Parent(), name);
}

eng::Node* PanelManager::FindTipPanel(const std::string& name) {
    return ChildNamed(FindInWorld(kTipParentPath), name);
}

bool PanelManager::IsFading(const std::string& name) const {
    return std::find(EffectList.begin(), EffectList.end(), name) != EffectList.end();
}

// Erases one entry, the first match, since a name is listed twice when it is requested twice
// before its load ends. The result tells OnPanelLoaded whether the screen is still wanted.
bool PanelManager::RemoveOpenEntry(const std::string& name) {
    auto it = std::find(openListPanel.begin(), openListPanel.end(), name);
    if (it == openListPanel.end())
        return false;
    openListPanel.erase(it);
    return true;
}

std::unique_ptr<eng::Node> PanelManager::CopyTemplate(const std::string& name) {
    auto asset = eng::AssetCast<eng::NodeTemplateAsset>(
        ResourceManager::Instance().GetResource(name + "_uipkg"));
    if (!asset)
        return nullptr;
    return asset->Copy();
}

bool PanelManager::TemplateLoads(const std::string& name) {
    // Bundles arrive later; a shipped template is read (and kept for the request) now.
    if (ResourceManager::isUseBundle)
        return true;
    // For "LoadingUI" the resource is "LoadingUI_uipkg". The listener below gets this resource
    // name, while the log gets the full path.
    const std::string resource = name + "_uipkg";
    const std::string path =
        ResourcePaths::GetStorePath(FilePath::GetAssetType(resource), resource);
    if (eng::ResourceStore::Main().Load(path))
        return true;
    // Without its template the screen would never appear and its request never end.
    eng::Log::Error("PanelManager: the screen template " + path + " is missing or broken; " + name +
                    " cannot be shown");
    if (const auto& listener = MissingTemplates())
        listener(resource);
    return false;
}

void PanelManager::CreatePanel(EUILogicType uitype) {
    CreatePanel(UILogicManager::GetUIName(uitype), {}, nullptr, 0);
}

void PanelManager::CreatePanel(const std::string& name, PanelCallback func) {
    CreatePanel(name, std::move(func), nullptr, 0);
}

// The other overloads end here. An existing panel is shown again and `func` runs before this
// returns; otherwise `func` travels with the load request and runs once the panel is placed.
void PanelManager::CreatePanel(const std::string& name, PanelCallback func, eng::Node* lastobj,
                               int effecttype) {
    (void)lastobj, (void)effecttype;
    if (eng::Node* panel = FindPanel(name)) {
        panel->SetActive(true);
        CancelClosing(name, *panel);
        if (func) {
            // An exception from the callback is logged and goes no further, so the caller of
            // CreatePanel does not see it.
            try {
                func(panel);
            } catch (const std::exception& e) {
                eng::Log::Error(e.what());
            }
        }
        return;
    }
    if (!TemplateLoads(name))
        return;
    // Must come before the request: OnPanelLoaded takes a missing entry to mean that the screen
    // was closed meanwhile, and would leave the panel inactive.
    openListPanel.push_back(name);
    DependResourceManager::Instance().CreateResource(
        name + "_uipkg", ResourceBack::Closure([name, func = std::move(func)] {
            // Asks for the instance again rather than capturing `this`, which could be destroyed
            // before the load ends.
            PanelManager::Instance().OnPanelLoaded(name, func);
        }));
}

void PanelManager::OnPanelLoaded(const std::string& name, const PanelCallback& func) {
    std::unique_ptr<eng::Node> copy = CopyTemplate(name);
    if (!copy)
        return;
    // Of two requests made before the first load ended, the later one finds the panel in place.
    // Its own copy is freed with the unique_ptr.
    if (eng::Node* existing = FindPanel(name)) {
        existing->SetActive(true);
        return;
    }
    eng::Node* parent = Parent();
    if (!parent) {
        // Without a UI root (a scene that has none) nothing can show; the request is dropped.
        eng::Log::Warning("PanelManager: no panel parent \"" + std::string(kParentPath) +
                          "\" in the scene; panel " + name + " is not shown");
        RemoveOpenEntry(name);
        return;
    }
    eng::Node* panel = PlacePanel(std::move(copy), name, parent, *GetWorld());
    if (auto* pad = panel->GetComponent<UIScaleSizeForPad>()) {
        // The comparison allows a difference below 0.01: a screen scale of 0.755 takes the pad
        // size, 0.77 keeps the scale of 1 set by PlacePanel.
        if (std::fabs(GlobalScripts::GetScreenScale() - 0.75f) < 0.01f) {
            const float s = pad->PadScaleSize;
            panel->SetLocalScale({s, s, s});
        }
    }
    if (func)
        func(panel);
    eng::TweenAlpha* fade = FadeTemplate();
    if (IsFading(name) && fade) {
        auto* alpha = panel->GetComponent<eng::TweenAlpha>();
        if (!alpha)
            alpha = panel->AddComponent<eng::TweenAlpha>();
        // The scene's fade node supplies the timing, while the range is set here, from 0 to 1. A
        // tween the panel already has is reused, so two do not compete for its alpha.
        alpha->CopyTimingFrom(*fade);
        alpha->from = 0.0f;
        alpha->to = 1.0f;
        alpha->ResetToBeginning();
        alpha->PlayForward();
    }
    // ClosePanel or HidePanel during the load has taken the entry away. For example,
    // CreatePanel("TeachUI") adds it, ClosePanel("TeachUI") erases it, and when the load ends the
    // removal returns false: the panel exists but stays inactive until the next CreatePanel
    // switches it on.
    if (!RemoveOpenEntry(name))
        panel->SetActive(false);
}

void PanelManager::CreateTipPanel(EUILogicType type, PanelCallback func) {
    CreateTipPanel(UILogicManager::GetUIName(type), std::move(func));
}

// Tip panels sit under their own parent and get no openListPanel entry, so ClosePanel, HidePanel
// and CloseAllPanel do not reach them. An existing tip is handed to `func` without being
// activated.
void PanelManager::CreateTipPanel(const std::string& name, PanelCallback func) {
    if (eng::Node* tip = FindTipPanel(name)) {
        if (func)
            func(tip);
        return;
    }
    if (!TemplateLoads(name))
        return;
    DependResourceManager::Instance().CreateResource(
        name + "_uipkg", ResourceBack::Closure([name, func = std::move(func)] {
            PanelManager::Instance().OnTipPanelLoaded(name, func);
        }));
}

void PanelManager::OnTipPanelLoaded(const std::string& name, const PanelCallback& func) {
    std::unique_ptr<eng::Node> copy = CopyTemplate(name);
    if (!copy)
        return;
    if (eng::Node* existing = FindPanel(name)) {
        existing->SetActive(true);
        return;
    }
    eng::Node* tipParent = FindInWorld(kTipParentPath);
    if (!tipParent) {
        eng::Log::Warning("PanelManager: no tip parent \"" + std::string(kTipParentPath) +
                          "\" in the scene; panel " + name + " is not shown");
        return;
    }
    // Two requests made before the first load completed create one tip panel.
    if (eng::Node* tip = ChildNamed(tipParent, name)) {
        if (func)
            func(tip);
        return;
    }
    eng::Node* panel = PlacePanel(std::move(copy), name, tipParent, *GetWorld());
    if (func)
        func(panel);
}

// Searches the whole world and not the panel parent, because these nodes are placed as roots. They
// get no openListPanel entry.
void PanelManager::CreateCameraRender(const std::string& name, PanelCallback func) {
    if (eng::Node* found = FindInWorld(name)) {
        found->SetActive(true);
        if (func)
            func(found);
        return;
    }
    DependResourceManager::Instance().CreateResource(
        name + "_uipkg", ResourceBack::Closure([name, func = std::move(func)] {
            PanelManager::Instance().OnCameraRenderLoaded(name, func);
        }));
}

void PanelManager::OnCameraRenderLoaded(const std::string& name, const PanelCallback& func) {
    std::unique_ptr<eng::Node> copy = CopyTemplate(name);
    if (!copy)
        return;
    if (eng::Node* existing = FindPanel(name)) {
        existing->SetActive(true);
        return;
    }
    // The null parent makes PlacePanel add the copy as a root of the world.
    eng::Node* panel = PlacePanel(std::move(copy), name, nullptr, *GetWorld());
    if (func)
        func(panel);
}

void PanelManager::ClosePanel(EUILogicType uitype) {
    ClosePanel(UILogicManager::GetUIName(uitype));
}

// Ends in one of three ways: a fade with a delayed destroy, a plain hide for "WaitLoadingUI", or
// an immediate destroy request. The open entry goes first, even when there is no panel yet,
// because that is how a close reaches a screen still loading.
void PanelManager::ClosePanel(const std::string& name) {
    if (name.empty())
        return;
    RemoveOpenEntry(name);
    eng::Node* panel = FindPanel(name);
    if (!panel)
        return;
    // A second close during the fade would leave a second pending destroy behind.
    if (IsClosing(name))
        return;
    eng::TweenAlpha* fade = FadeTemplate();
    if (IsFading(name) && fade) {
        auto* alpha = panel->GetComponent<eng::TweenAlpha>();
        if (!alpha)
            alpha = panel->AddComponent<eng::TweenAlpha>();
        alpha->CopyTimingFrom(*fade);
        alpha->from = 1.0f;
        alpha->to = 0.0f;
        alpha->ResetToBeginning();
        alpha->PlayForward();
        // Stored by name so that IsClosing and CancelClosing can find it. When the fade time is
        // over the panel is looked up afresh, since ForceCLosePanel or CloseAllPanel may have
        // removed it in the meantime.
        closing_[name] = Invoke(
            [this, name] {
                closing_.erase(name);
                if (eng::Node* still = FindPanel(name))
                    eng::Destroy(still);
            },
            fade->duration);
        // Goes off at once instead of fading with the rest; CancelClosing has to switch it on
        // again.
        if (eng::Node* bg = panel->Find("bg"))
            bg->SetActive(false);
        return;
    }
    // Only hidden, because WaitLoadingUI::Show reactivates the node it still holds.
    if (name == "WaitLoadingUI") {
        panel->SetActive(false);
        return;
    }
    eng::Destroy(panel);
}

bool PanelManager::IsClosing(const std::string& name) const {
    return closing_.count(name) != 0;
}

void PanelManager::SetMissingTemplateListener(MissingTemplateListener listener) {
    MissingTemplates() = std::move(listener);
}

// Does nothing unless a close fade is pending, so CreatePanel can call it for each panel it finds.
void PanelManager::CancelClosing(const std::string& name, eng::Node& panel) {
    auto it = closing_.find(name);
    if (it == closing_.end())
        return;
    // The id lives in the map entry, so the cancel has to come before the erase. Without it the
    // old timer would destroy the reopened panel.
    if (eng::World* world = GetWorld())
        world->CancelInvoke(it->second);
    closing_.erase(it);
    if (auto* alpha = panel.GetComponent<eng::TweenAlpha>()) {
        // Only the range is turned round; the timing is still the one ClosePanel copied from the
        // fade template. The fade restarts from 0, however far the closing one had got.
        alpha->from = 0.0f;
        alpha->to = 1.0f;
        alpha->ResetToBeginning();
        alpha->PlayForward();
    }
    if (eng::Node* bg = panel.Find("bg"))
        bg->SetActive(true);
}

// Skips both the fade and the special case of "WaitLoadingUI": the node is destroyed either way.
void PanelManager::ForceCLosePanel(const std::string& name) {
    RemoveOpenEntry(name);
    if (eng::Node* panel = FindPanel(name))
        eng::Destroy(panel);
}

void PanelManager::HidePanel(const std::string& name) {
    if (eng::Node* panel = FindPanel(name))
        panel->SetActive(false);
    // With the entry gone, a panel that is still loading arrives inactive.
    RemoveOpenEntry(name);
}

void PanelManager::ShowPanel(const std::string& name) {
    if (eng::Node* panel = FindPanel(name))
        panel->SetActive(true);
}

void PanelManager::CloseAllPanel() {
    // Screens still loading lose their entries too, so they arrive inactive instead of popping up
    // after the sweep.
    openListPanel.clear();
    GlobalFunction::ClearChild(Parent());
}

void PanelManager::CloseAllPanelNotLoading() {
    // Read before the list is cleared below, which would lose the answer.
    const bool loadingWaiting =
        std::find(openListPanel.begin(), openListPanel.end(), "LoadingUI") != openListPanel.end();
    if (eng::Node* parent = Parent()) {
        // Counts down so that the indexes still to visit stay valid even if a child leaves the
        // list when destroyed.
        for (int i = parent->ChildCount() - 1; i >= 0; --i) {
            eng::Node* child = parent->Child(i);
            if (child->Name() != "LoadingUI")
                eng::Destroy(child);
        }
    }
    openListPanel.clear();
    // Put back because OnPanelLoaded would otherwise deactivate the loading screen on arrival.
    if (loadingWaiting)
        openListPanel.push_back("LoadingUI");
}

bool PanelManager::GetPanelState(const std::string& panelName) {
    eng::Node* panel = FindPanel(panelName);
    return panel && panel->ActiveSelf();
}

void PanelManager::CloseOther(const std::string& name) {
    if (eng::Node* found = FindInWorld(name))
        eng::Destroy(found);
}

eng::Node* PanelManager::GetActionParent() {
    return FindInWorld(kActionParentPath);
}

}  // namespace game
