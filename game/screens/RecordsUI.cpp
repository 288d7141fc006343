/*
 * Shows the player's past runs as a list of the latest, a chart of scores and summaries by stage
 * and by hero. OnCreate loads the history once and gives the same runs to each part, so they agree
 * with one another. The newest run is at the end of the history: the list walks backwards from
 * there, and the chart takes the tail. Rows and bars are clones of a template node in the panel,
 * which is hidden once the cloning is done.
 */
#include "game/screens/RecordsUI.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Widget.h"
#include "game/screens/ScreenWidgets.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {
namespace {

constexpr const char* kDot = " · ";
constexpr float kChartWidth = 600.0f;
constexpr float kChartHeight = 120.0f;

// Names stages and heroes alike, as both have their rows in the hero table. A missing row or an
// empty name gives the number, such as "#7".
std::string RowName(std::int32_t id) {
    const HeroConfig* row = DataManager::Instance().GetHeroConfig(id);
    return row && !row->name.empty() ? row->name : "#" + std::to_string(id);
}

std::string EndingText(const PlayedRun& run) {
    switch (run.ending) {
        case RunEnding::Card:
            return RowName(run.causeId);
        case RunEnding::TurnEnd:
            return Language::GetLanguage(TextIds::recordTurnEnd);
        case RunEnding::GaveUp:
            return Language::GetLanguage(TextIds::recordGaveUp);
        // There is no default label, so a compiler that checks enum switches can point out an
        // ending added later. Unknown falls through to the "?" below.
        case RunEnding::Unknown:
            break;
    }
    return "?";
}

}  // namespace

void RecordsUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::RecordsUI);
}

std::string RecordsUI::WhenLine(const PlayedRun& run) {
    return RunDateText(run.endedAt) + "  " + RowName(run.stage) + kDot + RowName(run.hero) +
           " Lv." + std::to_string(run.heroLevel);
}

// The optional parts go on last, revived at the end and the daily tag in front. A revived daily
// run reads: daily tag, score, turns, ending, revived.
std::string RecordsUI::ResultLine(const PlayedRun& run) {
    std::string line = Language::GetLanguage(TextIds::recordScore) + " " +
                       std::to_string(run.score) + kDot +
                       Language::GetLanguage(TextIds::recordTurns) + " " +
                       std::to_string(run.turns) + kDot + EndingText(run);
    if (run.revived)
        line += kDot + Language::GetLanguage(TextIds::recordRevived);
    if (run.daily)
        line = Language::GetLanguage(TextIds::dailyTag) + kDot + line;
    return line;
}

std::string RecordsUI::SummaryLine(const ScoreSummary& summary) {
    return Language::GetLanguage(TextIds::recordBest) + " " + std::to_string(summary.best) + kDot +
           Language::GetLanguage(TextIds::recordMedian) + " " + MedianText(summary.median) + kDot +
           Language::GetLanguage(TextIds::recordRuns) + " " + std::to_string(summary.count);
}

void RecordsUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("AB/Button"),
                     UIBehaviourBase::VoidDelegate(this, &RecordsUI::Back));
    const RunHistory::Loaded history = RunHistory::Load();
    const std::vector<PlayedRun>& runs = history.runs;

    std::string notice;
    if (auto damage = RunHistory::TakeDamageNotice())
        notice = Language::GetLanguage(TextIds::historyDamaged);
    // Set even when there is no damage, so the label does not keep the panel's own text.
    widgets::SetText(FindWidget("notice"), notice);
    widgets::SetActive(FindWidget("empty"), runs.empty());

    eng::Node* templ = FindWidget("recent/item");
    eng::Node* list = FindWidget("recent/Grid");
    std::size_t shown = 0;
    // Newest first, until kRecentRuns entries are made or the history runs out. The position also
    // names the clone, so the latest run is "0".
    for (auto it = runs.rbegin(); it != runs.rend() && shown < kRecentRuns; ++it, ++shown) {
        eng::Node* entry = widgets::CloneUnder(templ, list, std::to_string(shown));
        widgets::SetText(FindWidgetIn(entry, "when"), WhenLine(*it));
        widgets::SetText(FindWidgetIn(entry, "result"), ResultLine(*it));
        widgets::SetText(FindWidgetIn(entry, "seed"), Language::GetLanguage(TextIds::recordSeed) +
                                                          " " + std::to_string(it->seed));
    }
    widgets::SetActive(templ, false);
    widgets::Reposition(list);

    ShowChart(runs);
    ShowSummary("stages", SummariseByStage(runs));
    ShowSummary("heroes", SummariseByHero(runs));
}

