/*
 * Runs a command in a child process and turns what it prints, and how it ends, into one
 * GlProbeAnswer. Start forks the child with its standard output on a non-blocking pipe, and Poll
 * then drains that pipe, reaps the child and settles the answer. Once the answer is no longer
 * Pending, Poll returns it unchanged. The members pid_ and fd_ are -1 whenever there is no child
 * left to reap or pipe left to close, which is what lets Kill run at any point, the destructor
 * included.
 */
#include "engine/backends/sdl/GlProbe.h"

#include <cerrno>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#endif

namespace eng {
namespace {

constexpr std::string_view kNamePrefix = "gl-renderer ";
constexpr std::string_view kErrorPrefix = "gl-error ";

bool Printable(std::string_view text) {
    for (char c : text) {
        // Bytes above 0x7f fail either way: they are negative where char is signed and above 0x7e
        // where it is not.
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

GlProbeAnswer Failed(std::string detail) {
    GlProbeAnswer answer;
    answer.outcome = GlProbeAnswer::Outcome::Failed;
    answer.detail = std::move(detail);
    return answer;
}

}  // namespace

// The order of the checks matters: back() needs a non-empty text, and the prefixes are compared
// only once the text is known to be one printable line. For example "gl-renderer ABC\n" loses its
// newline, then the 12 characters of the prefix, and leaves "ABC".
GlProbeAnswer ParseGlProbeOutput(std::string_view output) {
    if (output.empty())
        return Failed("it printed nothing");
    if (output.size() > GlProbe::kMaxOutputBytes)
        return Failed("it printed more than " + std::to_string(GlProbe::kMaxOutputBytes) +
                      " bytes");
    // The closing newline shows that the line was written to its end; a child killed halfway
    // through leaves none.
    if (output.back() != '\n')
        return Failed("its answer was cut off");
    std::string_view line = output.substr(0, output.size() - 1);
    if (line.find('\n') != std::string_view::npos || !Printable(line))
        return Failed("its answer is not one line of text");
    if (line.starts_with(kErrorPrefix))
        return Failed(std::string(line.substr(kErrorPrefix.size())));
    if (!line.starts_with(kNamePrefix))
        return Failed("its answer is not a renderer's name");
    line.remove_prefix(kNamePrefix.size());
    if (line.empty() || line.size() > kMaxGlRendererNameLength)
        return Failed("the renderer's name is empty or longer than " +
                      std::to_string(kMaxGlRendererNameLength) + " characters");
    GlProbeAnswer answer;
    answer.outcome = GlProbeAnswer::Outcome::Answered;
    answer.renderer = std::string(line);
    return answer;
}

#ifdef __EMSCRIPTEN__

std::unique_ptr<GlProbe> GlProbe::Start(const std::vector<std::string>&,
                                        std::chrono::milliseconds) {
    return nullptr;
}
GlProbe::~GlProbe() = default;
const GlProbeAnswer& GlProbe::Poll() {
    return answer_;
}
void GlProbe::ReadOutput() {}
void GlProbe::Finish(int) {}
void GlProbe::Kill() {}

#else

std::unique_ptr<GlProbe> GlProbe::Start(const std::vector<std::string>& command,
                                        std::chrono::milliseconds timeLimit) {
    std::unique_ptr<GlProbe> probe(new GlProbe());
    probe->timeLimit_ = timeLimit;
    if (command.empty()) {
        probe->answer_ = Failed("no program to run");
        return probe;
    }
    // The pointers lead into the strings of `command`, which outlive the execv. The array is built
    // before the fork because allocating memory in the child is not safe when the parent has other
    // threads.
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        probe->answer_ = Failed("no pipe to it");
        return probe;
    }
    // Taken before the fork so that the child can compare: if the parent died before prctl took
    // effect, no death signal would come, but getppid would already differ.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls safe between fork and exec here. The probe dies with the game.
#ifdef __linux__
        prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        if (getppid() != parent)
            _exit(126);
        const int quiet = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (quiet < 0 || dup2(quiet, STDIN_FILENO) < 0 || dup2(pipeEnds[1], STDOUT_FILENO) < 0 ||
            dup2(quiet, STDERR_FILENO) < 0)
            _exit(126);
#ifdef __linux__
        // The game's open files (its log) are none of the probe's business.
        close_range(3, ~0u, 0);
#endif
        execv(argv[0], argv.data());
        _exit(127);
    }
    // As long as the parent held this end open, read would never report the end of the output.
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        probe->answer_ = Failed("it could not be started");
        return probe;
    }
    probe->pid_ = pid;
    probe->fd_ = pipeEnds[0];
    fcntl(probe->fd_, F_SETFL, fcntl(probe->fd_, F_GETFL) | O_NONBLOCK);
    return probe;
}

