#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Asset.h"
#include "engine/ui/UIEventListener.h"

namespace game {

class UILogicBase;

// The half of a screen that lives as long as its panel: attached to the panel's root node,
// it styles the labels, hands the panel to the logic object registered under the panel's
// name, offers the widget bindings, and releases what the panel loaded when it goes.
class UIBehaviourBase : public eng::Cloneable<UIBehaviourBase> {
  public:
    using VoidDelegate = eng::UIEventListener::NodeHandler;
    using BoolDelegate = eng::UIEventListener::StateHandler;
    using LoadFinish = std::function<void(const std::shared_ptr<eng::Asset>&)>;

    UIBehaviourBase() = default;
    // A copied panel starts without loaded resources or per-frame callback.
    UIBehaviourBase(const UIBehaviourBase& other) : Cloneable(other) {}

    std::string_view TypeName() const override { return "UIBehaviourBase"; }

    void AddClick(eng::Node* go, const VoidDelegate& luafunc);
    void AddPress(eng::Node* go, const BoolDelegate& luafunc);
    void AddHover(eng::Node* go, const BoolDelegate& luafunc);
    void AddDragOut(eng::Node* go, const VoidDelegate& luafunc);
    void AddDragEnd(eng::Node* go, const VoidDelegate& luafunc);
    void AddOnDrag(eng::Node* go, const VoidDelegate& luafunc);

    // Shows the texture resource `resource` on the UITexture of `tex`.
    void SetWidgetTexture(eng::Node* tex, const std::string& resource);
    void SetWidgetTextureNow(eng::Node* tex, const std::string& resource);
    // The same, and the widget takes the texture's pixel size.
    void SetWidgetTexturePerfect(eng::Node* tex, const std::string& resource);
    // Loads the texture `resource` and, once loaded, makes it the picture `obj` draws (its
    // UITexture); every call adds a resource entry, even for the name already shown.
    void SetRenderMainTexture(eng::Node* obj, const std::string& resource);
    // Loads a resource for the screen and hands it to `loadfinish` (null when it is no
    // node template for a "_uipkg" name).
    void LoadAsset(const std::string& _name, LoadFinish loadfinish);
    // Runs `action` once after `time` seconds of scaled game time; calls never replace
    // each other.
    void BehaviourInvoke(std::function<void()> action, float time);

    static void SetButtonID(eng::Node* btnobj, int id);
    // -1 for a node without a button.
    static int GetButtonID(eng::Node* btnobj);

    // Run once per frame while set.
    std::function<void()> TickAction;
    // One entry per resource loaded through this behaviour; each is released once.
    std::vector<std::string> resourceList;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SetTexture(eng::Node* tex, const std::string& resource, bool perfect);
    void StyleSubtree(eng::Node* node);
};

}  // namespace game
