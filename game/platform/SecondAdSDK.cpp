/*
 * Registers the second provider once by setting a flag and writing a log line.
 */
#include "game/platform/SecondAdSDK.h"

#include "engine/core/Log.h"
#include "game/platform/PlatformSettings.h"

namespace game {

SecondAdSDK& SecondAdSDK::Instance() {
    static SecondAdSDK instance;
    return instance;
}

void SecondAdSDK::Register() {
    if (registered_)
        return;
    registered_ = true;
    // A missing game id changes only the message; the provider counts as registered either way.
    const bool configured = !PlatformSettings::Current().Get("second_provider_game_id").empty();
    eng::Log::Message(configured ? "Developer second provider registered"
                                 : "Developer second provider registered without game id");
}

}  // namespace game
