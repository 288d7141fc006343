#pragma once

namespace eng {
class Label;
}

namespace game {

// The largest font size from `largest` down to `smallest` at which the label's text fits: no
// word wider than the label, no line dropped, and at most `height` design units tall. The
// smallest size is kept when nothing fits.
void FitLabel(eng::Label& label, float largest, float smallest, float height);

}  // namespace game
