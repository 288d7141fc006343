#pragma once

#include <functional>
#include <string>

#include "game/ui/UILogicBase.h"

namespace game {

enum class EMassageType { Tip = 0, Confim = 1 };

using ActionBoolBack = std::function<void(bool)>;

// A modal box with one OK button, or confirm and cancel buttons.
class MessageBoxUI : public UILogicInstance<MessageBoxUI> {
  public:
    void OpenMassageTip(const std::string& tipinfo, std::function<void()> back);
    void OpenMassageConfim(const std::string& tipinfo, ActionBoolBack back);

    void OnCreate(UIBehaviourBase* uibase) override;

    void BtnOKClick(eng::Node* obj);
    void BtnConfimClick(eng::Node* obj);
    void BtnCancleClick(eng::Node* obj);

    EMassageType massageType = EMassageType::Tip;
    std::string tipstr;
    std::function<void()> back_tip;
    ActionBoolBack back_confim;

  private:
    friend class UILogicInstance<MessageBoxUI>;
    MessageBoxUI() = default;
    // The box is fading out: a click on it was already its answer.
    bool Answered() const;
    void OpenPanel();
    void ShowContents();
    void Answer(bool yes);
};

}  // namespace game
