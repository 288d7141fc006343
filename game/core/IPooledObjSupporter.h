#pragma once

namespace game {

// A pooled object that can be put back into its fresh state when it is given back to its pool.
class IPooledObjSupporter {
  public:
    virtual ~IPooledObjSupporter() = default;
    virtual void Reset() = 0;
};

}  // namespace game
