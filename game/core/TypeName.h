#pragma once

#include <string>
#include <typeinfo>

namespace game {

// The readable (demangled) name of a type, e.g. "game::Timer", for log lines.
std::string TypeName(const std::type_info& type);

}  // namespace game
