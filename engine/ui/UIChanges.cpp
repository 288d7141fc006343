/*
 * Keeps one counter that Mark raises and Generation reads, so callers can compare readings.
 */
#include "engine/ui/UIChanges.h"

namespace eng {
namespace {

std::uint64_t& Counter() {
    static std::uint64_t counter = 0;
    return counter;
}

}  // namespace

void UIChanges::Mark() {
    ++Counter();
}

std::uint64_t UIChanges::Generation() {
    return Counter();
}

}  // namespace eng
