/*
 * Shows one card's details in a panel, working from a stored copy of its name, description,
 * picture name, kind and number text. Both ways of opening end in the same place: the copy is
 * stored first, then the panel is requested, and OnCreate fills the widgets from that copy without
 * going back to the card. A tap on the background closes the panel.
 */
#include "game/battle/CardInfoUI.h"

#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITexture.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardNumbers.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

void CardInfoUI::Open(const Shown& shown) {
    card = shown;
    PanelManager::Instance().CreatePanel(EUILogicType::CardInfoUI);
}

void CardInfoUI::Open(const CardBase& c) {
    Open(CardInfoOf(c, BattleLogic::Instance()));
}

float CardInfoUI::PictureWidth(ECardType type) {
    switch (type) {
        case ECard_monster:
            return 350;
        case ECard_Skill:
            return 169;
        default:
            return 300;
    }
}

void CardInfoUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    // The numbers go on a line of their own below the description, inside a colour tag; when there
    // are none, neither the line break nor the tag is added.
    const std::string desc =
        card.numbers.empty() ? card.CardDesc : card.CardDesc + "\n[80ff80]" + card.numbers + "[-]";
    for (auto [path, text] : {std::pair<const char*, const std::string*>{"name", &card.CardName},
                              std::pair<const char*, const std::string*>{"desc", &desc}}) {
        // A widget that is missing or carries no label is passed over, so the rest of the panel is
        // still filled.
        eng::Node* widget = FindWidget(path);
        if (auto* label = widget ? widget->GetComponent<eng::Label>() : nullptr)
            label->SetText(*text);
    }
    if (eng::Node* texture = FindWidget("Texture")) {
        uibase->SetWidgetTexture(texture, card.modelTexture);
        if (auto* picture = texture->GetComponent<eng::UITexture>()) {
            picture->SetWidth(PictureWidth(card.cardType));
            // The template's stand-in stays unseen until there is a picture to show.
            if (!card.modelTexture.empty())
                picture->SetAlpha(1);
        }
    }
    uibase->AddClick(FindWidget("bg"), UIBehaviourBase::VoidDelegate(this, &CardInfoUI::BgClick));
}

void CardInfoUI::BgClick(eng::Node*) {
    CloseUI();
}

}  // namespace game
