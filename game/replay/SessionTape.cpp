/*
 * Turns live input into a Recording and plays one back against a running world. SessionRecorder
 * appends each input with its frame in the order of the calls, and FrameDone adds a digest at
 * intervals. SessionReplayer walks the same list with one cursor: for each frame DeliverBeforeStep
 * comes first, then the world's step, then ActAfterStep, which moves the cursor on, then
 * CheckFrame. Finish compares the end state, and the first mismatch found anywhere is the one
 * kept.
 */
#include "game/replay/SessionTape.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/media/FrontEnd.h"
#include "engine/media/PlatformEvents.h"
#include "game/replay/StateDigest.h"
#include "game/script/ScriptRunner.h"

namespace game {
namespace {

using Kind = RecordedInput::Kind;

// TypeOf is the inverse; the two must stay in step, or a replayed pointer event would differ from
// the recorded one. A value outside the four cases comes back as Down.
RecordedInput::PointerAction ActionOf(eng::PointerEvent::Type type) {
    switch (type) {
        case eng::PointerEvent::Type::Down:
            return RecordedInput::PointerAction::Down;
        case eng::PointerEvent::Type::Up:
            return RecordedInput::PointerAction::Up;
        case eng::PointerEvent::Type::Move:
            return RecordedInput::PointerAction::Move;
        case eng::PointerEvent::Type::Cancel:
            return RecordedInput::PointerAction::Cancel;
    }
    return RecordedInput::PointerAction::Down;
}

eng::PointerEvent::Type TypeOf(RecordedInput::PointerAction action) {
    switch (action) {
        case RecordedInput::PointerAction::Down:
            return eng::PointerEvent::Type::Down;
        case RecordedInput::PointerAction::Up:
            return eng::PointerEvent::Type::Up;
        case RecordedInput::PointerAction::Move:
            return eng::PointerEvent::Type::Move;
        case RecordedInput::PointerAction::Cancel:
            return eng::PointerEvent::Type::Cancel;
    }
    return eng::PointerEvent::Type::Down;
}

// Splits the kinds between the two replay passes: those named here go through the front-end hooks,
// the rest through the script host. A new kind that belongs before the step has to be added here
// and to the switch in DeliverBeforeStep.
bool BeforeStep(Kind kind) {
    return kind == Kind::Pointer || kind == Kind::Wheel || kind == Kind::Secondary ||
           kind == Kind::Key || kind == Kind::Text;
}

std::string HexDigest(std::uint64_t value) {
    // Sixteen hex digits and the closing zero. The value is padded, so 255 reads 00000000000000ff
    // and digests line up in messages.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

// Where two byte strings first differ, for the message.
std::string SaveDifference(const std::optional<std::string>& recorded,
                           const std::optional<std::string>& replayed) {
    // Called only when the two differ, so when one is missing the other is there.
    if (!recorded || !replayed)
        return recorded ? "the replay left no save file" : "the replay left a save file";
    // The four-iterator form stops at the end of the shorter string. "abc" against "abd" differs
    // from byte 2, and "abc" against "abcd" from byte 3, the length of the shorter.
    const auto [a, b] =
        std::mismatch(recorded->begin(), recorded->end(), replayed->begin(), replayed->end());
    return "the save file differs from byte " + std::to_string(a - recorded->begin()) + " (" +
           std::to_string(recorded->size()) + " bytes recorded, " +
           std::to_string(replayed->size()) + " replayed)";
}

}  // namespace

// Climbs from the node to its root and then reverses, so the root's index comes first. The third
// child of the second root gives 1, 2.
std::vector<int> IndexPathOf(const eng::Node& node) {
    std::vector<int> indices;
    for (const eng::Node* at = &node; at; at = at->Parent())
        indices.push_back(at->SiblingIndex());
    std::reverse(indices.begin(), indices.end());
    return indices;
}

// Undoes IndexPathOf: the first index picks among the world's roots, each later one a child of the
// node reached so far. An empty path or a root index out of range gives null.
eng::Node* NodeAtIndexPath(const eng::World& world, const std::vector<int>& indices) {
    const std::vector<eng::Node*> roots = world.Roots();
    if (indices.empty() || indices[0] < 0 || indices[0] >= static_cast<int>(roots.size()))
        return nullptr;
    eng::Node* node = roots[static_cast<std::size_t>(indices[0])];
    // A null child ends the walk at once and is what the caller gets.
    for (std::size_t i = 1; node && i < indices.size(); ++i)
        node = node->Child(indices[i]);
    return node;
}

// A secondary click carries the same fields as a pointer event; only the kind tells the replayer
// which hook to call.
void SessionRecorder::Pointer(long frame, const eng::PointerEvent& event, bool secondary) {
    RecordedInput in;
    in.frame = frame;
    in.kind = secondary ? Kind::Secondary : Kind::Pointer;
    in.pointer = ActionOf(event.type);
    in.pointerId = event.pointerId;
    in.x = event.x;
    in.y = event.y;
    recording_.inputs.push_back(in);
}

void SessionRecorder::Wheel(long frame, const eng::WheelEvent& event) {
    RecordedInput in;
    in.frame = frame;
    in.kind = Kind::Wheel;
    in.x = event.x;
    in.y = event.y;
    in.dx = event.dx;
    in.dy = event.dy;
    recording_.inputs.push_back(in);
}

void SessionRecorder::Key(long frame, const eng::KeyEvent& event) {
    RecordedInput in;
    in.frame = frame;
    in.kind = Kind::Key;
    in.down = event.down;
    in.text = event.key;
    recording_.inputs.push_back(in);
}

void SessionRecorder::Text(long frame, const eng::TextInputEvent& event) {
    RecordedInput in;
    in.frame = frame;
    in.kind = Kind::Text;
    in.text = event.utf8;
    recording_.inputs.push_back(in);
}

// The position is in design coordinates, unlike the screen pixels of Pointer, though both are kept
// in x and y. The replayer hands it to the host's Tap as it is.
void SessionRecorder::Tap(long frame, float designX, float designY) {
    RecordedInput in;
    in.frame = frame;
    in.kind = Kind::Tap;
    in.x = designX;
    in.y = designY;
    recording_.inputs.push_back(in);
}

void SessionRecorder::Press(long frame, const eng::Node& node, double seconds) {
    RecordedInput in;
    in.frame = frame;
    in.kind = Kind::Press;
    // The hold time shares the field used for wheel notches, narrowed to float; ActAfterStep reads
    // it back from there.
    in.dx = static_cast<float>(seconds);
    // Both paths are kept because they do different work: the indices find the node even among
    // siblings of the same name, and the names let the replay check that it found the right one.
    in.nodeIndices = IndexPathOf(node);
    in.text = node.Path();
    recording_.inputs.push_back(in);
}

void SessionRecorder::Console(long frame, const std::string& line) {
    RecordedInput in;
    in.frame = frame;
    in.kind = Kind::Console;
    in.text = line;
    recording_.inputs.push_back(in);
}

void SessionRecorder::KeyTap(long frame, const std::string& name) {
    RecordedInput in;
    in.frame = frame;
    in.kind = Kind::KeyTap;
    in.text = name;
    recording_.inputs.push_back(in);
}

// Has to follow everything done in the frame, since the digest describes the world as it is at the
// call. With an interval of 10, frames 10 and 20 get one and frame 15 does not.
void SessionRecorder::FrameDone(long frame, const eng::World& world) {
    if (frame % Recording::kDigestInterval == 0)
        recording_.digests.push_back({frame, StateDigest(world)});
}

// The end digest is taken whatever the frame number, so a session ending between two intervals
// still has its last state checked. The caller gets a copy.
Recording SessionRecorder::Finish(long frame, bool endedByQuit, const eng::World& world,
                                  std::optional<std::string> endSave) {
    recording_.endFrame = frame;
    recording_.endedByQuit = endedByQuit;
    recording_.endDigest = StateDigest(world);
    recording_.endSave = std::move(endSave);
    return recording_;
}

// The source is filled first, as it is declared first, and then copied. The copy keeps the inputs
// and start files but drops the digests, which CheckFrame takes anew from this run.
SessionReplayer::SessionReplayer(Recording recording)
    : source_(std::move(recording)), replayed_(source_) {
    replayed_.digests.clear();
}

void SessionReplayer::DeliverBeforeStep(long frame, const eng::FrontEndHooks& hooks) {
    // Walks with its own index and leaves nextInput_ alone, because the taps and presses of this
    // frame are still to be played by ActAfterStep. The loop stops at the first later frame, so
    // the inputs must be in frame order.
    for (std::size_t i = nextInput_; i < source_.inputs.size() && source_.inputs[i].frame <= frame;
         ++i) {
        const RecordedInput& in = source_.inputs[i];
        // Inputs of frames already past are skipped rather than delivered late.
        if (in.frame != frame || !BeforeStep(in.kind))
            continue;
        switch (in.kind) {
            case Kind::Pointer:
            case Kind::Secondary: {
                const eng::PointerEvent event{TypeOf(in.pointer), in.pointerId, in.x, in.y};
                // Pointer and secondary events differ only in the hook they go to. An unset hook
                // drops the event, here and in the cases below.
                const auto& hook =
                    in.kind == Kind::Pointer ? hooks.onPointer : hooks.onSecondaryClick;
                if (hook)
                    hook(event);
                break;
            }
            case Kind::Wheel:
                if (hooks.onWheel)
                    hooks.onWheel(eng::WheelEvent{in.x, in.y, in.dx, in.dy});
                break;
            case Kind::Key:
                if (hooks.onKey)
                    hooks.onKey(eng::KeyEvent{in.text, in.down});
                break;
            case Kind::Text:
                if (hooks.onText)
                    hooks.onText(eng::TextInputEvent{in.text});
                break;
            default:
                break;
        }
    }
}

void SessionReplayer::ActAfterStep(long frame, eng::World& world, ScriptHost& host) {
    // Moves the shared cursor past every input up to this frame, so calling this before
    // DeliverBeforeStep would lose the frame's front-end events.
    for (; nextInput_ < source_.inputs.size() && source_.inputs[nextInput_].frame <= frame;
         ++nextInput_) {
        const RecordedInput& in = source_.inputs[nextInput_];
        // Already delivered through the hooks; here it is only stepped over.
        if (BeforeStep(in.kind))
            continue;
        if (in.kind == Kind::Tap) {
            host.Tap(in.x, in.y);
        } else if (in.kind == Kind::Console) {
            host.Console(in.text);
        } else if (in.kind == Kind::KeyTap) {
            host.Key(in.text);
        } else if (in.kind == Kind::Press) {
            eng::Node* node = NodeAtIndexPath(world, in.nodeIndices);
            // The indices may lead to another node once the tree has changed, so the name path has
            // to agree as well. On a mismatch the press is noted as a difference and left out, and
            // the inputs after it still play.
            if (!node || node->Path() != in.text) {
                Differs(frame, "the recorded press on \"" + in.text + "\" finds " +
                                   (node ? "\"" + node->Path() + "\"" : "no node"));
                continue;
            }
            host.Press(node, in.dx);
        }
    }
}

void SessionReplayer::CheckFrame(long frame, const eng::World& world) {
    // The replay's own digests follow the current interval, whether or not the recording has one
    // for this frame.
    if (frame % Recording::kDigestInterval == 0)
        replayed_.digests.push_back({frame, StateDigest(world)});
    for (; nextDigest_ < source_.digests.size() && source_.digests[nextDigest_].frame <= frame;
         ++nextDigest_) {
        const RecordedDigest& recorded = source_.digests[nextDigest_];
        // A recorded digest whose frame was never checked is passed over, since the world has
        // moved on from it.
        if (recorded.frame != frame)
            continue;
        const std::uint64_t now = StateDigest(world);
        // The full description goes into the message because a hash alone cannot tell what
        // changed.
        if (now != recorded.digest)
            Differs(frame, "the state digest is " + HexDigest(now) + ", the recording's " +
                               HexDigest(recorded.digest) + "; now:\n" + DescribeState(world));
    }
}

void SessionReplayer::Finish(long frame, bool endedByQuit, const eng::World& world,
                             std::optional<std::string> endSave, Recording& replayed) {
    if (frame != source_.endFrame || endedByQuit != source_.endedByQuit)
        Differs(frame, std::string("the replay ended ") + (endedByQuit ? "by a quit" : "") +
                           " at frame " + std::to_string(frame) + ", the recording " +
                           (source_.endedByQuit ? "by a quit" : "") + " at frame " +
                           std::to_string(source_.endFrame));
    const std::uint64_t end = StateDigest(world);
    if (end != source_.endDigest)
        Differs(frame, "the end state digest is " + HexDigest(end) + ", the recording's " +
                           HexDigest(source_.endDigest) + "; now:\n" + DescribeState(world));
    if (endSave != source_.endSave)
        Differs(frame, SaveDifference(source_.endSave, endSave));
    // The results of this run go in even when they differ from the source, which is what lets the
    // outcome replace an older recording.
    replayed_.endFrame = frame;
    replayed_.endedByQuit = endedByQuit;
    replayed_.endDigest = end;
    replayed_.endSave = std::move(endSave);
    replayed = replayed_;
}

void SessionReplayer::Differs(long frame, const std::string& what) {
    // Later differences mostly follow from the first, so only that one is kept. Callers may report
    // as many as they like.
    if (difference_.empty())
        difference_ = "frame " + std::to_string(frame) + ": " + what;
}

}  // namespace game
