#pragma once

#include <gtest/gtest.h>

#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "tests/game/resources/ResourceFixture.h"

namespace testing_tables {

// A fresh resource layer over temporary folders, an empty data manager and language 1.
class DataFixture : public testing_support::ResourceFixture {
  protected:
    DataFixture() { ResetData(); }
    ~DataFixture() override { ResetData(); }

    static void ResetData() {
        game::DataManager::ResetInstance();
        game::Language::Reset();
    }
    static game::DataManager& Data() { return game::DataManager::Instance(); }

    // Everything back to the state of a new fixture, the temporary folders kept, for tests
    // that run one scenario several times.
    void Restart() {
        ResetAll();
        ResetData();
        eng::ResourceStore::Main().SetRoot(assets.Path());
        eng::AppPaths::SetPersistentDataPath(data.Path().string());
        eng::AppPaths::SetStreamingAssetsPath(streaming.Path().string());
    }
};

}  // namespace testing_tables
