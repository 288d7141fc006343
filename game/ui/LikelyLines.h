#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/media/DrawList.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

namespace game {

// Lines of a screen not yet shown, listed for the renderer to make ahead (eng::SetLikelyText).

// Screen pixels per design unit of the current world's first UI root; 0 without one.
float PanelScale();
// A fresh, never placed copy of the shipped template of screen `name`; null when there is none.
std::unique_ptr<eng::Node> TemplateCopy(const std::string& name);
// One command a line of `text` as `label` draws it at `scale`, untouched by tweens and text size.
void AppendLines(const eng::Label& label, const std::string& text, float scale,
                 std::vector<eng::DrawCommand>& out);
// The labels of `node` and below (but `skip`) styled as every screen styles them, each with its
// fixed text.
void AppendFixedLines(eng::Node* node, const eng::Node* skip, float scale,
                      std::vector<eng::DrawCommand>& out);

}  // namespace game
