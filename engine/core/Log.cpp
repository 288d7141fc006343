/*
 * Writes log lines to stderr, to an optional file that rotates by size, and to registered sinks.
 * Write is the path the lines take: it prints and copies the sink list under one mutex, then calls
 * the sinks after letting it go. LogCapture is built on top as one more sink, storing lines in its
 * own state under its own mutex, and its queries work on copies of that list.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/FileRotation.h"

namespace eng {
namespace {

// The fields are read and written with `mutex` held. It is not recursive, so code that holds it
// must not call back into Log.
struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::string filePath;
    std::uintmax_t fileBytes = 0;
    std::map<Log::SinkId, Log::Sink> sinks;
    Log::SinkId nextSink = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

// The file goes to "<path>.1" and a new one starts; a long session keeps two files at most.
void RotateOpenFile(LogState& s) {
    // Runs with the state's mutex held and a file open. If the reopening fails, `file` stays null
    // and Write skips the file until OpenFile succeeds.
    std::fclose(s.file);
    s.file = nullptr;
    RotateFileIfLarger(s.filePath, 0);
    s.file = std::fopen(s.filePath.c_str(), "a");
    s.fileBytes = 0;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Message:
            return "message";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "unknown";
}

void Log::Exception(const std::exception& e) {
    Write(LogLevel::Exception, e.what());
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        const std::string_view name = LogLevelName(level);
        if (s.toStderr) {
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                         static_cast<int>(text.size()), text.data());
        }
        if (s.file) {
            const int written =
                std::fprintf(s.file, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                             static_cast<int>(text.size()), text.data());
            std::fflush(s.file);
            // Counts the whole printed line: "[warning] low" and its newline add 14. fprintf
            // returns a negative number on failure, which the cast alone would turn into a huge
            // count and so a rotation.
            s.fileBytes += written > 0 ? static_cast<std::uintmax_t>(written) : 0;
            if (s.fileBytes >= kRotateFileBytes)
                RotateOpenFile(s);
        }
        // Since copies are called, a sink removed after this point may still get this line.
        for (auto& [id, sink] : s.sinks)
            sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may log or add sinks itself.
    for (auto& sink : sinks)
        sink(level, text);
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().toStderr = enabled;
}

bool Log::StderrEnabled() {
    std::lock_guard lock(State().mutex);
    return State().toStderr;
}

bool Log::OpenFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    auto& s = State();
    if (s.file)
        std::fclose(s.file);
    s.file = nullptr;
    RotateFileIfLarger(path);
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        // Goes to stderr directly: Log::Warning would try to take the mutex this method already
        // holds.
        std::fprintf(stderr, "[warning] cannot open log file %s\n", path.c_str());
        return false;
    }
    std::error_code ec;
    // Append mode goes on after what is there, so the count starts from the existing length, or
    // from 0 when it cannot be read.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    s.file = f;
    s.filePath = path;
    s.fileBytes = ec ? 0 : size;
    return true;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    if (State().file)
        std::fclose(State().file);
    State().file = nullptr;
    State().filePath.clear();
}

Log::SinkId Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    const SinkId id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(SinkId id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

struct LogCapture::State {
    std::mutex mutex;
    std::vector<Line> lines;
};

// The initializer reads the old stderr setting before the body turns it off. With nested captures
// the inner one finds it off already and leaves it so; the outer one restores it.
LogCapture::LogCapture(bool silenceStderr)
    : state_(std::make_shared<State>()), restoreStderr_(silenceStderr && Log::StderrEnabled()) {
    if (silenceStderr)
        Log::SetStderrEnabled(false);
    // The sink holds a weak reference because Write may still call its copy after the capture is
    // gone; lock() then gives null and the line is dropped.
    std::weak_ptr<State> weak = state_;
    sink_ = Log::AddSink([weak](LogLevel level, std::string_view text) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->lines.push_back({level, std::string(text)});
        }
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
    if (restoreStderr_)
        Log::SetStderrEnabled(true);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : Lines()) {
        if (line.level == level)
            out.push_back(line.text);
    }
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& l) { return l.level == level && l.text == text; });
}

bool LogCapture::ContainsSubstring(LogLevel level, std::string_view part) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(part) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    const auto lines = Lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace eng
