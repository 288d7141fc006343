#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace game {

// Which card a pooled node was handed to and whose look it shows, by the cards' serial
// numbers: the mark dies with its node and never leads to a freed card.
class CardNodeMark : public eng::Cloneable<CardNodeMark> {
  public:
    CardNodeMark() = default;
    // A copied node belongs to no card yet.
    CardNodeMark(const CardNodeMark& other) : Cloneable(other) {}

    // The node's mark, added when it has none.
    static CardNodeMark& Of(eng::Node& node) {
        auto* mark = node.GetComponent<CardNodeMark>();
        return mark ? *mark : *node.AddComponent<CardNodeMark>();
    }
    static std::uint64_t OwnerOf(const eng::Node& node) {
        const auto* mark = node.GetComponent<CardNodeMark>();
        return mark ? mark->owner : 0;
    }

    std::uint64_t owner = 0;
    std::uint64_t shownBy = 0;
};

}  // namespace game
