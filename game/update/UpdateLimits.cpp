/*
 * Holds the process-wide limits, created with their defaults on first use.
 */
#include "game/update/UpdateLimits.h"

namespace game {

UpdateLimits& UpdateLimits::Current() {
    static UpdateLimits limits;
    return limits;
}

void UpdateLimits::Reset() {
    Current() = UpdateLimits{};
}

}  // namespace game
