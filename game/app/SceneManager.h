#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Callback.h"
#include "game/app/Singleton.h"

namespace eng {
class ResourceBundle;
}

namespace game {

using SceneLoadFinish = eng::Callback<void()>;
using ObjectLoadProgress = eng::Callback<void(float)>;

struct SceneInfo {
    std::string name;
    // The loaded resource bundle, when the scene came as one.
    std::shared_ptr<eng::ResourceBundle> scene;
    SceneLoadFinish callback;
    ObjectLoadProgress progresscallback;
};

// Loads the engine scenes of the logic steps, from the built-in store or as resource bundles.
class SceneManager : public Singleton<SceneManager> {
  public:
    // Starts loading `info.name`; the id it is tracked under, or -1 when it is not tracked.
    int CreateScene(const SceneInfo& info);
    void ReleaseScene(int id);
    const SceneInfo* GetSceneInfo(int id) const;
    // Always none: the engine's active scene is not modelled as a resource.
    const SceneInfo* GetActiveScene() const { return nullptr; }

  private:
    void OnBundleLoaded(int id);
    void OnBundleProgress(int id, float progress);

    std::map<int, SceneInfo> m_SceneInfo;
};

}  // namespace game
