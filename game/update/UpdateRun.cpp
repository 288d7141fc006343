/*
 * Drives three update steps in a fixed order by watching their journals. `Start` attaches a sink
 * to each journal and begins the first step; `Poll` then looks at the current journal and moves on
 * once it has finished. The journals belong to two singletons, while the sinks point back into the
 * run, so the sinks are detached when the run ends or is destroyed.
 */
#include "game/update/UpdateRun.h"

#include "engine/core/Log.h"
#include "game/update/UpdataDataManger.h"
#include "game/update/UpdateManager.h"

#include <array>

namespace game {
namespace {

struct Step {
    const char* label;
    UpdateJournal& (*journal)();
    void (*start)(const std::string& url);
};

const std::array<Step, 3>& Steps() {
    static const std::array<Step, 3> steps = {{
        {"tables", []() -> UpdateJournal& { return UpdataDataManger::Instance().journal; },
         [](const std::string& url) { UpdataDataManger::Instance().StartCheckDataUpdate(url); }},
        {"resources", []() -> UpdateJournal& { return UpdateManager::Instance().journal; },
         [](const std::string& url) { UpdateManager::Instance().CheckResource(url); }},
        {"resource files", []() -> UpdateJournal& { return UpdateManager::Instance().listJournal; },
         [](const std::string&) { UpdateManager::Instance().CheckResourceList(); }},
    }};
    return steps;
}

}  // namespace

UpdateRun::~UpdateRun() {
    EndSinks();
}

void UpdateRun::Start(const std::string& serverUrl, LineSink sink, bool stopWhenNothingPublished) {
    url_ = serverUrl;
    while (url_.ends_with('/'))
        url_.pop_back();
    sink_ = std::move(sink);
    stopWhenNothingPublished_ = stopWhenNothingPublished;
    step_ = 0;
    started_ = true;
    finished_ = false;
    nothingPublished_ = false;
    failures_.clear();
    // Sinks are attached before the first step begins, so lines written while it starts are passed
    // on too.
    for (const Step& step : Steps()) {
        step.journal().SetSink([this, label = step.label](const std::string& line) {
            if (sink_)
                sink_(label, line);
        });
    }
    BeginStep();
}

void UpdateRun::BeginStep() {
    Steps()[step_].start(url_);
    // A step may finish inside its own start call; polling here moves on without waiting for a
    // frame. `Poll` and `BeginStep` then call each other, at most once per step.
    Poll();
}

void UpdateRun::Poll() {
    if (!started_ || finished_)
        return;
    const Step& step = Steps()[step_];
    const UpdateJournal& journal = step.journal();
    if (!journal.Finished())
        return;
    if (journal.State() == EUpdateState::Failed) {
        if (step_ == 0 && stopWhenNothingPublished_ &&
            UpdataDataManger::Instance().serverListAbsent) {
            eng::Log::Message("no content update published at " + url_);
            nothingPublished_ = true;
            finished_ = true;
            EndSinks();
            return;
        }
        // A failed step is only noted; the later steps still run.
        failures_.push_back(std::string(step.label) + ": " + journal.Error());
    }
    if (++step_ == Steps().size()) {
        finished_ = true;
        EndSinks();
        return;
    }
    BeginStep();
}

const char* UpdateRun::CurrentLabel() const {
    // After the last step `step_` is 3, one past the end, so the index is held to 2.
    return Steps()[std::min(step_, Steps().size() - 1)].label;
}

void UpdateRun::Abandon(const std::string& why) {
    if (!started_ || finished_)
        return;
    failures_.push_back(std::string(CurrentLabel()) + ": " + why);
    finished_ = true;
    EndSinks();
}

void UpdateRun::EndSinks() {
    // A run that was never started has attached nothing and leaves the journals' sinks as they
    // are.
    if (!started_)
        return;
    for (const Step& step : Steps())
        step.journal().SetSink({});
}

}  // namespace game
