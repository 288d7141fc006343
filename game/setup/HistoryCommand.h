#pragma once

#include <cstdint>
#include <ostream>

namespace game {

// `tencards --history`: prints the recorded runs, newest first (as JSON with `json`). A damaged
// history is kept aside and told on `err` in language number `language`, with status 1.
int PrintHistory(bool json, std::int32_t language, std::ostream& out, std::ostream& err);

}  // namespace game
