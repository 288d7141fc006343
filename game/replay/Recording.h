#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One input of a recorded session. Front-end events (pointer, wheel, secondary click, key,
// text) are delivered before the frame's step; taps, presses and console lines are made after
// the step, where a script or a tool makes them (a key tap: down and up at once).
struct RecordedInput {
    enum class Kind { Pointer, Wheel, Secondary, Key, Text, Tap, Press, Console, KeyTap };
    enum class PointerAction { Down, Up, Move, Cancel };
    long frame = 0;
    Kind kind = Kind::Key;
    PointerAction pointer = PointerAction::Down;
    int pointerId = 0;
    float x = 0.0f;
    float y = 0.0f;
    // Wheel notches, or the seconds a press is held.
    float dx = 0.0f;
    float dy = 0.0f;
    bool down = true;
    // The key name, the typed text or the console line; for a press the node's name path.
    std::string text;
    // For a press: the child index at each level from the world's roots down.
    std::vector<int> nodeIndices;

    bool operator==(const RecordedInput&) const = default;
};

struct RecordedDigest {
    long frame = 0;
    std::uint64_t digest = 0;
    bool operator==(const RecordedDigest&) const = default;
};

// Everything that reproduces a session: where it started, every input with its frame, and
// state digests along the way and at the end.
struct Recording {
    static constexpr int kFormat = 1;
    // A digest is kept every this many frames.
    static constexpr long kDigestInterval = 10;

    std::string gameVersion;
    std::uint32_t seed = 0;
    float frameSeconds = 1.0f / 30.0f;
    int screenWidth = 0;
    int screenHeight = 0;
    // The --lang of the session, when one was given.
    std::optional<int> language;
    // The data folder's settings and save file as the session found them.
    std::optional<std::string> startSettings;
    std::optional<std::string> startSave;
    std::vector<RecordedInput> inputs;
    std::vector<RecordedDigest> digests;
    long endFrame = 0;
    // The session ended by a quit (rather than at a frame limit).
    bool endedByQuit = false;
    std::uint64_t endDigest = 0;
    std::optional<std::string> endSave;

    bool operator==(const Recording&) const = default;
};

std::string WriteRecording(const Recording& recording);

struct ParsedRecording {
    std::optional<Recording> recording;
    // What is wrong, with the line, when there is no recording.
    std::string error;
};
// Reads a recording; `source` names it in errors. A file that is not a recording, of another
// format, cut short or changed after it was written is refused.
ParsedRecording ParseRecording(const std::string& text, const std::string& source);

// FNV-1a, 64 bits.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t start = 14695981039346656037ull);

}  // namespace game
