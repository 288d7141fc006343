#include "game/setup/StartupUpdate.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/resources/FilePath.h"
#include "game/setup/ProblemReports.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/PopWordUI.h"
#include "game/update/AppMainNode.h"
#include "game/update/UpdateRun.h"

#include <memory>
#include <utility>

namespace game {
namespace {

std::optional<std::string>& Server() {
    static std::optional<std::string> url;
    return url;
}

// The start menu's panel: the notice waits for it, so the player sees the tip.
constexpr const char* kStartMenu = "LoginUI";

// Runs the update on the frames of the world, then, after a failure, tells the player.
class StartupUpdateCheck final : public eng::Component {
  public:
    std::unique_ptr<eng::Component> Clone() const override {
        return std::make_unique<StartupUpdateCheck>();
    }

    void Begin(const std::string& url, std::function<void()> done) {
        done_ = std::move(done);
        run_.Start(
            url,
            [](const std::string& label, const std::string& line) {
                eng::Log::Message("update " + label + ": " + line);
            },
            true);
    }

  protected:
    void Update() override {
        if (done_) {
            run_.Poll();
            if (!run_.Finished())
                return;
            End();
        }
        if (!tellPlayer_)
            return;
        // The texts are loaded by the time the start menu is up.
        const eng::World* world = eng::World::Current();
        if (!world || !world->FindActive(kStartMenu))
            return;
        const std::string text = Language::GetLanguage(TextIds::updateRefused);
        if (text.empty())
            return;
        PopWordUI::Instance().ShowTopTip(text);
        ReportUpdateProblem(text);
        tellPlayer_ = false;
        eng::Destroy(this);
    }

    // Gone with the world before the check ended: the start-up it would continue is gone too.
    void OnDestroy() override { done_ = nullptr; }

  private:
    void End() {
        for (const std::string& failure : run_.Failures())
            eng::Log::Error("update " + failure);
        // Renamed files (the tables, an archive's) need the data folder kept as a write does.
        if (!run_.NothingPublished())
            eng::AnnounceWrite(FilePath::GetDataFilePath("", false));
        tellPlayer_ = !run_.Failures().empty();
        if (!tellPlayer_)
            eng::Destroy(this);
        std::exchange(done_, nullptr)();
    }

    UpdateRun run_;
    std::function<void()> done_;
    bool tellPlayer_ = false;
};

}  // namespace

void SetStartupUpdateServer(std::optional<std::string> url) {
    Server() = std::move(url);
}

void CheckForUpdateAtStart(std::function<void()> done) {
    eng::Node* node = Server() ? FindOrMakeAppMainNode() : nullptr;
    if (!node) {
        done();
        return;
    }
    eng::Log::Message("checking " + *Server() + " for a content update");
    node->AddComponent<StartupUpdateCheck>()->Begin(*Server(), std::move(done));
}

}  // namespace game
