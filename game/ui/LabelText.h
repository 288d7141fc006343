#pragma once

namespace eng {
class Node;
}

namespace game {

// Translates the fixed text of the label on `node` into the current language; nodes without
// a label, or with an empty text, are left alone.
void CheckLabel(eng::Node* node);

// The look every screen gives its labels (bold, black outline), then CheckLabel.
void StyleLabel(eng::Node* node);

}  // namespace game
