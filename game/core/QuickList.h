/*
 * Keeps items in one owned array whose first count_ slots are in use and whose other slots are
 * spare. Add fills the next spare slot and reallocates when none is left, while Remove and
 * RemoveAt close the gap so that the order is kept. Trim, Release and ToArray give spare storage
 * back, and the list can still be added to afterwards. Pointers from begin() and end() hold only
 * until the storage is replaced.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace game {

// A growable array with a count whose storage survives Clear(), so a list refilled every frame
// stops allocating once it has grown to its working size.
template <typename T>
class QuickList {
  public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    static constexpr int kInitialCapacity = 8;
    static constexpr int kMinGrowth = 32;

    QuickList() : items_(std::make_unique<T[]>(kInitialCapacity)), capacity_(kInitialCapacity) {}

    QuickList(const QuickList& other) { CopyFrom(other); }
    QuickList& operator=(const QuickList& other) {
        // CopyFrom replaces the array before it reads the other list, so copying a list onto
        // itself would read blank items.
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    QuickList(QuickList&& other) noexcept { TakeFrom(other); }
    QuickList& operator=(QuickList&& other) noexcept {
        if (this != &other)
            TakeFrom(other);
        return *this;
    }

    int Count() const { return count_; }
    std::size_t size() const { return static_cast<std::size_t>(count_); }
    int Capacity() const { return capacity_; }

    // The index is not checked; it must lie in 0 to Count() - 1.
    T& operator[](int index) { return items_[index]; }
    const T& operator[](int index) const { return items_[index]; }

    T* begin() { return items_.get(); }
    T* end() { return items_.get() + count_; }
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + count_; }

    // Taking the item by value keeps list.Add(list[0]) valid when growth replaces the array.
    void Add(T item) {
        // Capacity goes from 8 to 32, then 64, then 128. From 0, after Release(), it also goes to
        // 32.
        if (count_ == capacity_)
            Reallocate(std::max(capacity_ * 2, kMinGrowth));
        items_[count_++] = std::move(item);
    }

    // Index of the first equal item, or -1.
    int IndexOf(const T& item) const {
        for (int i = 0; i < count_; ++i) {
            if (items_[i] == item)
                return i;
        }
        return -1;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    // Removes the first equal item; false when there is none.
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }

    void RemoveAt(int index) {
        if (index < 0 || index >= count_)
            return;
        // With [a, b, c, d] and index 1, c and d move down one place, and the last slot is then
        // blanked so it keeps nothing alive.
        std::move(begin() + index + 1, end(), begin() + index);
        items_[--count_] = T{};
    }

    void Clear() {
        // Blanking the used slots lets go of whatever the items own, since the array itself stays.
        std::fill(begin(), end(), T{});
        count_ = 0;
    }

    void Release() {
        items_.reset();
        capacity_ = 0;
        count_ = 0;
    }

    void Trim() {
        if (count_ == 0) {
            Release();
            return;
        }
        if (count_ != capacity_)
            Reallocate(count_);
    }

    // Trims the storage and returns a copy of the items.
    std::vector<T> ToArray() {
        Trim();
        return std::vector<T>(begin(), end());
    }

  private:
    void Reallocate(int capacity) {
        // Allocating first leaves the list as it was if the allocation throws. The new capacity
        // must be at least count_.
        auto bigger = std::make_unique<T[]>(capacity);
        std::move(begin(), end(), bigger.get());
        items_ = std::move(bigger);
        capacity_ = capacity;
    }

    void CopyFrom(const QuickList& other) {
        items_ = other.capacity_ > 0 ? std::make_unique<T[]>(other.capacity_) : nullptr;
        std::copy(other.begin(), other.end(), items_.get());
        capacity_ = other.capacity_;
        count_ = other.count_;
    }

    void TakeFrom(QuickList& other) noexcept {
        items_ = std::move(other.items_);
        capacity_ = std::exchange(other.capacity_, 0);
        count_ = std::exchange(other.count_, 0);
    }

    std::unique_ptr<T[]> items_;
    int capacity_ = 0;
    int count_ = 0;
};

}  // namespace game
