/*
 * Builds a list of achievement counters once, when the panel is created. Each entry is a clone of
 * one template widget and pairs a count from GameData with its limit and description, all by the
 * same index. Nothing here refreshes the list later, so new counts show after the panel is created
 * again.
 */
#include "game/screens/ChengjiuUI.h"

#include <string>

#include "game/player/GameData.h"
#include "game/screens/ScreenWidgets.h"
#include "game/tables/Language.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

void ChengjiuUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::ChengjiuUI);
}

void ChengjiuUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("AB/Button"),
                     UIBehaviourBase::VoidDelegate(this, &ChengjiuUI::Back));
    eng::Node* templ = FindWidget("bg/item");
    eng::Node* list = FindWidget("bg/Grid");
    const GameData& data = GameData::Instance();
    // The full bar length is measured on the template, before any bar is set to a fraction, and
    // serves as the scale for every clone.
    const float barLength = widgets::WidthOf(FindWidgetIn(templ, "bar/fill"));
    for (std::size_t i = 0; i < kChengjiuCount; ++i) {
        eng::Node* entry = widgets::CloneUnder(templ, list, std::to_string(i));
        if (!entry)
            break;
        const std::int32_t count = data.Chengjiu[i];
        const std::int32_t limit = GameData::ChengjiuLimitNum[i];
        const bool reached = count >= limit;
        widgets::SetActive(FindWidgetIn(entry, "num"), !reached);
        widgets::SetActive(FindWidgetIn(entry, "mask"), reached);
        // A count of 30 against a limit of 40 fills 0.75 of the bar. A limit of zero or less
        // counts as full, which avoids dividing by zero.
        widgets::SetBarFraction(
            FindWidgetIn(entry, "bar/fill"), barLength,
            limit > 0 ? static_cast<float>(count) / static_cast<float>(limit) : 1.0f);
        // A reached entry has its number hidden above, so it only needs the green description; the
        // others show text such as "30/40".
        if (reached)
            widgets::SetColor(FindWidgetIn(entry, "desc"), PopWordUI::Green());
        else
            widgets::SetText(FindWidgetIn(entry, "num"),
                             std::to_string(count) + "/" + std::to_string(limit));
        widgets::SetText(FindWidgetIn(entry, "desc"),
                         Language::GetChegnjiuTip(static_cast<std::int32_t>(i)));
    }
    // The template is hidden only once the cloning is done, so it does not stay visible as an
    // extra entry.
    widgets::SetActive(templ, false);
    widgets::Reposition(list);
}

void ChengjiuUI::Back(eng::Node*) {
    CloseUI();
}

}  // namespace game
