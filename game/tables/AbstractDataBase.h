#pragma once

#include <cstdint>
#include <span>

namespace game {

// A loader of one game table.
class AbstractDataBase {
  public:
    virtual ~AbstractDataBase() = default;
    // Decodes a table blob. Throws the decoder's error when the blob is bad; the table held
    // before is then kept.
    virtual void ParseData(std::span<const std::uint8_t> bytes) = 0;
    // Whether a blob has been decoded.
    virtual bool IsLoaded() const = 0;
};

}  // namespace game