void RecordsUI::ShowChart(const std::vector<PlayedRun>& runs) {
    eng::Node* templ = FindWidget("chart/bars/bar");
    eng::Node* bars = FindWidget("chart/bars");
    const std::size_t count = std::min(runs.size(), kChartRuns);
    // The count is at most the size, so the start stays inside the vector; an empty history gives
    // an empty copy. The copy keeps the oldest first, which puts the newest bar on the right.
    const std::vector<PlayedRun> last(runs.end() - static_cast<std::ptrdiff_t>(count), runs.end());
    // The best of the charted runs only, so it can be lower than a best in the summaries. Starting
    // at 0 keeps it from going negative.
    int best = 0;
    for (const PlayedRun& run : last)
        best = std::max(best, run.score);
    widgets::SetText(FindWidget("chart/best"),
                     count ? Language::GetLanguage(TextIds::recordBest) + " " + std::to_string(best)
                           : std::string());
    // Divided by the full number of slots and not by the runs at hand, so a short history fills
    // the chart from the left at the usual spacing.
    const float slot = kChartWidth / static_cast<float>(kChartRuns);
    for (std::size_t i = 0; i < count; ++i) {
        eng::Node* bar = widgets::CloneUnder(templ, bars, std::to_string(i));
        if (!bar)
            break;
        // The middle of slot i, measured from the chart's centre. With 20 slots, for example, each
        // would be 30 wide and the first bar would stand at -285.
        const float x = -kChartWidth / 2 + slot * (static_cast<float>(i) + 0.5f);
        bar->SetLocalPosition({x, 0, 0});
        // The test on best avoids a division by zero when no charted run scored above 0.
        const float fraction =
            best > 0 ? static_cast<float>(std::max(last[i].score, 0)) / static_cast<float>(best)
                     : 0.0f;
        // A score of 50 against a best of 200 gives a height of 30. The floor of 4 keeps a run
        // with a score of 0 or less visible.
        if (auto* widget = bar->GetComponent<eng::Widget>())
            widget->SetHeight(std::max(4.0f, kChartHeight * fraction));
    }
    widgets::SetActive(templ, false);
}

void RecordsUI::ShowSummary(const char* panel, const std::map<std::int32_t, ScoreSummary>& rows) {
    const std::string root = panel;
    eng::Node* templ = FindWidget(root + "/item");
    eng::Node* list = FindWidget(root + "/Grid");
    // The most played first: those are the ones a player compares.
    std::vector<std::pair<std::int32_t, ScoreSummary>> ordered(rows.begin(), rows.end());
    // The map delivers its rows by rising id and the sort is stable, so rows with equal counts
    // stay in id order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
    std::size_t shown = 0;
    for (const auto& [id, summary] : ordered) {
        // The cut comes after sorting, so the rows left out are the least played.
        if (shown == kSummaryRows)
            break;
        eng::Node* entry = widgets::CloneUnder(templ, list, std::to_string(id));
        widgets::SetText(FindWidgetIn(entry, "name"), RowName(id));
        widgets::SetText(FindWidgetIn(entry, "stats"), SummaryLine(summary));
        ++shown;
    }
    widgets::SetActive(templ, false);
    widgets::Reposition(list);
}

void RecordsUI::Back(eng::Node*) {
    CloseUI();
}

}  // namespace game
