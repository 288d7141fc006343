#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace game {

class UIBehaviourBase;

// The half of a screen that lives for the whole app: its state and behaviour. It is bound to
// its panel from the panel's creation to its destruction.
class UILogicBase {
  public:
    virtual ~UILogicBase() = default;
    UILogicBase(const UILogicBase&) = delete;
    UILogicBase& operator=(const UILogicBase&) = delete;

    // Binds the panel; screens call the base first, then find and bind their widgets.
    virtual void OnCreate(UIBehaviourBase* uibase);
    // Unbinds the panel.
    virtual void Destroy();
    // Stops the per-frame callback and closes the panel.
    virtual void CloseUI();

    // The panel name; empty until the first OnCreate.
    std::string UIName;
    eng::ComponentRef<UIBehaviourBase> behaviour;
    eng::NodeRef node;
    // The panel root every widget lookup by path starts from.
    eng::NodeRef transform;

    bool IsBound() const { return node.IsAlive(); }
    // The widget node at `path` under the panel root, or null while unbound. A bound screen
    // that finds nothing there tells the missing-widget handler.
    eng::Node* FindWidget(std::string_view path) const;
    // The same for a node the layout may leave out; its absence is no fault.
    eng::Node* FindOptionalWidget(std::string_view path) const;
    // The node at `path` under `under`, a node of the panel such as a list entry copied from
    // the layout; a miss is told as the path from the panel root.
    eng::Node* FindWidgetIn(eng::Node* under, std::string_view path) const;

    // Hears (screen name, path) for each widget a bound screen looked up and did not find;
    // an empty handler stops the reports. Layout checks install one.
    using MissingWidgetHandler =
        std::function<void(const std::string& screen, const std::string& path)>;
    static void SetMissingWidgetHandler(MissingWidgetHandler handler);

  protected:
    UILogicBase() = default;
};

// Gives a screen class its `Instance`, made on first read and resettable for tests.
template <typename T>
class UILogicInstance : public UILogicBase {
  public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot)
            slot.reset(new T());
        return *slot;
    }
    static bool HasInstance() { return Slot() != nullptr; }
    static void ResetInstance() { Slot().reset(); }

  protected:
    UILogicInstance() = default;

  private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace game
