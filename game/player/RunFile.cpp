/*
 * Turns an interrupted run into text and back, and keeps that text in one file in the data folder.
 * Write puts Encode's text on disk and Load has Decode read it again; Decode finds the fields by
 * line position, so the two must change together, along with kVersion. Decode hands over a run
 * only when the whole text holds up. The name under which a damaged file was kept sits in a static
 * that Load lends out and TakeDamageNotice empties, so the notice is there to take after a Load.
 */
#include "game/player/RunFile.h"

#include <charconv>
#include <filesystem>
#include <map>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/resources/FilePath.h"

namespace game {
namespace {

constexpr std::string_view kHeader = "tencards-run ";
// Far beyond any run a player can make; a count above it is not a file the game wrote.
constexpr std::size_t kMaxInputs = 1'000'000;
// The most held skills Decode takes; a seventeenth id makes the field bad.
constexpr std::size_t kMaxHeld = 16;

// Built at the first call and shared by Load and TakeDamageNotice; an empty value means there is
// nothing to report.
std::optional<std::string>& PendingDamage() {
    static std::optional<std::string> keptAs;
    return keptAs;
}

// Two lowercase digits a byte, high half first, so "Az" becomes "417a". No bytes become "-", which
// keeps the field visibly filled.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    if (bytes.empty())
        return "-";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, because a negative char shifted right would index before the table.
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Reverses Hex. An odd length, a capital digit or any other character fails, and `out` may then
// hold the bytes read before it.
bool Unhex(std::string_view text, std::string& out) {
    out.clear();
    if (text == "-")
        return true;
    if (text.size() % 2 != 0)
        return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]);
        const int lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Cuts at each single space, so two in a row give an empty word and upset the count of seven that
// Decode asks for. The views point into the text behind `line` and last no longer than it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos)
            break;
        line.remove_prefix(space + 1);
    }
    return words;
}

}  // namespace

// The fields must stand in the order of kFields, since Decode finds each by its place. The inputs
// follow their own count, and "end" closes the file.
std::string RunFile::Encode(const InterruptedRun& run) {
    std::string held;
    for (std::int32_t id : run.heldSkills)
        held += (held.empty() ? "" : ",") + std::to_string(id);
    std::string text = std::string(kHeader) + std::to_string(kVersion) + "\n";
    text += "stage=" + std::to_string(run.stage) + "\n";
    text += "revive=" + std::string(run.revive ? "1" : "0") + "\n";
    text += "seed=" + std::to_string(run.seed) + "\n";
    text += "draws=" + std::to_string(run.draws) + "\n";
    text += "gold=" + std::to_string(run.gold) + "\n";
    text += "held=" + (held.empty() ? std::string("-") : held) + "\n";
    text += "deal=" + std::to_string(run.cardsDealt) + ":" + std::to_string(run.cardSkillCount) +
            ":" + std::to_string(run.priorHeroSkill) + "\n";
    text += "plan=" + std::to_string(run.plannedDay) + ":" + (run.plannedScored ? "1" : "0") + "\n";
    text += "save=" +
            Hex(std::string_view(reinterpret_cast<const char*>(run.save.data()), run.save.size())) +
            "\n";
    text += "history=" + Hex(run.history) + "\n";
    text += "turngold=" + std::to_string(run.turnGold) + "\n";
    text += "turns=" + std::to_string(run.turns) + "\n";
    text += "inputs=" + std::to_string(run.inputs.size()) + "\n";
    for (const RunInput& in : run.inputs) {
        // A tap at position 4 on row 2, three phase changes and half a second after the last
        // input, in the choice phase, gives "i 1 4 2 3 1 500000".
        text += "i " + std::to_string(static_cast<std::int32_t>(in.kind)) + " " +
                std::to_string(in.value) + " " + std::to_string(in.check) + " " +
                std::to_string(in.steps) + " " + (in.inChoice ? "1" : "0") + " " +
                std::to_string(in.micros) + "\n";
    }
    text += "end\n";
    return text;
}

