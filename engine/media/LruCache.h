#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace eng {

// A cache that keeps the most recently used values within a count and a cost budget. The
// value's destructor releases what it holds when it is evicted or the cache is cleared.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LruCache {
  public:
    LruCache(std::size_t maxEntries, std::size_t maxCost)
        : maxEntries_(maxEntries), maxCost_(maxCost) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value under `key`, now the most recently used; null when absent.
    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    // Stores `value` as the most recently used, replacing any value under the same key, then
    // evicts the least recently used entries until the budget holds again (the new entry
    // itself stays, even when it alone is over budget).
    Value& Insert(const Key& key, Value value, std::size_t cost) {
        Erase(key);
        order_.push_front(Entry{key, std::move(value), cost});
        index_.emplace(key, order_.begin());
        totalCost_ += cost;
        while (order_.size() > 1 && (order_.size() > maxEntries_ || totalCost_ > maxCost_)) {
            EvictLast();
        }
        return order_.front().value;
    }

    bool Erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return false;
        totalCost_ -= it->second->cost;
        order_.erase(it->second);
        index_.erase(it);
        return true;
    }

    void Clear() {
        index_.clear();
        order_.clear();
        totalCost_ = 0;
    }

    std::size_t Size() const { return order_.size(); }
    std::size_t TotalCost() const { return totalCost_; }
    std::size_t Evictions() const { return evictions_; }

  private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };

    void EvictLast() {
        Entry& last = order_.back();
        totalCost_ -= last.cost;
        index_.erase(last.key);
        order_.pop_back();
        ++evictions_;
    }

    std::size_t maxEntries_;
    std::size_t maxCost_;
    std::size_t totalCost_ = 0;
    std::size_t evictions_ = 0;
    std::list<Entry> order_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace eng
