/*
 * Prints the run history for the command line, with the runs on `out` and problems on `err`, so
 * JSON sent to a pipe is not mixed with messages.
 */
#include "game/setup/HistoryCommand.h"

#include "game/player/RunHistory.h"
#include "game/tables/TextIds.h"
#include "game/update/UpdateNotice.h"

namespace game {

int PrintHistory(bool json, std::int32_t language, std::ostream& out, std::ostream& err) {
    const RunHistory::Loaded loaded = RunHistory::Load();
    // Printed before the problem is looked at, so a damaged history still gives output in the
    // chosen format, from whatever Load returned.
    out << (json ? HistoryJson(loaded.runs) : HistoryText(loaded.runs));
    if (loaded.problem.empty())
        return 0;
    err << TextBeforeStart(TextIds::historyDamaged, language,
                           "The run history could not be read. It was kept aside and a new "
                           "one begins with your next run.")
        << "\n"
        << "tencards: " << RunHistory::Path() << ": " << loaded.problem;
    if (!loaded.keptAs.empty())
        err << "; kept as " << loaded.keptAs;
    err << "\n";
    return 1;
}

}  // namespace game
