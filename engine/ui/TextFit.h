#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class UIRoot;
struct UIEntry;

// With a text scale above 1 (UIText::SetTextScale), each label that has not been fitted since
// its text or style last changed takes the largest growth, from the whole scale down to 1 in
// small steps, at which it breaks no layout rule (LayoutCheck.h) that it does not break at its
// designed size: it grows into the room it has and no further. Entries from `first` on are the
// root's, as just collected.
void FitGrownText(UIRoot& root, const std::vector<UIEntry>& entries, std::size_t first);

}  // namespace eng
