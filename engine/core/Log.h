#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Message, Warning, Error, Exception };

std::string_view LogLevelName(LogLevel level);

// The engine log: three levels plus exceptions, written to stderr, an optional file and any
// number of sinks. Safe to call from any thread.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkId = int;

    static void Message(std::string_view text) { Write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // The exception log: the exception's type-independent text, at its own level.
    static void Exception(const std::exception& e);
    static void Write(LogLevel level, std::string_view text);

    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
    // Appends to `path` from now on; false (and a warning on stderr) when it cannot be opened.
    // A file of kRotateFileBytes or more becomes "<path>.1", at opening and while writing.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
};

// Collects every log line while it lives; tests use it to assert exact texts.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsSubstring(LogLevel level, std::string_view part) const;
    int Count(LogLevel level) const;
    void Clear();

  private:
    struct State;
    std::shared_ptr<State> state_;
    Log::SinkId sink_;
    bool restoreStderr_;
};

}  // namespace eng
