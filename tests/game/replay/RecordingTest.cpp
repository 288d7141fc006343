/*
 * Writes a recording to text, parses it back and checks that nothing was lost, then damages the
 * text in many ways and checks that each result is refused with a fitting reason. Both tests start
 * from the same filled-in sample. Parsing gives either a recording or an error text, so a missing
 * recording is the sign of a refusal. The text ends in a checksum over what precedes it, so an
 * edit meant to reach a later check needs a new checksum first.
 */
#include <gtest/gtest.h>

#include "game/replay/Recording.h"

namespace game {
namespace {

RecordedInput Input(long frame, RecordedInput::Kind kind) {
    RecordedInput in;
    in.frame = frame;
    in.kind = kind;
    return in;
}

// Input frames never go down (1, 3, 3, 4, 10, 12, 12, 13, 14), since the parser refuses a frame
// lower than the one before; equal frames are fine. The damage cases search for text made from
// these values, such as the seed, so changing them here breaks those edits.
Recording Sample() {
    Recording r;
    r.gameVersion = "Ten Cards Deep 0.1.0";
    r.seed = 4242;
    r.frameSeconds = 0.04f;
    r.screenWidth = 720;
    r.screenHeight = 1280;
    r.language = 3;
    r.startSettings = "s Language 3\n";
    // The length must be given: the first byte is zero, so without it the string would come out
    // empty. The newline and the 0xff byte check that raw bytes survive a line-based format.
    r.startSave = std::string("\0\1\2 \n\xff", 6);
    using K = RecordedInput::Kind;
    RecordedInput pointer = Input(1, K::Pointer);
    pointer.pointer = RecordedInput::PointerAction::Up;
    pointer.pointerId = 2;
    pointer.x = 10.5f;
    // 0.1 has no exact binary form, so the comparison holds only if enough digits are written.
    pointer.y = 0.1f;
    RecordedInput wheel = Input(3, K::Wheel);
    wheel.dy = -1.0f;
    RecordedInput key = Input(3, K::Key);
    key.text = "Keypad 8";
    key.down = false;
    RecordedInput text = Input(4, K::Text);
    text.text = "gold 5\n";
    RecordedInput press = Input(10, K::Press);
    press.dx = 1.25f;
    press.nodeIndices = {0, 3, 1};
    press.text = "UIRoot_uipkg/Camera/UIParent";
    RecordedInput console = Input(12, K::Console);
    console.text = "battle 301";
    RecordedInput tap = Input(12, K::Tap);
    tap.x = 69.0f;
    tap.y = 140.0f;
    RecordedInput keyTap = Input(13, K::KeyTap);
    keyTap.text = "Return";
    RecordedInput secondary = Input(14, K::Secondary);
    secondary.x = 1.0f;
    secondary.y = 2.0f;
    r.inputs = {pointer, wheel, key, text, press, console, tap, keyTap, secondary};
    r.digests = {{10, 0x0123456789abcdefull}, {20, 42}};
    r.endFrame = 25;
    r.endedByQuit = true;
    r.endDigest = 7;
    r.endSave = std::string("end");
    return r;
}

TEST(Recording, EveryKindOfInputSurvivesWritingAndReading) {
    const Recording sample = Sample();
    const ParsedRecording parsed = ParseRecording(WriteRecording(sample), "s.rec");
    ASSERT_TRUE(parsed.recording) << parsed.error;
    EXPECT_EQ(*parsed.recording, sample);

    Recording bare = Sample();
    bare.language.reset();
    bare.startSave.reset();
    bare.endSave.reset();
    bare.inputs.clear();
    const ParsedRecording again = ParseRecording(WriteRecording(bare), "s.rec");
    ASSERT_TRUE(again.recording) << again.error;
    EXPECT_EQ(*again.recording, bare);
}

// Rewrites the checksum so that only the edited line is at fault.
std::string Resealed(std::string text) {
    // The last match counts, and the hash covers everything before it, including the preceding
    // newline.
    const std::size_t at = text.rfind("checksum ");
    text.resize(at);
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Fnv1a(text)));
    return text + "checksum " + digest + "\n";
}

// Changes the first match only. If there is none, the check names the missing text before replace
// throws std::out_of_range.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(Recording, DamagedAndForeignFilesAreRefusedWithTheReason) {
    const std::string good = WriteRecording(Sample());
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // The console input follows one at frame 10, so moving it from 12 to 2 puts the frames out of
    // order.
    const Case cases[] = {
        {"empty", "", "s.rec:1: the recording is empty"},
        {"a picture", "\x89PNG\r\n\x1a\n", "s.rec:1: not a session recording"},
        {"another format", Replace(good, "tencards-recording 1", "tencards-recording 9"),
         "s.rec:1: a recording of format 9; this game reads format 1"},
        {"a changed byte", Replace(good, "seed 4242", "seed 4243"), "checksum does not match"},
        {"cut mid-line", good.substr(0, good.size() - 5), "cut short"},
        {"cut after a line", good.substr(0, good.find("end ")), "no end line"},
        {"no checksum", good.substr(0, good.find("checksum")), "no checksum line"},
        {"frames out of order", Resealed(Replace(good, "input 12 console", "input 2 console")),
         "frame 2 comes after frame 10"},
        {"an unknown input", Resealed(Replace(good, "input 12 tap", "input 12 swipe")),
         "a damaged \"input\" line"},
        {"bad hex", Resealed(Replace(good, "save x", "save y")), "a damaged \"save\" line"},
        {"no seed", Resealed(Replace(good, "seed 4242\n", "")), "there is no \"seed\" line"},
        {"a step of 0", Resealed(Replace(good, "frame-seconds 0.04", "frame-seconds 0")),
         "a damaged \"frame-seconds\" line"},
        {"an unknown line", Resealed(Replace(good, "seed 4242", "seeds 4242")),
         "unknown line \"seeds\""},
    };
    for (const Case& c : cases) {
        const ParsedRecording parsed = ParseRecording(c.text, "s.rec");
        EXPECT_FALSE(parsed.recording) << c.what;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.what << ": " << parsed.error;
    }
}

}  // namespace
}  // namespace game
