#pragma once

#include <cstddef>
#include <string>

#include "game/player/RunHistory.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The records: the latest runs, a chart of their scores, and best, median and count per stage
// and per hero, from the run history.
class RecordsUI : public UILogicInstance<RecordsUI> {
  public:
    static constexpr std::size_t kRecentRuns = 6;
    static constexpr std::size_t kChartRuns = 12;
    static constexpr std::size_t kSummaryRows = 6;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    void Back(eng::Node* obj);

    // A run in the list: when, where and with whom; then how it went.
    static std::string WhenLine(const PlayedRun& run);
    static std::string ResultLine(const PlayedRun& run);
    // "Best 90 · Median 40 · Runs 12".
    static std::string SummaryLine(const ScoreSummary& summary);

  private:
    friend class UILogicInstance<RecordsUI>;
    RecordsUI() = default;
    void ShowChart(const std::vector<PlayedRun>& runs);
    void ShowSummary(const char* panel, const std::map<std::int32_t, ScoreSummary>& rows);
};

}  // namespace game
