#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Node;
}

namespace game {

// A card's on-screen node: "info" (labels "hp", "att", "name", "cd"; images "select",
// "Texture", "zhizhu", "weapon") and "effect" (parent of the card's own effects).
std::unique_ptr<eng::Node> BuildCardNode(std::string name);

namespace card_node {
// The text of the label at `path`; empty when there is none.
std::string LabelText(const eng::Node* node, std::string_view path);
void SetLabel(eng::Node* node, std::string_view path, std::string text);
void SetShown(eng::Node* node, std::string_view path, bool shown);
bool IsShown(const eng::Node* node, std::string_view path);
// Detaches and hides every child of the node's "effect" child.
void ClearEffect(eng::Node* node);
}  // namespace card_node

}  // namespace game
