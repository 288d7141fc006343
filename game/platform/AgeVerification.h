#pragma once

#include <functional>
#include <string>

namespace game {

// What the age-verification service is started with.
struct AgeVerificationConfig {
    std::string clientId;
    bool storeLogin = true;
    bool accountSwitch = true;
};

// The age-verification service. The stand-in answers every start, half a second later, with
// the result code of the settings ("age_verification_code"; 0, which no screen reacts to,
// when unset).
class AgeVerification {
  public:
    using ResultCallback = std::function<void(int code, const std::string& errorMsg)>;

    static AgeVerification& Instance();
    static void Reset();

    void Init(const AgeVerificationConfig& config, ResultCallback callback);
    // Throws std::logic_error when not initialised.
    void Start(const std::string& userId);

    int starts = 0;

  private:
    AgeVerificationConfig config_;
    ResultCallback callback_;
    bool initialised_ = false;
};

}  // namespace game
