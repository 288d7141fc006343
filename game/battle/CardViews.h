#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/BattleEnums.h"
#include "game/battle/BattlePresenter.h"

namespace eng {
class Node;
}

namespace game {

class BattleUI;
class CardBase;

// The battle screen's card nodes, found by card serial: pooled copies of the layout's "item"
// under its "cards". A card takes the first free node when it comes onto the board and lets it
// go when it leaves; a card's node stays its own to find after a newer card took it, so what a
// departing card still plays lands where it did.
class CardViews {
  public:
    explicit CardViews(BattleUI& screen) : screen_(screen) {}

    // Taps and presses are wired onto each node as it is made.
    void SetWiring(std::function<void(eng::Node&)> wire) { wire_ = std::move(wire); }
    // Every card node goes; the next ones are copies of `root`'s "item" under its "cards" (made
    // when missing), none without a root.
    void Clear(eng::Node* root);

    // The node `serial` was shown on, or null.
    eng::Node* NodeOf(std::uint64_t serial) const;
    eng::Node* NodeOf(const CardBase& card) const;
    // The board position a tapped card node stands for; 0 for none.
    static int PositionOf(const eng::Node& node);
    // Where the card is seen, local to the cards' parent: also part way through a slide.
    eng::Vec3 PlaceOf(const CardBase& card) const;

    // The presenter's card calls, written on the card's node.
    void Show(const CardBase& card);
    void Hide(const CardBase& card);
    void ShowName(const CardBase& card);
    void ShowValue(const CardBase& card, int value);
    void ShowValueLabel(const CardBase& card, ECardValueLabel label);
    void SetPicture(const CardBase& card, std::string_view name);
    void ShowPicture(const CardBase& card, bool shown);
    void TurnPicture(const CardBase& card, float degrees);
    void SetOverlay(const CardBase& card, std::string_view name);
    void ShowOverlay(const CardBase& card, bool shown);
    void ShowSelect(const CardBase& card, bool shown);
    void ShowTurns(const CardBase& card, int turns);
    void Move(const CardBase& card);
    void PlayAnim(const CardBase& card, ECardAnim anim, float delay);
    void ClearEffects(const CardBase& card);

    // The name's font made as large as fits above the picture, in two lines at most; the hero's
    // card has its own room.
    static void FitName(eng::Node& cardNode);

  private:
    eng::Node* TakeNode();
    // The node's look made the card's: at rest and styled for its kind when the card is new to
    // the node or `fresh` (starting its life on the board).
    void TakeOver(eng::Node& cardNode, const CardBase& card, bool fresh) const;
    // Stops what a card node was playing and puts it at rest.
    static void RestCard(eng::Node& cardNode);
    // The frame and value badges of the card's kind.
    static void StyleCard(eng::Node& cardNode, ECardType type);
    static void ShowSelectGlow(eng::Node& cardNode, eng::Color color, bool pulse);

    BattleUI& screen_;
    std::function<void(eng::Node&)> wire_;
    eng::NodeRef root_;
    eng::NodeRef parent_;
    std::vector<eng::NodeRef> pool_;
    std::unordered_map<std::uint64_t, eng::NodeRef> shownOn_;
};

}  // namespace game
