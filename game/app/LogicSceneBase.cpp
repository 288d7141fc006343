/*
 * Ties a logic step to its engine scene: LoadScene keeps the id that OnRelease hands back, and
 * OnLevelLoadEnd, not the load callback, triggers OnInit.
 */
#include "game/app/LogicSceneBase.h"

#include "game/app/SceneManager.h"

namespace game {

void LogicSceneBase::OnRelease() {
    SceneManager::Instance().ReleaseScene(m_nSceneId);
    isInit = false;
}

void LogicSceneBase::Deactive() {
    OnRelease();
    // OnRelease is virtual, so the flag is cleared here even if an override leaves it set.
    isInit = false;
}

void LogicSceneBase::LoadScene(const std::string& name) {
    SceneInfo info;
    info.name = name;
    info.callback = SceneLoadFinish(this, &LogicSceneBase::LoadSceneFinish);
    info.progresscallback = ObjectLoadProgress(this, &LogicSceneBase::LoadSceneProgress);
    // With the built-in store both callbacks run inside CreateScene, before the new id is
    // assigned.
    m_nSceneId = SceneManager::Instance().CreateScene(info);
}

void LogicSceneBase::OnLevelLoadEnd(int level) {
    (void)level;
    OnInit();
}

}  // namespace game
