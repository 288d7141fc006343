#pragma once

#include <string>

namespace eng {

// The app's folders. Each getter creates its folder on demand (a failure is logged once and
// the path is still returned).
class AppPaths {
  public:
    // $XDG_DATA_HOME/tencards, else $HOME/.local/share/tencards, unless overridden.
    static std::string PersistentDataPath();
    // For "--data-dir" and tests; an empty path restores the default.
    static void SetPersistentDataPath(std::string path);
    // The read-only asset folder; the game sets it. Empty until set. Not created.
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // $XDG_CACHE_HOME/tencards, else $HOME/.cache/tencards, unless overridden.
    static std::string TemporaryCachePath();
    static void SetTemporaryCachePath(std::string path);
    // Forgets every override.
    static void Reset();
};

}  // namespace eng
