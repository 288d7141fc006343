/*
 * Three separate passes look up fixed ids in the entity index and compare each row found with the
 * rules the battle relies on. A broken rule becomes a TableProblem with the row id, the field and
 * a message, handed to the sink at once, so one row can yield several problems. Ids without a row
 * are passed over silently. In the two att_value passes the number of entries is checked first,
 * because the later tests index into the list directly.
 */
#include "game/tables/BattleRowChecks.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/BattleEnums.h"
#include "game/battle/DealRhythm.h"

namespace game {
namespace {

// The monster rows the battle makes when a monster of one of these types dies.
constexpr std::array<std::int32_t, 2> kRowsMadeOnDeath{615, 621};
// The message in CheckRowsMadeOnDeath spells these types out by number, so a change to this list
// needs a change to that text.
constexpr std::array<std::int32_t, 3> kTypesThatMakeARow{EMType_callnormal, EMType_fenghuang,
                                                         EMType_fenghuangdan};

// The expected shape of att_value for one card kind.
struct KindTuning {
    std::int32_t id;
    // What the entries after the value range are, for the message; empty when there are none.
    const char* extra;
    // The exact length required. It is at least 2, since the value range takes the first two
    // entries.
    std::size_t entries;
};

// The lengths here guard the fixed indexes used in CheckCardKindTuning: 500 and 501 need a third
// entry for values[2], and 512 needs five because its payout range reads values[3] and values[4].
constexpr std::array<KindTuning, 15> kKindTuning{{
    {500, ", then the chance in 101 of gold", 3},
    {501, ", then the chance in 101 of a monster", 3},
    {502, "", 2},
    {503, "", 2},
    {504, "", 2},
    {505, "", 2},
    {506, "", 2},
    {507, "", 2},
    {508, "", 2},
    {509, ", then the fuse turns", 3},
    {510, "", 2},
    {511, "", 2},
    {512, ", then the payouts and the lowest and highest payout", 5},
    {513, ", then the fuse turns", 3},
    {514, "", 2},
}};

// Messages count from 1, so index 2 reads "entry 3".
std::string Entry(std::size_t index) {
    return "entry " + std::to_string(index + 1);
}

}  // namespace

// Tests after the length check are independent of each other. For kind 509 with {5, 3, 0} the sink
// gets two problems: entry 1, where 5 is above 3, and entry 3, where 0 turns is below 1.
void CheckCardKindTuning(const EntityIndex& entities, const TableProblemSink& sink) {
    for (const KindTuning& kind : kKindTuning) {
        const EntityIndex::Entry* row = entities.Find(kind.id);
        if (row == nullptr || row->kind != RowKind::Card)
            continue;
        const std::vector<std::int32_t>& values = row->record.att_value;
        const auto error = [&](const std::string& message) {
            sink(TableProblem{kind.id, "att_value", message});
        };
        // A row of the wrong length gets this one problem and no further tests, which would read
        // past the end of a short list.
        if (values.size() != kind.entries) {
            error("needs " + std::to_string(kind.entries) +
                  " entries (the lowest and highest value" + kind.extra + "), not " +
                  std::to_string(values.size()));
            continue;
        }
        // Tests the pair at low and low + 1 and reports at most one problem for it. The highest
        // needs no test against 1: once the lowest is at least 1 and not above it, it is at least
        // 1 too.
        const auto range = [&](std::size_t low, const char* what) {
            if (values[low] < 1)
                error(Entry(low) + ": the lowest " + what + " " + std::to_string(values[low]) +
                      " is below 1");
            else if (values[low] > values[low + 1])
                error(Entry(low) + ": the lowest " + what + " " + std::to_string(values[low]) +
                      " is above the highest " + std::to_string(values[low + 1]));
        };
        range(0, "value");
        // Both ends are allowed here, so 0 and 101 pass while -1 and 102 are reported.
        if (kind.id == 500 || kind.id == 501) {
            if (values[2] < 0 || values[2] > 101)
                error(Entry(2) + ": a chance in 101 must be 0 to 101, not " +
                      std::to_string(values[2]));
        } else if (kind.entries > 2 && values[2] < 1) {
            error(Entry(2) + ": " + std::to_string(values[2]) + " turns; a card needs at least 1");
        }
        if (kind.id == 512)
            range(3, "payout");
    }
}

// Walks the whole stage id range, 300 to 399 inclusive, so a newly added stage row is checked
// without a list to extend.
void CheckStageRhythm(const EntityIndex& entities, const TableProblemSink& sink) {
    constexpr std::size_t kEntries = DealRhythm::kFields;
    for (std::int32_t id = 300; id <= 399; ++id) {
        const EntityIndex::Entry* row = entities.Find(id);
        if (row == nullptr || row->kind != RowKind::Stage)
            continue;
        const std::vector<std::int32_t>& values = row->record.att_value;
        const auto error = [&](const std::string& message) {
            sink(TableProblem{id, "att_value", message});
        };
        // The message names the count as 8 in words of its own, so it has to follow
        // DealRhythm::kFields if that changes.
        if (values.size() != kEntries) {
            error("needs the 8 numbers of the dealing rhythm, not " +
                  std::to_string(values.size()));
            continue;
        }
        if (values[4] < 0 || values[4] > 100)
            error(Entry(4) + ": the balancing chance must be 0 to 100, not " +
                  std::to_string(values[4]));
        // These are indexes into the row, the first and seventh numbers, not card counts.
        for (std::size_t every : {std::size_t{0}, std::size_t{6}}) {
            if (values[every] < 1)
                error(Entry(every) + ": a card count must be 1 or more, not " +
                      std::to_string(values[every]));
        }
    }
}

// Looks at skill_type alone, without comparing the row's kind. As the maker types differ from one
// another, a row gives at most one problem.
void CheckRowsMadeOnDeath(const EntityIndex& entities, const TableProblemSink& sink) {
    for (std::int32_t id : kRowsMadeOnDeath) {
        const EntityIndex::Entry* row = entities.Find(id);
        if (row == nullptr)
            continue;
        const std::int32_t type = row->record.skill_type;
        for (std::int32_t maker : kTypesThatMakeARow) {
            if (type != maker)
                continue;
            sink(TableProblem{
                id, "skill_type",
                "monster type " + std::to_string(type) +
                    " comes back whenever it dies; the battle deals this row when a monster "
                    "of type 6, 16 or 17 dies, so it must be a monster that stays dead"});
        }
    }
}

}  // namespace game
