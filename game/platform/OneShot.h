#pragma once

#include <functional>

namespace game {

// Runs `action` once after `seconds` of scaled game time; the timer disposes itself first.
void RunOnce(float seconds, std::function<void()> action);

}  // namespace game
