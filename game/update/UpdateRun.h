#pragma once

#include "game/update/UpdateJournal.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

// The whole content update against one server, one step after another (the tables, the
// resource version with its archive, the resource files), advanced by the frames the caller
// runs: the update command's loop and the game's start-up check use the same run. The data
// folder must be set up first (eng::AppPaths) and the world must hold the "AppMain" node.
class UpdateRun {
  public:
    using LineSink = std::function<void(const std::string& label, const std::string& line)>;

    UpdateRun() = default;
    ~UpdateRun();
    UpdateRun(const UpdateRun&) = delete;
    UpdateRun& operator=(const UpdateRun&) = delete;

    // Starts the first step against `serverUrl` (trailing "/" dropped); every journal line goes
    // to `sink` with its step's label. With `stopWhenNothingPublished`, a server without a table
    // list (HTTP 404, or no answer at all) ends the run at once, failing nothing: a host that
    // publishes no update is not an error to a player.
    void Start(const std::string& serverUrl, LineSink sink, bool stopWhenNothingPublished = false);
    // Starts the next step once the current one has finished; call once a frame.
    void Poll();

    bool Finished() const { return finished_; }
    // The label of the step running now ("tables", "resources", "resource files").
    const char* CurrentLabel() const;
    // "label: error" for every step that failed.
    const std::vector<std::string>& Failures() const { return failures_; }
    // Whether the run stopped because the server publishes nothing.
    bool NothingPublished() const { return nothingPublished_; }
    // Counts the step running now as failed with `why` and ends the run.
    void Abandon(const std::string& why);

  private:
    void BeginStep();
    void EndSinks();

    std::string url_;
    LineSink sink_;
    bool stopWhenNothingPublished_ = false;
    std::size_t step_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool nothingPublished_ = false;
    std::vector<std::string> failures_;
};

}  // namespace game
