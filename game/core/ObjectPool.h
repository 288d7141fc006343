#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "game/core/IPooledObjSupporter.h"
#include "game/core/QuickList.h"
#include "game/core/TypeName.h"

namespace game {

// Recycles objects of one type: grows on demand up to a maximum, hands out the first idle object
// in creation order and shrinks back towards its minimum once use has fallen. The pool owns its
// objects; renters hold plain pointers and give them back by key.
template <typename T>
class ObjectPool {
  public:
    // Identity number of a pooled object; never reused within one pool, 0 is no object.
    using Key = std::uint64_t;
    using Notification = eng::Callback<void()>;

    // When set, every rent creates a new object and every give-back destroys it.
    static inline bool notUsePool = false;

    ObjectPool() = default;
    ~ObjectPool() { Dispose(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    void SubscribePoolShrinked(Notification callback) { Subscribe(PoolShrinked, callback); }
    void UnsubscribePoolShrinked(const Notification& callback) {
        Unsubscribe(PoolShrinked, callback);
    }
    void SubscribeMemoryUseOut(Notification callback) { Subscribe(MemoryUseOut, callback); }
    void UnsubscribeMemoryUseOut(const Notification& callback) {
        Unsubscribe(MemoryUseOut, callback);
    }

    int MinObjCount() const { return minObjCount; }
    int MaxObjCount() const { return maxObjCount; }
    int ShrinkPoint() const { return shrinkPoint; }
    int CurObjCount() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(hashTableObjs.size());
    }
    int IdleObjCount() const {
        std::lock_guard lock(mutex_);
        return idleCount_;
    }

    // Objects are built as T(ctorArgs...); none is created until it is needed.
    template <typename... Args>
    void Initialize(int minNum, int maxNum, Args... ctorArgs) {
        std::lock_guard lock(mutex_);
        factory_ = [... args = std::move(ctorArgs)] { return std::make_unique<T>(args...); };
        minObjCount = std::max(minNum, 1);
        maxObjCount = std::max(maxNum, 2);
        shrinkPoint =
            static_cast<int>((1.0 - static_cast<double>(minObjCount) / maxObjCount) * minObjCount);
    }

    // Creates idle objects ahead of use until the pool holds its minimum.
    void InstanceObjects() {
        bool failed = false;
        {
            std::lock_guard lock(mutex_);
            while (static_cast<int>(hashTableObjs.size()) < std::min(minObjCount, maxObjCount)) {
                if (!Create(true)) {
                    failed = true;
                    break;
                }
            }
        }
        if (failed)
            Notify(MemoryUseOut);
    }

    // The first idle object in creation order, else a new one while below the maximum, else none.
    T* RentObject() {
        T* rented = nullptr;
        bool failed = false;
        {
            std::lock_guard lock(mutex_);
            if (notUsePool) {
                rented = Create(false);
                failed = rented == nullptr;
            } else {
                for (const Key key : keyList) {
                    if (hashTableStatus[key]) {
                        MarkRented(key);
                        return hashTableObjs[key].get();
                    }
                }
                if (static_cast<int>(hashTableObjs.size()) < maxObjCount) {
                    rented = Create(false);
                    failed = rented == nullptr;
                }
            }
        }
        if (failed)
            Notify(MemoryUseOut);
        return rented;
    }

    // Marks the object idle (resetting it) and shrinks the pool when use has fallen; an unknown
    // or already idle key is ignored.
    void GiveBackObject(Key objHashCode) {
        bool shrinked = false;
        {
            std::lock_guard lock(mutex_);
            const auto status = hashTableStatus.find(objHashCode);
            if (status == hashTableStatus.end() || status->second)
                return;
            if (notUsePool) {
                Destroy(objHashCode);
                return;
            }
            status->second = true;
            ++idleCount_;
            if constexpr (std::is_base_of_v<IPooledObjSupporter, T>)
                static_cast<IPooledObjSupporter&>(*hashTableObjs[objHashCode]).Reset();
            shrinked = ShrinkIfAllowed();
        }
        if (shrinked)
            Notify(PoolShrinked);
    }

    Key KeyOf(const T* object) const {
        std::lock_guard lock(mutex_);
        const auto found = keyByObject_.find(object);
        return found == keyByObject_.end() ? 0 : found->second;
    }

    // The idle flag; false for a key not in the pool.
    bool CheckObjectStatus(Key hashCode) const {
        std::lock_guard lock(mutex_);
        const auto status = hashTableStatus.find(hashCode);
        return status != hashTableStatus.end() && status->second;
    }

    bool isInPool(Key hashCode) const {
        std::lock_guard lock(mutex_);
        return hashTableObjs.contains(hashCode);
    }

    bool isIdle(Key hashCode) const {
        std::lock_guard lock(mutex_);
        const auto status = hashTableStatus.find(hashCode);
        if (status == hashTableStatus.end()) {
            eng::Log::Error(
                "Found Object not in pool when you want to check this object is idle in pool >_<");
            return false;
        }
        return status->second;
    }

    std::string PrintPoolStatus() const {
        std::lock_guard lock(mutex_);
        return "Object Type:" + TypeName(typeid(T)) +
               " -> (Current:" + std::to_string(hashTableObjs.size()) +
               "/Idle:" + std::to_string(idleCount_) + "/Max:" + std::to_string(maxObjCount) + ")";
    }

    // Logs every object in creation order, by its own text when it has one.
    void SeeEveryNode() const {
        std::lock_guard lock(mutex_);
        for (const Key key : keyList) {
            const T& object = *hashTableObjs.at(key);
            if constexpr (requires { object.ToString(); })
                eng::Log::Message(object.ToString());
            else
                eng::Log::Message(TypeName(typeid(T)));
        }
    }

    // Destroys every object, last created first.
    void Dispose() {
        std::lock_guard lock(mutex_);
        for (int i = keyList.Count() - 1; i >= 0; --i) {
            if constexpr (requires(T & object) { object.Dispose(); })
                hashTableObjs[keyList[i]]->Dispose();
        }
        hashTableObjs.clear();
        hashTableStatus.clear();
        keyByObject_.clear();
        keyList.Clear();
        idleCount_ = 0;
    }

  private:
    // Stores a new object (idle or rented); on failure lowers the maximum to the current size.
    T* Create(bool idle) {
        std::unique_ptr<T> object;
        try {
            if (factory_)
                object = factory_();
        } catch (const std::exception& e) {
            ReportCreateFailure(e.what());
            return nullptr;
        } catch (...) {
            ReportCreateFailure("unknown exception");
            return nullptr;
        }
        if (!object)
            return nullptr;
        const Key key = nextKey_++;
        T* raw = object.get();
        keyByObject_.emplace(raw, key);
        hashTableObjs.emplace(key, std::move(object));
        hashTableStatus.emplace(key, idle);
        if (idle)
            ++idleCount_;
        keyList.Add(key);
        return raw;
    }

    void ReportCreateFailure(const std::string& reason) {
        eng::Log::Error("ObjectPool " + TypeName(typeid(T)) + " used out!!!!!" + reason);
        const int count = static_cast<int>(hashTableObjs.size());
        maxObjCount = count;
        minObjCount = std::min(minObjCount, count);
    }

    void MarkRented(Key key) {
        hashTableStatus[key] = false;
        --idleCount_;
    }

    void Destroy(Key key) {
        auto found = hashTableObjs.find(key);
        if constexpr (requires(T & object) { object.Dispose(); })
            found->second->Dispose();
        if (hashTableStatus[key])
            --idleCount_;
        keyByObject_.erase(found->second.get());
        hashTableObjs.erase(found);
        hashTableStatus.erase(key);
        keyList.Remove(key);
    }

    bool ShrinkIfAllowed() {
        const int count = static_cast<int>(hashTableObjs.size());
        const int rented = count - idleCount_;
        if (rented >= shrinkPoint || count <= minObjCount + (maxObjCount - minObjCount) / 2)
            return false;
        for (int i = 0; i < keyList.Count() && CurCount() > minObjCount;) {
            if (hashTableStatus[keyList[i]])
                Destroy(keyList[i]);
            else
                ++i;
        }
        return true;
    }

    int CurCount() const { return static_cast<int>(hashTableObjs.size()); }

    void Subscribe(std::vector<Notification>& list, Notification callback) {
        std::lock_guard lock(mutex_);
        list.push_back(std::move(callback));
    }

    void Unsubscribe(std::vector<Notification>& list, const Notification& callback) {
        std::lock_guard lock(mutex_);
        const auto found = std::find(list.begin(), list.end(), callback);
        if (found != list.end())
            list.erase(found);
    }

    // Notifications run outside the lock so that they may use the pool.
    void Notify(const std::vector<Notification>& list) {
        std::vector<Notification> copy;
        {
            std::lock_guard lock(mutex_);
            copy = list;
        }
        for (const auto& callback : copy) {
            if (callback)
                callback();
        }
    }

    std::function<std::unique_ptr<T>()> factory_;
    int minObjCount = 0;
    int maxObjCount = 0;
    int shrinkPoint = 0;
    std::unordered_map<Key, std::unique_ptr<T>> hashTableObjs;
    // true = idle, false = rented
    std::unordered_map<Key, bool> hashTableStatus;
    std::unordered_map<const T*, Key> keyByObject_;
    QuickList<Key> keyList;
    int idleCount_ = 0;
    Key nextKey_ = 1;
    std::vector<Notification> PoolShrinked;
    std::vector<Notification> MemoryUseOut;
    mutable std::mutex mutex_;
};

}  // namespace game
