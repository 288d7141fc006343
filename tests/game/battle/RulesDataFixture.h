#pragma once

#include <gtest/gtest.h>

#include "engine/core/AppPaths.h"
#include "engine/core/Time.h"
#include "game/resources/FilePath.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "tests/engine/resources/TempFolder.h"

namespace testing_battle {

// What the rules read, with no scene or resource layer: an empty data manager, language 1 and
// temporary folders for the player's data and the streaming assets.
class RulesDataFixture : public ::testing::Test {
  protected:
    RulesDataFixture() { Restart(); }
    ~RulesDataFixture() override { Reset(); }

    // Everything back to the state of a new fixture, the temporary folders kept.
    void Restart() {
        Reset();
        eng::AppPaths::SetPersistentDataPath(data.Path().string());
        eng::AppPaths::SetStreamingAssetsPath(streaming.Path().string());
    }

    static void Reset() {
        game::DataManager::ResetInstance();
        game::Language::Reset();
        game::FilePath::Reset();
        eng::AppPaths::Reset();
        eng::Time::Reset();
    }
    static game::DataManager& Data() { return game::DataManager::Instance(); }

    testing_support::TempFolder streaming;
    testing_support::TempFolder data;
};

}  // namespace testing_battle
