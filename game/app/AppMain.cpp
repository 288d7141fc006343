#include "game/app/AppMain.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/AppHooks.h"
#include "game/app/DoNotDestory.h"
#include "game/app/GameManager.h"
#include "game/app/GameStartLogic.h"
#include "game/app/MainGame.h"
#include "game/core/TimerManager.h"

namespace game {
namespace {

eng::Ref<AppMain>& Driver() {
    static eng::Ref<AppMain> driver;
    return driver;
}

}  // namespace

AppMain* AppMain::Singleton() {
    return Driver().Get();
}

void AppMain::Awake() {
    eng::Time::SetNeverSleep(true);
    eng::Time::SetTargetFrameRate(25);
    if (eng::World* world = GetWorld())
        world->KeepAcrossLoads(node());
    Driver() = this;
}

void AppMain::Start() {
    eng::Time::SetTargetFrameRate(30);
    MainGame::Instance().OnStart(node(), this);
    TimerManager::Instance().Init();
}

void AppMain::Update() {
    MainGame::Instance().Tick();
    // The timers run even when the main step failed this frame.
    try {
        TimerManager::Instance().OnUpdate();
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
    }
}

void AppMain::OnDestroy() {
    if (Driver().Get() == this)
        Driver().Reset();
}

void AppMain::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus)
        RunHook(AppHooks::Current().saveRunInProgress, "saveRunInProgress");
}

void AppMain::OnApplicationPause(bool paused) {
    MainGame::Instance().OnApplicationPause(paused);
}

// Closing the window, the quit question and a stop signal all end here: the run in progress is
// kept as a focus loss keeps it, and progress a failed save left in memory gets another try.
void AppMain::OnApplicationQuit() {
    RunHook(AppHooks::Current().saveRunInProgress, "saveRunInProgress");
    RunHook(AppHooks::Current().saveUnsavedProgress, "saveUnsavedProgress");
    MainGame::Instance().OnApplicationQuit();
}

void AppMain::OnLevelWasLoaded(int level) {
    if (LogicSceneBase* scene = GameManager::Instance().CurScene())
        scene->OnLevelLoadEnd(level);
}

void AppMain::LoadLevelAsync(const std::string& name) {
    if (eng::World* world = GetWorld())
        world->LoadSceneAsync(name);
}

void AppMain::Invoketmp(std::function<void()> callback, float timeSecond) {
    Invoke(std::move(callback), timeSecond);
}

void RegisterAppComponents() {
    eng::ComponentRegistry::Register(
        "AppMain", [](eng::ComponentFields&) { return std::make_unique<AppMain>(); });
    eng::ComponentRegistry::Register(
        "DoNotDestory", [](eng::ComponentFields&) { return std::make_unique<DoNotDestory>(); });
    eng::ComponentRegistry::Register(
        "GameStartLogic", [](eng::ComponentFields&) { return std::make_unique<GameStartLogic>(); });
}

}  // namespace game
