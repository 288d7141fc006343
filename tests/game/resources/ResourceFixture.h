#pragma once

#include "engine/core/AppPaths.h"
#include "engine/core/Time.h"
#include "engine/resources/ResourceStore.h"
#include "game/resources/AssetManager.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/FilePath.h"
#include "game/resources/ResourceManager.h"
#include "tests/engine/resources/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <thread>

namespace testing_support {

// A fresh resource layer over a temporary asset folder (the built-in store and the
// streaming-assets folder) and a temporary private data folder.
class ResourceFixture : public ::testing::Test {
  protected:
    ResourceFixture() {
        ResetAll();
        eng::ResourceStore::Main().SetRoot(assets.Path());
        eng::AppPaths::SetPersistentDataPath(data.Path().string());
        eng::AppPaths::SetStreamingAssetsPath(streaming.Path().string());
    }
    ~ResourceFixture() override { ResetAll(); }

    static void ResetAll() {
        game::DependResourceManager::ResetInstance();
        game::ResourceManager::ResetInstance();
        game::AssetManager::ResetInstance();
        game::AssetInfoBase::s_nIDs = 0;
        game::ResourceManager::isUseBundle = false;
        game::FilePath::Reset();
        eng::ResourceStore::Main().Reset();
        eng::AppPaths::Reset();
        eng::Time::Reset();
    }

    // One frame of `seconds` as the driver runs it: the clock, then the loader's tick.
    static void Frame(float seconds = 0.1f) {
        eng::Time::BeginFrame(seconds);
        game::AssetManager::Instance().Tick();
    }

    // Frames of `seconds` until `done` holds (bundle fetches finish on a worker thread).
    template <typename Done>
    static void FramesUntil(Done done, float seconds = 0.1f) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame(seconds);
        }
        ASSERT_TRUE(done());
    }

    // Waits, without running a frame, until the fetches of these in-flight names have read
    // their files, so the next frame sees them done.
    static void WaitForFetches(std::initializer_list<const char*> names) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (const char* name : names) {
            auto info = game::AssetManager::Instance().GetLocalAssetLoadingInfo(name);
            while (info && info->m_fetch && !info->m_fetch->IsDone() &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    TempFolder assets;
    TempFolder streaming;
    TempFolder data;
};

}  // namespace testing_support