GlProbe::~GlProbe() {
    Kill();
}

// SIGKILL cannot be caught, so the blocking waitpid is short and leaves no zombie behind.
// Resetting both members makes a second call do nothing.
void GlProbe::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

void GlProbe::ReadOutput() {
    char buffer[256];
    while (!outputClosed_) {
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got > 0) {
            // The size is tested after the append, so the text can reach at most 512 + 256 = 768
            // bytes; the excess is what marks it as too long later.
            output_.append(buffer, static_cast<std::size_t>(got));
            // Garbage without end is not read on.
            if (output_.size() > kMaxOutputBytes)
                outputClosed_ = true;
        } else if (got == 0) {
            outputClosed_ = true;
        } else if (errno != EINTR) {
            // An empty pipe only ends this round of reading; other errors end reading for good.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                outputClosed_ = true;
            return;
        }
    }
}

// Expects a child that waitpid has already reaped. Its pid is dropped without a signal, since the
// system may give that number to another process.
void GlProbe::Finish(int status) {
    pid_ = -1;
    close(fd_);
    fd_ = -1;
    if (WIFSIGNALED(status)) {
        answer_ = Failed("it was ended by signal " + std::to_string(WTERMSIG(status)));
        return;
    }
    answer_ = ParseGlProbeOutput(output_);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A name counts only with status 0. With another status, a "gl-error" reason from the child is
    // kept, while silence is replaced by the status: a failed execv reads as "it ended with status
    // 127".
    if (code != 0 && answer_.outcome == GlProbeAnswer::Outcome::Answered)
        answer_ = Failed("it named a renderer but ended with status " + std::to_string(code));
    else if (code != 0 && output_.empty())
        answer_ = Failed("it ended with status " + std::to_string(code));
}

const GlProbeAnswer& GlProbe::Poll() {
    if (answer_.outcome != GlProbeAnswer::Outcome::Pending)
        return answer_;
    ReadOutput();
    if (output_.size() > kMaxOutputBytes) {
        Kill();
        answer_ = ParseGlProbeOutput(output_);
        return answer_;
    }
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
        // What it wrote just before it ended.
        ReadOutput();
        Finish(status);
        return answer_;
    }
    if (done < 0) {
        // With pid_ cleared, Kill sends no signal and only closes the pipe.
        pid_ = -1;
        Kill();
        answer_ = Failed("it could not be waited for");
        return answer_;
    }
    // Checked last, so a child that has already ended is judged by its output even when this poll
    // comes late.
    if (Age() > timeLimit_) {
        Kill();
        answer_.outcome = GlProbeAnswer::Outcome::TimedOut;
        answer_.detail =
            "no answer within " +
            std::to_string(
                std::chrono::duration_cast<std::chrono::milliseconds>(timeLimit_).count()) +
            " ms";
    }
    return answer_;
}

#endif

// Polls at least once, even with a zero `wait`, and may return a Pending answer when `wait` ends
// before the probe's own time limit.
const GlProbeAnswer& GlProbe::WaitFor(std::chrono::milliseconds wait) {
    const Clock::time_point until = Clock::now() + wait;
    while (Poll().outcome == GlProbeAnswer::Outcome::Pending && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return answer_;
}

}  // namespace eng
