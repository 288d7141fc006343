#pragma once

#include <string>

#include "game/battle/BattleEnums.h"
#include "game/battle/BattlePresenter.h"
#include "game/ui/UILogicBase.h"

namespace game {

class CardBase;

// The panel a long press opens: a card's name, description and picture.
class CardInfoUI : public UILogicInstance<CardInfoUI> {
  public:
    using Shown = BattleCardInfo;

    void Open(const Shown& shown);
    // The card as the board of the battle's rules stands.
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
