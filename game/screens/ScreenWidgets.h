#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {
class Node;
}

namespace game {

class UILogicBase;

// Small widget chores the menus share; each does nothing for a missing node.
namespace widgets {

void SetText(eng::Node* node, const std::string& text);
void SetActive(eng::Node* node, bool active);
void SetColor(eng::Node* node, const eng::Color& color);
void SetSprite(eng::Node* node, const std::string& spriteName);
// A copy of `templ` under `parent` at scale 1 and local position 0, named `name`.
eng::Node* CloneUnder(eng::Node* templ, eng::Node* parent, const std::string& name);
// A left-anchored bar whose widget width in the template is its full length shows `fraction`
// (clamped to 0..1) of it; hidden at 0, and never narrower than its height so rounded ends stay
// whole.
void SetBarFraction(eng::Node* fill, float fullWidth, float fraction);
// The width of the node's widget; 0 without one.
float WidthOf(const eng::Node* node);
// Lays out the grid on `node` at once.
void Reposition(eng::Node* node);
// The node name read as a decimal number; -1 when it is none.
int IdOf(const eng::Node* node);
// `text` with "{0}", "{1}" ... replaced by the values in order.
std::string FillIn(std::string text, std::initializer_list<std::string> values);

inline eng::Color Grey() {
    return {0.5f, 0.5f, 0.5f, 1.0f};
}
inline eng::Color White() {
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace widgets
}  // namespace game
