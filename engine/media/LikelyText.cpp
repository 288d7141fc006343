/*
 * One function-local static list backs both functions, so a reference from LikelyText() shows
 * whatever SetLikelyText() stored last.
 */
#include "engine/media/LikelyText.h"

#include <utility>

namespace eng {
namespace {

std::vector<DrawCommand>& Lines() {
    static std::vector<DrawCommand> lines;
    return lines;
}

}  // namespace

void SetLikelyText(std::vector<DrawCommand> lines) {
    Lines() = std::move(lines);
}

const std::vector<DrawCommand>& LikelyText() {
    return Lines();
}

}  // namespace eng
