#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/sdl/RendererChoice.h"

namespace eng {

// The GL driver's renderer name, asked of a child process started beside the game's own
// start-up: the driver's libraries (on some a whole shader compiler) load there, never here.
// The child's output is outside input: read to a bounded size, checked, and a child that
// hangs is ended at the time limit.
class GlProbe {
  public:
    using Clock = std::chrono::steady_clock;
    // More than any renderer name; a longer answer is garbage.
    static constexpr std::size_t kMaxOutputBytes = 512;

    // Starts `command` (the program's path first) with its output to us. Null where no child
    // can be started (a browser); a start that fails gives a probe that has failed.
    static std::unique_ptr<GlProbe> Start(const std::vector<std::string>& command,
                                          std::chrono::milliseconds timeLimit);
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // Reads what the child wrote without waiting; Pending until it has finished or is past
    // its time limit (then it is ended).
    const GlProbeAnswer& Poll();
    // Polls until the answer is final or `wait` has passed.
    const GlProbeAnswer& WaitFor(std::chrono::milliseconds wait);
    const GlProbeAnswer& Answer() const { return answer_; }
    Clock::duration Age() const { return Clock::now() - started_; }

  private:
    GlProbe() = default;
    void ReadOutput();
    void Finish(int status);
    void Kill();

    GlProbeAnswer answer_;
    Clock::time_point started_ = Clock::now();
    std::string output_;
    // Unused where no child can be started.
    [[maybe_unused]] Clock::duration timeLimit_{};
    [[maybe_unused]] int pid_ = -1;
    [[maybe_unused]] int fd_ = -1;
    [[maybe_unused]] bool outputClosed_ = false;
};

// The answer in a probe's whole output: "gl-renderer NAME" on one line (printable ASCII, at
// most kMaxGlRendererNameLength characters), or "gl-error WHY"; anything else fails as garbage.
GlProbeAnswer ParseGlProbeOutput(std::string_view output);
inline constexpr std::size_t kMaxGlRendererNameLength = 200;

// The child's side: opens an OpenGL context on a hidden window as SDL's GL renderer would,
// prints its renderer's name in the form above and ends the process (status 0 when named). It
// reads and writes no file and ends itself after `timeLimit` if the driver hangs.
[[noreturn]] void RunGlProbeAndExit(std::ostream& out, std::chrono::seconds timeLimit);

}  // namespace eng
