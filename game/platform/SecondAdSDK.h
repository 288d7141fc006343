#pragma once

namespace game {

// The second advertising provider: it registers itself and shows nothing.
class SecondAdSDK {
  public:
    static SecondAdSDK& Instance();
    void Register();
    void Show() {}
    bool Registered() const { return registered_; }

  private:
    bool registered_ = false;
};

}  // namespace game
