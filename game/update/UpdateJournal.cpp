/*
 * Records one update procedure and how it ended. Begin opens a run, Note and Refuse add lines, and
 * Finish or Fail closes it; a refusal does not stop the work but turns a later Finish into a
 * failure.
 */
#include "game/update/UpdateJournal.h"

namespace game {

// The sink stays set from one run to the next.
void UpdateJournal::Begin() {
    lines_.clear();
    error_.clear();
    refused_.clear();
    installedBytes = 0;
    state_ = EUpdateState::Running;
}

void UpdateJournal::Note(const std::string& line) {
    lines_.push_back(line);
    if (sink_)
        sink_(line);
}

void UpdateJournal::Refuse(const std::string& line) {
    Note(line);
    refused_.push_back(line);
}

void UpdateJournal::Finish(const std::string& line) {
    if (!line.empty())
        Note(line);
    if (refused_.empty()) {
        state_ = EUpdateState::Done;
        return;
    }
    // What the server offered and the gate refused must not pass for a clean update.
    std::string why = refused_.front();
    // Three refusals give the first one's text and "(and 2 more refused)".
    if (refused_.size() > 1)
        why += " (and " + std::to_string(refused_.size() - 1) + " more refused)";
    Fail(why);
}

void UpdateJournal::Fail(const std::string& why) {
    Note("failed: " + why);
    error_ = why;
    state_ = EUpdateState::Failed;
}

}  // namespace game
