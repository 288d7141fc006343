#include "game/battle/LabelFit.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/media/DrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"

namespace game {
namespace {

bool Fits(eng::Label& label, float size, float height) {
    label.SetFontSize(size);
    eng::TextStyle style;
    style.size = size;
    style.bold = label.Bold();
    // A word broken over two lines reads as two words.
    std::istringstream words(label.Text());
    for (std::string word; words >> word;)
        if (eng::UIText::Measurer().Measure(word, style).x > label.Width())
            return false;
    const eng::TextLayout& layout = label.LayoutAt(1.0f);
    return !layout.truncated && layout.height <= height;
}

}  // namespace

void FitLabel(eng::Label& label, float largest, float smallest, float height) {
    for (float size = largest; size > smallest; size -= 1.0f)
        if (Fits(label, size, height))
            return;
    label.SetFontSize(smallest);
}

}  // namespace game
