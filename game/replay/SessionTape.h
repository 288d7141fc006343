#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/replay/Recording.h"

namespace eng {
class Node;
class World;
struct FrontEndHooks;
struct PointerEvent;
struct WheelEvent;
struct KeyEvent;
struct TextInputEvent;
}  // namespace eng

namespace game {

class ScriptHost;

// Where a node is: its child index at each level from the world's roots down, and its names.
std::vector<int> IndexPathOf(const eng::Node& node);
eng::Node* NodeAtIndexPath(const eng::World& world, const std::vector<int>& indices);

// Collects a session's inputs and its state digests; frames count the steps made so far.
class SessionRecorder {
  public:
    explicit SessionRecorder(Recording start) : recording_(std::move(start)) {}

    // Front-end events, delivered before the step of `frame`.
    void Pointer(long frame, const eng::PointerEvent& event, bool secondary);
    void Wheel(long frame, const eng::WheelEvent& event);
    void Key(long frame, const eng::KeyEvent& event);
    void Text(long frame, const eng::TextInputEvent& event);
    // Made after the step of `frame`.
    void Tap(long frame, float designX, float designY);
    void Press(long frame, const eng::Node& node, double seconds);
    void Console(long frame, const std::string& line);
    void KeyTap(long frame, const std::string& name);

    // The size of the screen in pixels, which pointer positions are in.
    void SetScreen(int width, int height) {
        recording_.screenWidth = width;
        recording_.screenHeight = height;
    }
    // After the step of `frame` and everything made in it.
    void FrameDone(long frame, const eng::World& world);
    Recording Finish(long frame, bool endedByQuit, const eng::World& world,
                     std::optional<std::string> endSave);

  private:
    Recording recording_;
};

// Plays a recording's inputs back at their frames and compares the state as it goes; the
// first frame that differs is named.
class SessionReplayer {
  public:
    explicit SessionReplayer(Recording recording);

    const Recording& Source() const { return source_; }
    // The front-end inputs of `frame`, through the hooks as the front end would call them.
    void DeliverBeforeStep(long frame, const eng::FrontEndHooks& hooks);
    // The taps, presses and console lines of `frame`.
    void ActAfterStep(long frame, eng::World& world, ScriptHost& host);
    // Compares the digest of `frame`, when the recording has one.
    void CheckFrame(long frame, const eng::World& world);
    // At the end of the replay: compares the end state and save; the replayed recording (for
    // rewriting a golden one) comes back in `replayed`.
    void Finish(long frame, bool endedByQuit, const eng::World& world,
                std::optional<std::string> endSave, Recording& replayed);

    // Empty while the replay matches.
    const std::string& FirstDifference() const { return difference_; }

  private:
    void Differs(long frame, const std::string& what);

    Recording source_;
    Recording replayed_;
    std::size_t nextInput_ = 0;
    std::size_t nextDigest_ = 0;
    std::string difference_;
};

}  // namespace game
