#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

// Pairs of equal items (index in `before`, index in `after`), both indices rising, so that what
// stays in the same order between two frames is found unchanged. `hash(item)` must agree with
// `equal`. Greedy: not always the longest such pairing, but any such pairing is a correct one.
// A pair that would pass over many items is taken only when a run of equal items follows it (a
// block removed), not for one item brought forward.
template <typename Item, typename Hash, typename Equal>
std::vector<std::pair<std::size_t, std::size_t>> MatchInOrder(const std::vector<Item>& before,
                                                              const std::vector<Item>& after,
                                                              Hash hash, Equal equal) {
    constexpr std::size_t kShortSkip = 16;
    constexpr std::size_t kLongRun = 64;
    std::unordered_map<std::size_t, std::vector<std::size_t>> positions;
    positions.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        positions[hash(before[i])].push_back(i);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::size_t next = 0;
    for (std::size_t j = 0; j < after.size(); ++j) {
        const auto found = positions.find(hash(after[j]));
        if (found == positions.end())
            continue;
        const std::vector<std::size_t>& at = found->second;
        for (auto it = std::lower_bound(at.begin(), at.end(), next); it != at.end(); ++it) {
            const std::size_t i = *it;
            if (!equal(before[i], after[j]))
                continue;
            const std::size_t skip = i - next;
            if (skip > kShortSkip) {
                std::size_t run = 1;
                while (run < kLongRun && i + run < before.size() && j + run < after.size() &&
                       equal(before[i + run], after[j + run]))
                    ++run;
                if (run < skip && run < kLongRun)
                    break;
            }
            pairs.emplace_back(i, j);
            next = i + 1;
            break;
        }
    }
    return pairs;
}

}  // namespace eng
