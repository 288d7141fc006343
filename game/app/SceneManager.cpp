#include "game/app/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/app/AppMain.h"
#include "game/app/GlobalVariable.h"
#include "game/resources/ResourceManager.h"

namespace game {
namespace {

void StartEngineLoad(const std::string& name) {
    if (AppMain* driver = AppMain::Singleton()) {
        driver->LoadLevelAsync(name);
    } else if (eng::World* world = eng::World::Current()) {
        world->LoadSceneAsync(name);
    }
}

}  // namespace

int SceneManager::CreateScene(const SceneInfo& info) {
    if (GlobalVariable::isResourcePath) {
        StartEngineLoad(info.name);
        // The step hears "finished" before the engine has switched scenes; its real
        // initialisation waits for the scene-loaded notification.
        if (info.progresscallback)
            info.progresscallback(1.0f);
        if (info.callback)
            info.callback();
        return -1;
    }

    // The request id is only known once CreateResource answers, so the callbacks find their
    // tracked copy through a slot filled right after.
    auto idSlot = std::make_shared<int>(-1);
    auto finish = AssetLoadFinish::Closure(
        [this, idSlot](std::int32_t, const CallbackParam&) { OnBundleLoaded(*idSlot); });
    auto progress =
        AssetLoadProgress::Closure([this, idSlot](std::int32_t, const CallbackParam&, float value) {
            OnBundleProgress(*idSlot, value);
        });
    const int id = ResourceManager::Instance().CreateResource(info.name, finish, {}, progress);
    *idSlot = id;
    // Ids below 1 are failed requests (already logged); nothing is tracked for them.
    if (id >= 1)
        m_SceneInfo[id] = info;
    return id;
}

void SceneManager::OnBundleProgress(int id, float progress) {
    auto it = m_SceneInfo.find(id);
    if (it != m_SceneInfo.end() && it->second.progresscallback)
        it->second.progresscallback(progress);
}

void SceneManager::OnBundleLoaded(int id) {
    auto it = m_SceneInfo.find(id);
    if (it == m_SceneInfo.end())
        return;
    SceneInfo& info = it->second;
    auto bundle = ResourceManager::Instance().GetResourceBundle(info.name);
    if (!bundle) {
        eng::Log::Error(info.name + ": Load scene resource failed!");
        return;
    }
    info.scene = bundle;
    if (eng::World* world = eng::World::Current())
        world->LoadScene(info.name);
    if (info.callback)
        info.callback();
}

void SceneManager::ReleaseScene(int id) {
    auto it = m_SceneInfo.find(id);
    if (it == m_SceneInfo.end())
        return;
    ResourceManager::Instance().ReleaseResource(it->second.name);
    m_SceneInfo.erase(it);
}

const SceneInfo* SceneManager::GetSceneInfo(int id) const {
    auto it = m_SceneInfo.find(id);
    return it == m_SceneInfo.end() ? nullptr : &it->second;
}

}  // namespace game
