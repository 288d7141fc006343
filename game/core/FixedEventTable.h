#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/core/EventBase.h"

namespace game {

// Event lists under a key set fixed at construction; a bus over it reports keys outside the set.
template <typename Key>
class FixedEventTable {
  public:
    void AddKey(Key key) { events_.try_emplace(key); }

    // The key's handlers, or null for a key outside the set.
    EventBase* Find(Key key) {
        const auto found = events_.find(key);
        return found == events_.end() ? nullptr : &found->second;
    }
    const EventBase* Find(Key key) const {
        const auto found = events_.find(key);
        return found == events_.end() ? nullptr : &found->second;
    }

  private:
    std::map<Key, EventBase> events_;
};

// A failure line naming the key: text + "[" + key + "] ".
inline std::string KeyFailureText(std::string_view text, int key) {
    std::string line(text);
    line += '[';
    line += std::to_string(key);
    line += "] ";
    return line;
}

}  // namespace game
