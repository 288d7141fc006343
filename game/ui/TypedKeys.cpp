#include "game/ui/TypedKeys.h"

namespace game {
namespace {

TypedKeys::Claim& Current() {
    static TypedKeys::Claim claim;
    return claim;
}

}  // namespace

void TypedKeys::Set(Claim claim) {
    Current() = std::move(claim);
}

void TypedKeys::Clear() {
    Current() = nullptr;
}

bool TypedKeys::Offer(const std::string& key, bool down) {
    // A copy: the claim may clear itself (a key that closes the pad).
    const Claim claim = Current();
    return claim && claim(key, down);
}

}  // namespace game