bool RunFile::Decode(std::string_view text, InterruptedRun& out, std::string& problem) {
    std::vector<std::string_view> lines;
    // Splits the text first, so the checks below can go by index. A last line without its newline
    // is taken as a cut file.
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos) {
            problem = "the file ends in the middle of line " + std::to_string(lines.size() + 1);
            return false;
        }
        lines.push_back(text.substr(0, newline));
        text.remove_prefix(newline + 1);
    }
    std::int32_t version = 0;
    if (lines.empty() || !lines[0].starts_with(kHeader) ||
        !eng::ParseWhole(lines[0].substr(kHeader.size()), version)) {
        problem = "line 1 is not a run file's first line";
        return false;
    }
    if (version != kVersion) {
        problem =
            "line 1: version " + std::to_string(version) + " is not " + std::to_string(kVersion);
        return false;
    }
    static constexpr const char* kFields[] = {"stage",    "revive", "seed",  "draws", "gold",
                                              "held",     "deal",   "plan",  "save",  "history",
                                              "turngold", "turns",  "inputs"};
    constexpr std::size_t kFieldCount = std::size(kFields);
    // The values are views into the caller's text; whatever goes into the run has to be parsed or
    // copied out of them.
    std::map<std::string, std::string_view> fields;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::size_t at = i + 1;
        const std::string prefix = std::string(kFields[i]) + "=";
        if (at >= lines.size() || !lines[at].starts_with(prefix)) {
            problem = "line " + std::to_string(at + 1) + " is not the field " + kFields[i];
            return false;
        }
        fields[kFields[i]] = lines[at].substr(prefix.size());
    }
    // Returns false itself, so that a failed check can set the message and leave in one statement.
    auto bad = [&](const char* field) {
        problem = std::string("the field ") + field + " is \"" + std::string(fields[field]) + "\"";
        return false;
    };
    // Filled apart from `out`, which stays untouched unless every check passes.
    InterruptedRun run;
    // The flags are read as numbers first, so that a 2 is refused instead of becoming true.
    std::int32_t revive = 0;
    std::size_t count = 0;
    if (!eng::ParseWhole(fields["stage"], run.stage) || run.stage <= 0)
        return bad("stage");
    if (!eng::ParseWhole(fields["revive"], revive) || (revive != 0 && revive != 1))
        return bad("revive");
    run.revive = revive == 1;
    if (!eng::ParseWhole(fields["seed"], run.seed))
        return bad("seed");
    if (!eng::ParseWhole(fields["draws"], run.draws))
        return bad("draws");
    if (!eng::ParseWhole(fields["gold"], run.gold) || run.gold < 0)
        return bad("gold");
    if (fields["held"] != "-") {
        // There is no end condition because the last id has no comma after it; the break below
        // follows once that id is stored.
        for (std::string_view item = fields["held"];;) {
            const std::size_t comma = item.find(',');
            std::int32_t id = 0;
            if (!eng::ParseWhole(item.substr(0, comma), id) || run.heldSkills.size() >= kMaxHeld)
                return bad("held");
            run.heldSkills.push_back(id);
            if (comma == std::string_view::npos)
                break;
            item.remove_prefix(comma + 1);
        }
    }
    {
        std::string_view deal = fields["deal"];
        const std::size_t first = deal.find(':');
        // For "12:3:0" the colons are at 2 and 4, giving "12", "3" and "0". Without a first colon
        // the second search fails too, and the check below stops before any piece is cut.
        const std::size_t second = deal.find(':', first == std::string_view::npos ? 0 : first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos ||
            !eng::ParseWhole(deal.substr(0, first), run.cardsDealt) || run.cardsDealt < 0 ||
            !eng::ParseWhole(deal.substr(first + 1, second - first - 1), run.cardSkillCount) ||
            !eng::ParseWhole(deal.substr(second + 1), run.priorHeroSkill))
            return bad("deal");
    }
    {
        const std::string_view plan = fields["plan"];
        const std::size_t colon = plan.find(':');
        std::int32_t scored = 0;
        if (colon == std::string_view::npos ||
            !eng::ParseWhole(plan.substr(0, colon), run.plannedDay) || run.plannedDay < 0 ||
            !eng::ParseWhole(plan.substr(colon + 1), scored) || (scored != 0 && scored != 1))
            return bad("plan");
        run.plannedScored = scored == 1;
    }
    std::string bytes;
    // A run cannot do without its save, so the "-" that Unhex accepts as no bytes is refused here;
    // the history may be empty.
    if (!Unhex(fields["save"], bytes) || bytes.empty())
        return bad("save");
    run.save.assign(bytes.begin(), bytes.end());
    if (!Unhex(fields["history"], run.history))
        return bad("history");
    if (!eng::ParseWhole(fields["turngold"], run.turnGold) || run.turnGold < 0)
        return bad("turngold");
    if (!eng::ParseWhole(fields["turns"], run.turns) || run.turns < 0)
        return bad("turns");
    if (!eng::ParseWhole(fields["inputs"], count) || count > kMaxInputs)
        return bad("inputs");
    // Index of the first input: one header and 13 fields make it 14. With 2 inputs the file has 14
    // + 2 + 1 = 17 lines. The field loop has already found 14 lines, so the subtraction in the
    // message cannot wrap.
    const std::size_t first = kFieldCount + 1;
    if (lines.size() != first + count + 1 || lines.back() != "end") {
        problem = "the file holds " + std::to_string(lines.size() - first) +
                  " lines after the fields, not " + std::to_string(count) + " inputs and an end";
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto words = Words(lines[first + i]);
        RunInput in;
        std::int32_t kind = 0;
        std::int32_t choice = 0;
        // The bounds on the kind must match the values of RunInput::Kind, as the number is cast to
        // it below; a new kind needs the upper one raised.
        if (words.size() != 7 || words[0] != "i" || !eng::ParseWhole(words[1], kind) || kind < 1 ||
            kind > 5 || !eng::ParseWhole(words[2], in.value) ||
            !eng::ParseWhole(words[3], in.check) || !eng::ParseWhole(words[4], in.steps) ||
            in.steps < 0 || !eng::ParseWhole(words[5], choice) || (choice != 0 && choice != 1) ||
            !eng::ParseWhole(words[6], in.micros) || in.micros < 0) {
            problem = "line " + std::to_string(first + i + 1) + " is not an input";
            return false;
        }
        in.kind = static_cast<RunInput::Kind>(kind);
        in.inChoice = choice == 1;
        run.inputs.push_back(in);
    }
    out = std::move(run);
    return true;
}

