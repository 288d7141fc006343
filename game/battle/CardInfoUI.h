#pragma once

#include <string>

#include "game/battle/BattleEnums.h"
#include "game/ui/UILogicBase.h"

namespace game {

class CardBase;

// The panel a long press opens: a card's name, description and picture.
class CardInfoUI : public UILogicInstance<CardInfoUI> {
  public:
    // What the panel shows, copied so the card may leave the board while it is open.
    struct Shown {
        ECardType cardType = ECard_null;
        std::string CardName;
        std::string CardDesc;
        std::string modelTexture;
        // The card's numbers as the board stood when the panel opened.
        std::string numbers;
    };

    void Open(const CardBase& c);
    void OnCreate(UIBehaviourBase* uibase) override;
    // The picture's width for a card of this kind.
    static float PictureWidth(ECardType type);

    Shown card;

  private:
    CardInfoUI() = default;
    friend class UILogicInstance<CardInfoUI>;
    void BgClick(eng::Node* go);
};

}  // namespace game
