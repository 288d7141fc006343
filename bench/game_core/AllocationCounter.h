#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through operator new in this process so far.
std::uint64_t AllocationCount();

}  // namespace bench