std::string RunFile::Path() {
    return FilePath::GetDataFilePath(kFileName, false);
}

std::optional<InterruptedRun> RunFile::Load() {
    InterruptedRun run;
    // The callback fills `run` through Decode, and PendingDamage is lent as the place for the name
    // of a damaged file that was kept.
    if (eng::LoadOwnFile(
            Path(), "The interrupted run",
            [&run](const std::string& text, std::string& problem) {
                return Decode(text, run, problem);
            },
            PendingDamage()))
        return run;
    return std::nullopt;
}

bool RunFile::Write(const InterruptedRun& run) {
    const std::string path = Path();
    std::error_code ec;
    // The error code is not looked at: whether the run was saved is judged by the write alone.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (!eng::WriteFileAtomically(path, Encode(run), &error)) {
        eng::Log::Error("RunFile: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

// A file that is already gone sets no error code, so removing twice logs nothing.
void RunFile::Remove() {
    std::error_code ec;
    std::filesystem::remove(Path(), ec);
    if (ec)
        eng::Log::Error("RunFile: cannot remove " + Path() + ": " + ec.message());
}

std::optional<std::string> RunFile::TakeDamageNotice() {
    std::optional<std::string> keptAs = std::move(PendingDamage());
    // Moving from an optional leaves it holding an emptied string, so without the reset the next
    // call would report a notice again.
    PendingDamage().reset();
    return keptAs;
}

}  // namespace game
