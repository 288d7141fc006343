/*
 * Answers an age check from the settings: Init must come first and stores the callback, Start
 * reads the result code and calls back half a second later.
 */
#include "game/platform/AgeVerification.h"

#include <stdexcept>

#include "game/platform/OneShot.h"
#include "game/platform/PlatformSettings.h"

namespace game {

AgeVerification& AgeVerification::Instance() {
    static AgeVerification instance;
    return instance;
}

void AgeVerification::Reset() {
    Instance() = AgeVerification{};
}

void AgeVerification::Init(const AgeVerificationConfig& config, ResultCallback callback) {
    config_ = config;
    callback_ = std::move(callback);
    initialised_ = true;
}

void AgeVerification::Start(const std::string& userId) {
    if (!initialised_)
        throw std::logic_error("age verification started before Init");
    if (userId.empty())
        throw std::invalid_argument("age verification needs a user id");
    ++starts;
    // The code is read now, so a settings change during the delay does not alter this answer.
    const int code = PlatformSettings::Current().GetInt("age_verification_code", 0);
    RunOnce(0.5f, [code] {
        // The callback is looked up when the timer fires, so a Reset in between silences the
        // answer.
        AgeVerification& service = Instance();
        if (service.callback_)
            service.callback_(code, code == 0 ? "" : "result " + std::to_string(code));
    });
}

}  // namespace game
