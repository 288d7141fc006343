#include "game/update/UpdateJournal.h"

namespace game {

void UpdateJournal::Begin() {
    lines_.clear();
    error_.clear();
    installedBytes = 0;
    state_ = EUpdateState::Running;
}

void UpdateJournal::Note(const std::string& line) {
    lines_.push_back(line);
    if (sink_)
        sink_(line);
}

void UpdateJournal::Finish(const std::string& line) {
    if (!line.empty())
        Note(line);
    state_ = EUpdateState::Done;
}

void UpdateJournal::Fail(const std::string& why) {
    Note("failed: " + why);
    error_ = why;
    state_ = EUpdateState::Failed;
}

}  // namespace game
