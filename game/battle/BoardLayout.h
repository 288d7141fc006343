#pragma once

#include "engine/core/Math.h"

namespace game {

// The local position of board position 1 to 10.
eng::Vec3 GetCardPosition(int pos);

}  // namespace game
