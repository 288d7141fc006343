#pragma once

#include "engine/core/Callback.h"
#include "game/app/Singleton.h"
#include "game/resources/AssetInfo.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using ResourceBack = eng::Callback<void()>;

// One live request: the dependencies are loaded first, then the resource.
class DependResource {
  public:
    DependResource(std::string name, std::vector<std::string> depends, ResourceBack back);

    // Requests the dependencies, or the resource at once when there are none.
    static void Start(const std::shared_ptr<DependResource>& request);

    std::string resourceName;
    std::vector<std::string> dependList;
    ResourceBack resourceBack;
    // Dependency callbacks received so far.
    std::int32_t dependBackIndex = 0;
    // Set by DependResourceManager::ReleaseResource; a released request neither requests its
    // resource any more nor calls resourceBack.
    bool released = false;
    // The resource itself has been asked for (its dependencies are asked for at Start).
    bool resourceRequested = false;

  private:
    static void RequestResource(const std::shared_ptr<DependResource>& request);
};

using DependMap = std::map<std::string, std::vector<std::string>, std::less<>>;

// Loads a resource's listed dependencies before it and releases them with it.
class DependResourceManager : public Singleton<DependResourceManager> {
  public:
    DependResourceManager() = default;

    // Reads the dependency list file of the private data folder.
    void InitDependInfo();
    // Entries "name[:dep#dep...]" separated by "$"; text after a second ":" is ignored.
    // Reading stops at the second appearance of a name (with a warning naming `sourceName`
    // and the entry). Blanks around names and empty entries are skipped.
    static DependMap ParseDependInfo(std::string_view text, std::string_view sourceName);

    // Loads the dependencies (only when ResourceManager::isUseBundle), then the resource,
    // then calls `loadback`.
    void CreateResource(const std::string& name, ResourceBack loadback);
    // Releases the oldest live request of that name: its dependencies in order, then it.
    void ReleaseResource(const std::string& name);

    const DependMap& DependsData() const { return m_dependsData; }
    const std::list<std::shared_ptr<DependResource>>& LiveRequests() const { return dependList; }

  private:
    DependMap m_dependsData;
    std::list<std::shared_ptr<DependResource>> dependList;
};

}  // namespace game
