#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// Name to shared record, walked in insertion order (as the loader's sweeps expect).
template <typename T>
class OrderedNameMap {
  public:
    std::shared_ptr<T> Find(const std::string& name) const {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : it->second->second;
    }
    bool Contains(const std::string& name) const { return index_.count(name) != 0; }

    // A new name goes last; a known one keeps its place and takes the new record.
    void Put(const std::string& name, std::shared_ptr<T> record) {
        if (auto it = index_.find(name); it != index_.end()) {
            it->second->second = std::move(record);
            return;
        }
        order_.emplace_back(name, std::move(record));
        index_.emplace(name, std::prev(order_.end()));
    }

    void Erase(const std::string& name) {
        if (auto it = index_.find(name); it != index_.end()) {
            order_.erase(it->second);
            index_.erase(it);
        }
    }

    // A copy of the records in order, safe to walk while the map changes.
    std::vector<std::shared_ptr<T>> Snapshot() const {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(order_.size());
        for (const auto& entry : order_)
            out.push_back(entry.second);
        return out;
    }

    bool Empty() const { return order_.empty(); }
    std::size_t Size() const { return order_.size(); }
    void Clear() {
        index_.clear();
        order_.clear();
    }

  private:
    using Entry = std::pair<std::string, std::shared_ptr<T>>;
    std::list<Entry> order_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace game
