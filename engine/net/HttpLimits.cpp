/*
 * Keeps one process-wide HttpLimits value behind a mutex; it is copied in and out whole, so no
 * thread reads a half-made change.
 */
#include "engine/net/HttpLimits.h"

#include <mutex>
#include <utility>

namespace eng {
namespace {

struct DefaultLimits {
    std::mutex mutex;
    HttpLimits limits;
};

DefaultLimits& Shared() {
    static DefaultLimits shared;
    return shared;
}

}  // namespace

HttpLimits HttpLimits::Defaults() {
    auto& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.limits;
}

void HttpLimits::SetDefaults(HttpLimits limits) {
    auto& shared = Shared();
    std::lock_guard lock(shared.mutex);
    shared.limits = std::move(limits);
}

void HttpLimits::ResetDefaults() {
    SetDefaults(HttpLimits{});
}

}  // namespace eng
