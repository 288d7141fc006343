#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/core/Timer.h"
#include "game/ui/UILogicBase.h"

namespace game {

// Floating words and the sliding top tip, in a tip panel that stays for the life of the app.
class PopWordUI : public UILogicInstance<PopWordUI> {
  public:
    static constexpr float kWordSeconds = 4.0f;
    static constexpr float kTopTipSeconds = 2.5f;
    // How far a word floats up from the panel's place (420 above the centre): it stays on the
    // screen, whose top is 640 above the centre, while it fades.
    static constexpr float kWordRise = 150.0f;

    static eng::Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static eng::Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static eng::Color Yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    void Destroy() override;

    void Pop(const std::string& info);
    // Before the panel exists it is opened and the word is dropped.
    void Pop(const std::string& info, const eng::Color& color);
    // Before the panel exists it is opened and the tip shows once it is there.
    void ShowTopTip(const std::string& info);

    // The word template "word_item"; unset while no panel is bound.
    eng::NodeRef itemObj;

  private:
    friend class UILogicInstance<PopWordUI>;
    PopWordUI() = default;
    void OnTopTipTimer(Timer& timer);

    std::optional<std::string> pendingTopTip_;
};

}  // namespace game
