#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng::test {

// Appends "tag:Hook" to a shared journal for every hook the engine calls.
class Recorder : public Cloneable<Recorder> {
  public:
    Recorder(std::vector<std::string>* journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}

    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onEnable;
    std::function<void(Recorder&)> onDestroy;
    int updates = 0;

    const std::string& Tag() const { return tag_; }

  protected:
    void Awake() override {
        Note("Awake");
        if (onAwake)
            onAwake(*this);
    }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable)
            onEnable(*this);
    }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy)
            onDestroy(*this);
    }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus(1)" : "Focus(0)"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(1)" : "Pause(0)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnLevelWasLoaded(int index) override { Note("Loaded(" + std::to_string(index) + ")"); }

  private:
    void Note(const std::string& hook) {
        if (journal_)
            journal_->push_back(tag_ + ":" + hook);
    }

    std::vector<std::string>* journal_;
    std::string tag_;
};

// A world with fresh frame time, for tests that step frames.
class WorldFixture {
  public:
    WorldFixture() { Time::Reset(); }
    ~WorldFixture() { Time::Reset(); }
    // Declared first so that it outlives the world, whose teardown still writes to it.
    std::vector<std::string> journal;
    World world;

    void Step(int frames = 1, float seconds = 0.1f) {
        for (int i = 0; i < frames; ++i)
            world.Step(seconds);
    }
    // The journal since the last call.
    std::vector<std::string> Take() {
        auto out = std::move(journal);
        journal.clear();
        return out;
    }
};

}  // namespace eng::test
