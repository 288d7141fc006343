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

// The battle screen's card nodes, found by card serial: pooled copies of the layout's "item"
// under its "cards". A card takes the first free node when it comes onto the board and lets it
// go when it leaves; a card's node stays its own to find after a newer card took it, so what a
// departing card still plays lands where it did. Cards are named by serial and board position,
// as the rules' events carry them.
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
    // The board position a tapped card node stands for; 0 for none.
    static int PositionOf(const eng::Node& node);
    // Where the card is seen, local to the cards' parent: also part way through a slide; where
    // `pos` is on the board for a card never shown.
    eng::Vec3 PlaceOf(std::uint64_t serial, int pos) const;

    // The rules' card events, written on the card's node.
    // A card of kind `type` comes onto the board at `pos`.
    void Show(std::uint64_t serial, int pos, ECardType type);
    void Hide(std::uint64_t serial);
    void ShowName(std::uint64_t serial, std::string_view name);
    void ShowValue(std::uint64_t serial, int value);
    void ShowValueLabel(std::uint64_t serial, ECardValueLabel label);
    // The card's picture, sized for its kind.
    void SetPicture(std::uint64_t serial, std::string_view name);
    void ShowPicture(std::uint64_t serial, bool shown);
    void TurnPicture(std::uint64_t serial, float degrees);
    void SetOverlay(std::uint64_t serial, std::string_view name);
    void ShowOverlay(std::uint64_t serial, bool shown);
    void ShowSelect(std::uint64_t serial, bool shown);
    void ShowTurns(std::uint64_t serial, int turns);
    // The card moved to `pos`: it slides there from where it is seen.
    void Move(std::uint64_t serial, int pos);
    // `pos` is where the card stands as the animation starts.
    void PlayAnim(std::uint64_t serial, int pos, ECardAnim anim, float delay);
    // The look the animation ends on, at once.
    void SettleAnim(std::uint64_t serial, int pos, ECardAnim anim);
    // The card moved to `pos` at once.
    void Place(std::uint64_t serial, int pos);
    void ClearEffects(std::uint64_t serial);

    // The name's font made as large as fits above the picture, in two lines at most; the hero's
    // card has its own room.
    static void FitName(eng::Node& cardNode);

  private:
    // A card's node and kind, kept from when it came onto the board.
    struct Shown {
        eng::NodeRef node;
        ECardType type = ECard_null;
    };
    eng::Node* TakeNode();
    // The card shown, or null.
    const Shown* Find(std::uint64_t serial) const;
    // The card's node readied for `anim` (placed after a shuffle, taken over by the card), or
    // null when the card is not shown.
    eng::Node* StartAnim(std::uint64_t serial, int pos, ECardAnim anim);
    // The node's look made the card's: at rest and styled for its kind when the card is new to
    // the node or `fresh` (starting its life on the board).
    static void TakeOver(eng::Node& cardNode, std::uint64_t serial, ECardType type, bool fresh);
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
    std::unordered_map<std::uint64_t, Shown> shownOn_;
};

}  // namespace game
