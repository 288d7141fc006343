/*
 * Keeps a seed as decimal text while it is typed, so that an empty entry and a typed 0 stay
 * different; the checks in Type let Value convert without a range test of its own.
 */
#include "game/screens/SeedEntry.h"

namespace game {

SeedEntry::SeedEntry(std::optional<std::uint32_t> seed) {
    if (seed)
        digits_ = std::to_string(*seed);
}

bool SeedEntry::Type(char digit) {
    if (digit < '0' || digit > '9')
        return false;
    const std::string next = digits_ == "0" ? std::string(1, digit) : digits_ + digit;
    // The length test comes first and keeps stoull within 64 bits; 4294967296 also has ten digits
    // and fails on its value.
    if (next.size() > 10 || std::stoull(next) > kMax)
        return false;
    digits_ = next;
    return true;
}

void SeedEntry::Erase() {
    if (!digits_.empty())
        digits_.pop_back();
}

void SeedEntry::Clear() {
    digits_.clear();
}

std::optional<std::uint32_t> SeedEntry::Value() const {
    if (digits_.empty())
        return std::nullopt;
    return static_cast<std::uint32_t>(std::stoull(digits_));
}

}  // namespace game
