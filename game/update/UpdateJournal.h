#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

enum class EUpdateState { Idle, Running, Done, Failed };

// What one update procedure fetched, verified, installed and refused, line by line, and how it
// ended; the update command prints it.
class UpdateJournal {
  public:
    using Sink = std::function<void(const std::string& line)>;

    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // Clears the lines and the byte count and marks the procedure running.
    void Begin();
    void Note(const std::string& line);
    // Notes something the update would not install; the procedure then ends failed.
    void Refuse(const std::string& line);
    // Ends the procedure: done, or failed when anything was refused.
    void Finish(const std::string& line);
    void Fail(const std::string& why);

    EUpdateState State() const { return state_; }
    bool Finished() const { return state_ == EUpdateState::Done || state_ == EUpdateState::Failed; }
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::string& Error() const { return error_; }

    // Bytes installed so far in this run, against UpdateLimits::maxRunBytes.
    std::uint64_t installedBytes = 0;

  private:
    Sink sink_;
    std::vector<std::string> lines_;
    std::string error_;
    std::vector<std::string> refused_;
    EUpdateState state_ = EUpdateState::Idle;
};

}  // namespace game
