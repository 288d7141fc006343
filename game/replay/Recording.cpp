/*
 * Turns a recorded session into lines of text and back. WriteRecording puts out a format line, the
 * starting state, the inputs and digests merged by frame, the end, and lastly a checksum over the
 * text before it. ParseRecording goes through the lines once, stops at the first that does not fit
 * and reports its line number. The helpers work in pairs that have to change together: Hex with
 * Unhex, InputLine with ParseInput, IndexPath with ParseIndices.
 */
#include "game/replay/Recording.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/core/NumberText.h"

namespace game {
namespace {

constexpr const char* kMagic = "tencards-recording";

// Texts and bytes are written as "x" and hex digits, so spaces and line breaks survive.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "x";
    out.reserve(1 + bytes.size() * 2);
    for (const char c : bytes) {
        // A plain char may be negative for bytes above 127, which would index outside the digit
        // table.
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::optional<std::string> Unhex(std::string_view text) {
    // The "x" plus two digits a byte always makes an odd length: "x4a" is one byte, and "x" alone
    // is a text of no bytes. An even length means a digit was lost or added.
    if (text.empty() || text[0] != 'x' || text.size() % 2 == 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 1; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // Parsing stops at the first character that is no hex digit, so "4g" would pass as 4 if
        // the end were not checked as well.
        if (ec != std::errc() || end != text.data() + i + 2)
            return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

std::string Number(float value) {
    return eng::ShortestNumberText(value);
}

std::string Digest(std::uint64_t value) {
    // Sixteen digits and the closing zero. Leading zeros are kept, so each digest has the same
    // width.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

// Hex output starts with "x", so "none" cannot be mistaken for data. An empty but present value is
// written as "x" and stays distinct from an absent one.
std::string Optional(const std::optional<std::string>& bytes) {
    return bytes ? Hex(*bytes) : "none";
}

const char* PointerName(RecordedInput::PointerAction action) {
    switch (action) {
        case RecordedInput::PointerAction::Down:
            return "down";
        case RecordedInput::PointerAction::Up:
            return "up";
        case RecordedInput::PointerAction::Move:
            return "move";
        case RecordedInput::PointerAction::Cancel:
            return "cancel";
    }
    // Reached only by a value outside the enum, since each named action returns above.
    return "down";
}

// Joins the indices with dots, so {0, 2, 1} becomes "0.2.1" and stays a single word on the line.
std::string IndexPath(const std::vector<int>& indices) {
    std::string out;
    for (const int index : indices) {
        if (!out.empty())
            out += '.';
        out += std::to_string(index);
    }
    return out;
}

// Word positions matter here, because ParseInput picks values by index: word 0 is "input", 1 the
// frame, 2 the kind, and the kind's own values start at 3. A pointer line such as "input 12
// pointer down 0 3.5 4" therefore has seven words, the count ParseInput asks for.
std::string InputLine(const RecordedInput& in) {
    using K = RecordedInput::Kind;
    std::string line = "input " + std::to_string(in.frame) + " ";
    switch (in.kind) {
        case K::Pointer:
            return line + "pointer " + PointerName(in.pointer) + " " +
                   std::to_string(in.pointerId) + " " + Number(in.x) + " " + Number(in.y);
        case K::Wheel:
            return line + "wheel " + Number(in.x) + " " + Number(in.y) + " " + Number(in.dx) + " " +
                   Number(in.dy);
        case K::Secondary:
            return line + "secondary " + std::to_string(in.pointerId) + " " + Number(in.x) + " " +
                   Number(in.y);
        case K::Key:
            return line + "key " + (in.down ? "down " : "up ") + Hex(in.text);
        case K::Text:
            return line + "text " + Hex(in.text);
        case K::Tap:
            return line + "tap " + Number(in.x) + " " + Number(in.y);
        case K::Press:
            return line + "press " + Number(in.dx) + " " + IndexPath(in.nodeIndices) + " " +
                   Hex(in.text);
        case K::Console:
            return line + "console " + Hex(in.text);
        case K::KeyTap:
            return line + "key-tap " + Hex(in.text);
    }
    return line;
}

// Splits at whitespace, and a run of blanks counts as one gap. Texts that hold blanks have to go
// through Hex first, or they would fall apart into several words here.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

template <typename T>
bool Parse(const std::string& text, T& value, int base = 10) {
    const char* end = text.data() + text.size();
    // Floating-point values are read as a double and then narrowed to the target type; the base
    // applies to integers only.
    if constexpr (std::is_floating_point_v<T>) {
        double parsed = 0;
        if (!eng::ParseDecimal(text, parsed))
            return false;
        value = static_cast<T>(parsed);
        return true;
    } else {
        const std::from_chars_result r = std::from_chars(text.data(), end, value, base);
        // The whole word has to be used up, so "12x" is refused rather than read as 12. A number
        // too large for the type fails through the error code.
        return r.ec == std::errc() && r.ptr == end && !text.empty();
    }
}

bool ParseIndices(const std::string& text, std::vector<int>& out) {
    std::size_t start = 0;
    // The comparison includes the end on purpose: after "1." the start equals the size, and one
    // more round meets an empty piece, which Parse refuses. For "0.2" the start goes 0, 2, 4 and
    // the loop ends after two indices. An empty text fails in the first round.
    while (start <= text.size()) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        int index = 0;
        if (!Parse(text.substr(start, dot - start), index) || index < 0)
            return false;
        out.push_back(index);
        start = dot + 1;
    }
    return !out.empty();
}

// Reads the words of one "input" line after its frame; false when they do not fit the kind.
bool ParseInput(const std::vector<std::string>& w, RecordedInput& in) {
    using K = RecordedInput::Kind;
    // The caller has already made sure there are at least three words. Each branch below checks
    // the exact word count before it touches a later one.
    const std::string& kind = w[2];
    const std::size_t n = w.size();
    if (kind == "pointer" && n == 7) {
        in.kind = K::Pointer;
        static const std::pair<const char*, RecordedInput::PointerAction> kActions[] = {
            {"down", RecordedInput::PointerAction::Down},
            {"up", RecordedInput::PointerAction::Up},
            {"move", RecordedInput::PointerAction::Move},
            {"cancel", RecordedInput::PointerAction::Cancel}};
        bool known = false;
        for (const auto& [name, action] : kActions) {
            if (w[3] == name) {
                in.pointer = action;
                known = true;
            }
        }
        // On a false return the input may be partly filled; ParseRecording then gives up on the
        // whole recording, so the leftovers are not used.
        return known && Parse(w[4], in.pointerId) && Parse(w[5], in.x) && Parse(w[6], in.y);
    }
    if (kind == "wheel" && n == 7) {
        in.kind = K::Wheel;
        return Parse(w[3], in.x) && Parse(w[4], in.y) && Parse(w[5], in.dx) && Parse(w[6], in.dy);
    }
    if (kind == "secondary" && n == 6) {
        in.kind = K::Secondary;
        return Parse(w[3], in.pointerId) && Parse(w[4], in.x) && Parse(w[5], in.y);
    }
    if (kind == "key" && n == 5 && (w[3] == "down" || w[3] == "up")) {
        in.kind = K::Key;
        in.down = w[3] == "down";
        const auto name = Unhex(w[4]);
        in.text = name.value_or("");
        // A key needs a name, so a bare "x" is refused here, while the text kinds below accept it
        // as an empty text.
        return name && !name->empty();
    }
    if ((kind == "text" || kind == "console" || kind == "key-tap") && n == 4) {
        in.kind = kind == "text" ? K::Text : kind == "console" ? K::Console : K::KeyTap;
        const auto text = Unhex(w[3]);
        in.text = text.value_or("");
        return text.has_value();
    }
    if (kind == "tap" && n == 5) {
        in.kind = K::Tap;
        return Parse(w[3], in.x) && Parse(w[4], in.y);
    }
    if (kind == "press" && n == 6) {
        in.kind = K::Press;
        const auto name = Unhex(w[5]);
        in.text = name.value_or("");
        // The press line keeps a number in dx, then the index path, then the name, in the order
        // InputLine writes them.
        return Parse(w[3], in.dx) && ParseIndices(w[4], in.nodeIndices) && name;
    }
    return false;
}

}  // namespace

// Mixes in one byte at a time, the xor before the multiplication, with the product wrapping at 64
// bits. Passing an earlier result as the start carries that hash on, as if both pieces had been
// hashed in one go.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t start) {
    std::uint64_t hash = start;
    for (const char c : bytes) {
        // Without the cast a negative char would be widened with set high bits and give a
        // different hash on platforms where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string WriteRecording(const Recording& r) {
    std::string out;
    const auto line = [&out](const std::string& text) { out += text + "\n"; };
    line(std::string(kMagic) + " " + std::to_string(Recording::kFormat));
    line("version " + Hex(r.gameVersion));
    line("seed " + std::to_string(r.seed));
    line("frame-seconds " + Number(r.frameSeconds));
    line("screen " + std::to_string(r.screenWidth) + " " + std::to_string(r.screenHeight));
    // Left out altogether when no language is set; the reader does not ask for this line.
    if (r.language)
        line("lang " + std::to_string(*r.language));
    line("settings " + Optional(r.startSettings));
    line("save " + Optional(r.startSave));
    // Inputs and digests in frame order; within a frame the inputs come first.
    std::size_t d = 0;
    for (const RecordedInput& in : r.inputs) {
        // Both lists must already be in rising frame order. With inputs at frames 5 and 7 and
        // digests at 5 and 10, the lines come out as input 5, digest 5, input 7, and the loop
        // after this one adds digest 10. The reader refuses a frame that goes backwards.
        for (; d < r.digests.size() && r.digests[d].frame < in.frame; ++d)
            line("digest " + std::to_string(r.digests[d].frame) + " " +
                 Digest(r.digests[d].digest));
        line(InputLine(in));
    }
    for (; d < r.digests.size(); ++d)
        line("digest " + std::to_string(r.digests[d].frame) + " " + Digest(r.digests[d].digest));
    line("end " + std::to_string(r.endFrame) + (r.endedByQuit ? " quit " : " limit ") +
         Digest(r.endDigest));
    line("end-save " + Optional(r.endSave));
    // The hash is taken before this line is appended, so it covers everything up to and including
    // the line break before it.
    line("checksum " + Digest(Fnv1a(out)));
    return out;
}

ParsedRecording ParseRecording(const std::string& text, const std::string& source) {
    ParsedRecording result;
    Recording r;
    int number = 0;
    std::size_t start = 0;
    bool ended = false;
    bool checked = false;
    long lastFrame = 0;
    // Uses the line number at the moment of the call, so the counter has to be raised before a
    // line is checked. The result returned this way holds an error and no recording.
    const auto fail = [&](const std::string& what) {
        result.error = source + ":" + std::to_string(number) + ": " + what;
        return result;
    };
    std::vector<std::string> seen;
    while (start < text.size()) {
        const std::size_t stop = text.find('\n', start);
        // Each written line ends with a line break, so a last line without one means that the text
        // stops in the middle.
        if (stop == std::string::npos) {
            ++number;
            return fail("the recording is cut short (its last line has no end)");
        }
        const std::string lineText = text.substr(start, stop - start);
        ++number;
        const std::vector<std::string> w = Words(lineText);
        if (number == 1) {
            if (w.size() != 2 || w[0] != kMagic)
                return fail("not a session recording (it does not start with \"" +
                            std::string(kMagic) + "\")");
            // Checked before the rest is read, so a recording in another format is reported as
            // such and not as a damaged line.
            if (w[1] != std::to_string(Recording::kFormat))
                return fail("a recording of format " + w[1] + "; this game reads format " +
                            std::to_string(Recording::kFormat));
            start = stop + 1;
            continue;
        }
        // Comes before the test for an empty line, so even a blank line after the checksum is
        // refused.
        if (checked)
            return fail("text after the checksum line");
        if (w.empty())
            return fail("an empty line");
        const std::string& key = w[0];
        if (key == "checksum") {
            std::uint64_t expected = 0;
            if (w.size() != 2 || !Parse(w[1], expected, 16))
                return fail("the checksum line is damaged");
            // The start is still that of the checksum line, so the hashed part is the same stretch
            // of text that WriteRecording hashed.
            if (Fnv1a(std::string_view(text).substr(0, start)) != expected)
                return fail(
                    "the recording was changed or damaged after it was written (its "
                    "checksum does not match)");
            checked = true;
            start = stop + 1;
            continue;
        }
        const bool header = key == "version" || key == "seed" || key == "frame-seconds" ||
                            key == "screen" || key == "lang" || key == "settings" || key == "save";
        // Header lines may come in any order, but each only once and before the first input or
        // digest.
        if (header) {
            for (const std::string& s : seen)
                if (s == key)
                    return fail("a second \"" + key + "\" line");
            seen.push_back(key);
            if (!r.inputs.empty() || !r.digests.empty())
                return fail("\"" + key + "\" after the first input");
        }
        // The checksum line was dealt with above, so past the end line only "end-save" is left to
        // allow.
        if (ended && key != "end-save")
            return fail("\"" + key + "\" after the end line");
        bool fits = true;
        if (key == "version") {
            const auto v = w.size() == 2 ? Unhex(w[1]) : std::nullopt;
            fits = v.has_value();
            r.gameVersion = v.value_or("");
        } else if (key == "seed") {
            fits = w.size() == 2 && Parse(w[1], r.seed);
        } else if (key == "frame-seconds") {
            fits = w.size() == 2 && Parse(w[1], r.frameSeconds) && r.frameSeconds > 0.0f &&
                   r.frameSeconds <= 1.0f;
        } else if (key == "screen") {
            fits = w.size() == 3 && Parse(w[1], r.screenWidth) && Parse(w[2], r.screenHeight) &&
                   r.screenWidth > 0 && r.screenHeight > 0 && r.screenWidth <= 16384 &&
                   r.screenHeight <= 16384;
        } else if (key == "lang") {
            int language = 0;
            fits = w.size() == 2 && Parse(w[1], language);
            r.language = language;
        } else if (key == "settings" || key == "save" || key == "end-save") {
            std::optional<std::string> bytes;
            // The word "none" leaves the value unset and still fits. A wrong number of words falls
            // to the other branch and is reported below as damage.
            if (w.size() == 2 && w[1] != "none") {
                bytes = Unhex(w[1]);
                fits = bytes.has_value();
            } else {
                fits = w.size() == 2;
            }
            (key == "settings" ? r.startSettings : key == "save" ? r.startSave : r.endSave) = bytes;
            if (key == "end-save" && !ended)
                return fail("\"end-save\" before the end line");
        } else if (key == "input" || key == "digest" || key == "end") {
            long frame = 0;
            if (w.size() < 3 || !Parse(w[1], frame) || frame < 0)
                return fail("\"" + key + "\" needs a frame number");
            // Inputs, digests and the end line share one last frame, so their order is checked
            // across all three. Equal frames are fine, as a digest follows the inputs of its own
            // frame.
            if (frame < lastFrame)
                return fail("frame " + std::to_string(frame) + " comes after frame " +
                            std::to_string(lastFrame));
            lastFrame = frame;
            if (key == "input") {
                RecordedInput in;
                in.frame = frame;
                fits = ParseInput(w, in);
                r.inputs.push_back(in);
            } else if (key == "digest") {
                RecordedDigest digest{frame, 0};
                fits = w.size() == 3 && Parse(w[2], digest.digest, 16);
                r.digests.push_back(digest);
            } else {
                r.endFrame = frame;
                fits = w.size() == 4 && (w[2] == "quit" || w[2] == "limit") &&
                       Parse(w[3], r.endDigest, 16);
                // Reading the third word is possible even on a line that does not fit, because
                // fewer than three words were refused above.
                r.endedByQuit = w[2] == "quit";
                ended = true;
            }
        } else {
            return fail("unknown line \"" + key + "\"");
        }
        if (!fits)
            return fail("a damaged \"" + key + "\" line");
        start = stop + 1;
    }
    // The checks from here on concern the recording as a whole, so they report the line after the
    // last. It is 1 only when there was no line at all.
    ++number;
    if (number == 1)
        return fail("the recording is empty");
    // Being seen is enough here, because a damaged line would have ended the reading earlier. The
    // language is optional and so is not in the list.
    for (const char* needed : {"version", "seed", "frame-seconds", "screen", "settings", "save"})
        if (std::find(seen.begin(), seen.end(), needed) == seen.end())
            return fail(std::string("there is no \"") + needed + "\" line");
    if (!ended)
        return fail("the recording has no end line (cut short?)");
    if (!checked)
        return fail("the recording has no checksum line (cut short?)");
    // Handed over only once the end and a matching checksum were found, so a caller gets either a
    // complete recording or an error.
    result.recording = std::move(r);
    return result;
}

}  // namespace game
