#pragma once

#include <cstdint>
#include <string>

namespace eng {
class World;
}

namespace game {

// The open screens and, during a run, the board, the hero and the run's gold and skills, as
// text: what a replay must reproduce frame by frame.
std::string DescribeState(const eng::World& world);
std::uint64_t StateDigest(const eng::World& world);

}  // namespace game
