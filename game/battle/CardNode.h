#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {
class Node;
}

namespace game {

// A card's on-screen node: "info" (labels "hp", "att", "name", "cd"; images "select",
// "Texture", "zhizhu", "weapon") and "effect" (parent of the card's own effects).
std::unique_ptr<eng::Node> BuildCardNode(std::string name);

namespace card_node {
// The node at `path` under `under`, by the finder set, or by a plain lookup without one. The
// battle screen sets one that tells of each miss.
using Finder = std::function<eng::Node*(eng::Node* under, std::string_view path)>;
void SetFinder(Finder finder);
eng::Node* Find(eng::Node* under, std::string_view path);
// The text of the label at `path`; empty when there is none.
std::string LabelText(const eng::Node* node, std::string_view path);
void SetLabel(eng::Node* node, std::string_view path, std::string text);
void SetShown(eng::Node* node, std::string_view path, bool shown);
bool IsShown(const eng::Node* node, std::string_view path);
// Detaches and hides every child of the node's "effect" child.
void ClearEffect(eng::Node* node);

// The moving parts of a card's look. Each starts from `from` at once (also while it waits
// out its delay) and ends exactly on its end value.

// Stops the tweens these animations added to the card and its children and puts the look at
// rest: node and "info" at scale 1 with no rotation, value labels at scale 1, the picture
// untinted. The node's position and the picture's own turn are left as the rules set them;
// tweens the card's template brings are its own and left playing.
void ResetLook(eng::Node& node);
// The node's scale from `from` to `to`.
void TweenNodeScale(eng::Node& node, eng::Vec3 from, eng::Vec3 to, float seconds, float delay = 0);
// The node's rotation (Euler degrees) from `from` to `to`.
void TweenNodeRotation(eng::Node& node, eng::Vec3 from, eng::Vec3 to, float seconds,
                       float delay = 0);
// The node slides from `from` to `to`; a slide under way is replaced.
void Slide(eng::Node& node, eng::Vec3 from, eng::Vec3 to, float seconds);
// The colour of the widget on `node` from `from` back to untinted, keeping its alpha.
void FlashColor(eng::Node& node, eng::Color from, float seconds);
}  // namespace card_node

}  // namespace game
