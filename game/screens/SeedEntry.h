#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The digits of a seed as the player types them: a whole number from 0 to kMax, or nothing.
class SeedEntry {
  public:
    static constexpr std::uint32_t kMax = 4294967295u;

    SeedEntry() = default;
    explicit SeedEntry(std::optional<std::uint32_t> seed);

    // Adds a digit at the end; false (nothing changes) for a non-digit or when the number
    // would pass kMax. A leading 0 gives way to the next digit.
    bool Type(char digit);
    void Erase();
    void Clear();

    const std::string& Digits() const { return digits_; }
    std::optional<std::uint32_t> Value() const;

  private:
    std::string digits_;
};

}  // namespace game
