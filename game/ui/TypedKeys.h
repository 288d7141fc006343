#pragma once

#include <functional>
#include <string>

namespace game {

// Keys a screen types with (a digit pad) go to it before they move the focus or go back. One
// screen at a time holds the claim.
class TypedKeys {
  public:
    // Gets every key before the focus does; true when it took the key.
    using Claim = std::function<bool(const std::string& key, bool down)>;
    static void Set(Claim claim);
    static void Clear();
    // True when the screen holding the claim took the key.
    static bool Offer(const std::string& key, bool down);
};

}  // namespace game
