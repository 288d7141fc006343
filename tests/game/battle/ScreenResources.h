#pragma once

#include "engine/resources/ResourceStore.h"
#include "game/resources/AssetManager.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/ResourceManager.h"
#include "tests/engine/resources/TempFolder.h"

namespace testing_battle {

// The resource layer the battle screens load their layouts and effects through, over a
// temporary asset folder; a screen test holds it beside the rules' fixture.
class ScreenResources {
  protected:
    ScreenResources() {
        Reset();
        eng::ResourceStore::Main().SetRoot(assets.Path());
    }
    ~ScreenResources() { Reset(); }

    static void Reset() {
        game::DependResourceManager::ResetInstance();
        game::ResourceManager::ResetInstance();
        game::AssetManager::ResetInstance();
        game::AssetInfoBase::s_nIDs = 0;
        game::ResourceManager::isUseBundle = false;
        eng::ResourceStore::Main().Reset();
    }

    testing_support::TempFolder assets;
};

}  // namespace testing_battle
