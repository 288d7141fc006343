#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Tweens.h"
#include "game/ui/EUILogicType.h"

namespace game {

// Opens screens by name: loads the template "<name>_uipkg", copies it under the panel parent
// and attaches the screen behaviour; closes them, after a fade for the screens that have one.
// A component on the node "AppMain".
class PanelManager : public eng::Cloneable<PanelManager> {
  public:
    // Runs once the panel exists, with the panel.
    using PanelCallback = std::function<void(eng::Node* panel)>;

    static constexpr const char* kParentPath = "UIRoot_uipkg/Camera/UIParent";
    static constexpr const char* kTipParentPath = "UIRoot_uipkg/Camera/UITips";
    static constexpr const char* kFadeTemplatePath = "UIRoot_uipkg/Camera/normalUIEffect";
    static constexpr const char* kActionParentPath = "UIRoot_uipkg/Camera/action";

    // Added to the node "AppMain" on first use, or again when the stored one was destroyed.
    static PanelManager& Instance();

    std::string_view TypeName() const override { return "PanelManager"; }

    void CreatePanel(EUILogicType uitype);
    void CreatePanel(const std::string& name, PanelCallback func = {});
    // `lastobj` and `effecttype` have no effect.
    void CreatePanel(const std::string& name, PanelCallback func, eng::Node* lastobj,
                     int effecttype);
    void CreateTipPanel(EUILogicType type, PanelCallback func = {});
    void CreateTipPanel(const std::string& name, PanelCallback func = {});
    void CreateCameraRender(const std::string& name, PanelCallback func = {});

    void ClosePanel(EUILogicType uitype);
    void ClosePanel(const std::string& name);
    void ForceCLosePanel(const std::string& name);
    void HidePanel(const std::string& name);
    void ShowPanel(const std::string& name);
    void CloseAllPanel();
    void CloseAllPanelNotLoading();
    // True while the panel's close fade runs (it is about to be destroyed).
    bool IsClosing(const std::string& name) const;
    // Hears the name of a screen template that cannot be loaded; empty to stop.
    using MissingTemplateListener = std::function<void(const std::string& templateName)>;
    static void SetMissingTemplateListener(MissingTemplateListener listener);
    // True when the panel exists and is itself active.
    bool GetPanelState(const std::string& panelName);
    // Destroys the active node the global lookup finds under `name`.
    void CloseOther(const std::string& name);
    eng::Node* GetActionParent();
    void SetEffect(eng::TweenAlpha* tw, int effecttype, bool bnew, eng::Node* obj) {
        (void)tw, (void)effecttype, (void)bnew, (void)obj;
    }

    // The panel parent; its first lookup clears what the scene placed under it.
    eng::Node* Parent();
    // The direct child `name` of the panel parent, or null.
    eng::Node* FindPanel(const std::string& name);
    // The direct child `name` of the tip parent, or null.
    eng::Node* FindTipPanel(const std::string& name);

    std::vector<std::string> openListPanel;
    std::vector<std::string> EffectList = {
        "BattleEndUI",  "CardInfoUI",  "ChengjiuUI", "GameSetUI", "HeroInfoUI",
        "MessageBoxUI", "SkillInfoUI", "GushiUI",    "TeachUI",   "GoldMovieUI"};

  private:
    void OnPanelLoaded(const std::string& name, const PanelCallback& func);
    void OnTipPanelLoaded(const std::string& name, const PanelCallback& func);
    void OnCameraRenderLoaded(const std::string& name, const PanelCallback& func);
    // A fresh copy of the loaded template "<name>_uipkg", or null when it is none.
    std::unique_ptr<eng::Node> CopyTemplate(const std::string& name);
    bool IsFading(const std::string& name) const;
    // False (after logging and telling the listener) when the screen's template cannot load.
    static bool TemplateLoads(const std::string& name);
    bool RemoveOpenEntry(const std::string& name);
    eng::TweenAlpha* FadeTemplate();
    // A panel reopened while its close fade runs stays: the pending destroy is called off and
    // it fades back in.
    void CancelClosing(const std::string& name, eng::Node& panel);

    eng::NodeRef parent_;
    // The pending destroy of each panel whose close fade is running.
    std::map<std::string, eng::InvokeId> closing_;
    eng::Ref<eng::TweenAlpha> fadeTemplate_;
};

}  // namespace game
