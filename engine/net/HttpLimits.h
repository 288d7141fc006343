#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace eng {

// The bounds every HTTP request runs under, so a slow or hostile server cannot hang the game
// or fill its memory.
struct HttpLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    // The whole request, redirects included.
    std::chrono::milliseconds totalTimeout{300'000};
    std::size_t maxResponseBytes = std::size_t{64} << 20;
    // A transfer slower than this many bytes a second for `lowSpeedTime` is given up.
    long lowSpeedBytesPerSecond = 16;
    std::chrono::seconds lowSpeedTime{30};
    // Redirects followed by a GET; never from https to http, and to another host only over
    // https. A POST follows none.
    int maxRedirects = 5;
    // A file of trusted certificates used instead of the system's; empty for the system's.
    std::string caFile;

    // What requests get unless they say otherwise; safe to read from any thread.
    static HttpLimits Defaults();
    static void SetDefaults(HttpLimits limits);
    // Back to the built-in values above.
    static void ResetDefaults();
};

}  // namespace eng
