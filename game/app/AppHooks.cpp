/*
 * Keeps one process-wide hook table and one set of reported names, so that RunHook calls a hook
 * that is set and otherwise logs its name once and returns false.
 */
#include "game/app/AppHooks.h"

#include <set>

#include "engine/core/Log.h"

namespace game {
namespace {

std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}

}  // namespace

void ReportMissingHook(const std::string& name) {
    // The insert succeeds only for a name not yet in the set, so after Reset a missing hook is
    // logged again.
    if (Reported().insert(name).second) {
        eng::Log::Warning("App hook \"" + name +
                          "\" is not set: that part of the game is not built in");
    }
}

AppHooks& AppHooks::Current() {
    static AppHooks hooks;
    return hooks;
}

void AppHooks::Reset() {
    Current() = AppHooks{};
    Reported().clear();
}

bool RunHook(const std::function<void()>& hook, const std::string& name) {
    if (!hook) {
        ReportMissingHook(name);
        return false;
    }
    hook();
    return true;
}

bool RunHook(const std::function<void(float)>& hook, const std::string& name, float value) {
    if (!hook) {
        ReportMissingHook(name);
        return false;
    }
    hook(value);
    return true;
}

}  // namespace game
