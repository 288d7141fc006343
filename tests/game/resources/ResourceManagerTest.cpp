/*
 * Exercises requests, delivery and release through ResourceManager, with AssetManager doing the
 * loading underneath. A request returns a number at once, its callbacks run when a frame ticks the
 * loader, and each successful request is matched by one release. The fixture's helpers record each
 * callback in calls, so the tests can compare order, ids and parameters in one go. One test skips
 * the loader's delivery and hands finished file fetches to the manager directly.
 */
#include "game/resources/ResourceManager.h"

#include "engine/core/Log.h"
#include "engine/resources/ResourceBundle.h"
#include "tests/game/resources/ResourceFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using game::AssetLoadFinish;
using game::AssetLoadProgress;
using game::AssetManager;
using game::EAssetType;
using game::ResourceManager;

// One recorded callback. A finish callback has no progress value and is stored with -1, which
// keeps it apart from real progress.
struct Call {
    std::string who;
    std::int32_t resid;
    std::string param;
    float progress;
    bool operator==(const Call&) const = default;
};

std::string Text(const std::any& param) {
    // The pointer form of any_cast gives null for an empty or differently typed parameter instead
    // of throwing.
    auto* text = std::any_cast<std::string>(&param);
    return text ? *text : "";
}

class ResourceManagerTest : public testing_support::ResourceFixture {
  protected:
    ResourceManager& manager = ResourceManager::Instance();
    std::vector<Call> calls;

    AssetLoadFinish Finish(const std::string& who) {
        return AssetLoadFinish::Closure([this, who](std::int32_t resid, const std::any& param) {
            calls.push_back({who, resid, Text(param), -1.0f});
        });
    }
    AssetLoadProgress Progress(const std::string& who) {
        return AssetLoadProgress::Closure(
            [this, who](std::int32_t resid, const std::any& param, float progress) {
                calls.push_back({who, resid, Text(param), progress});
            });
    }
    // Registers both callbacks under one label, with "%" added for progress, and returns the
    // manager's answer: -1 for a refused name, 0 for a file that is missing, otherwise the
    // request's id.
    std::int32_t Create(const std::string& name, const std::string& who,
                        const std::string& param = "") {
        return manager.CreateResource(name, Finish(who), std::any(param), Progress(who + "%"));
    }
};

TEST_F(ResourceManagerTest, KindsWithoutAListAreRefused) {
    assets.Write("ResSound/logo1_soundpkg.ogg", "OggS");
    assets.Write("ResMusic/bgm_musicpkg.ogg", "OggS");
    eng::LogCapture log;
    EXPECT_EQ(Create("bgm_musicpkg", "m"), -1);
    EXPECT_EQ(Create("v_versionpkg", "v"), -1);
    EXPECT_EQ(Create("noKind", "n"), -1);
    EXPECT_EQ(Create("", "e"), -1);
    // Four refusals but three messages: the empty name is turned away silently, and so is its
    // release below.
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        (std::vector<std::string>{"资源加载出错  name=bgm_musicpkg",
                                  "资源加载出错  name=v_versionpkg", "资源加载出错  name=noKind"}));
    EXPECT_GE(Create("logo1_soundpkg", "s"), 1);
    Frame();
    EXPECT_TRUE(eng::AssetCast<eng::AudioClipAsset>(manager.GetResource("logo1_soundpkg")));

    log.Clear();
    manager.ReleaseResource("bgm_musicpkg");
    manager.ReleaseResource("");
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              std::vector<std::string>{"ReleaseResource   type null  name=bgm_musicpkg"});
}

TEST_F(ResourceManagerTest, MissingResourceGivesZeroAndNeverCallsBack) {
    eng::LogCapture log;
    // The kind is known here, so the answer is 0 rather than the -1 of a refused kind.
    EXPECT_EQ(Create("none_iconpkg", "a"), 0);
    EXPECT_EQ(Create("none_iconpkg", "b"), 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "ResIcon/none_iconpkg: Load resource error!!!"));
    EXPECT_FALSE(manager.GetResource(EAssetType::Icon, "none_iconpkg"));
    // Once the resource exists, only the new request is answered.
    assets.Write("ResIcon/none_iconpkg.png", testing_support::PngHeader(1, 1));
    EXPECT_GE(Create("none_iconpkg", "c"), 1);
    Frame();
    Frame();
    // Requests "a" and "b" failed and left no callbacks behind to be answered now. The id is still
    // 1 after those two failures.
    EXPECT_EQ(calls,
              (std::vector<Call>{{"c%", 1, "", 1.0f}, {"c%", 1, "", 1.0f}, {"c", 1, "", -1}}));
}

TEST_F(ResourceManagerTest, AllWaitingRequestsAreAnsweredInOrderWithTheFirstIdAndParameter) {
    assets.Write("ResTxt/HeroConfig_txtpkg.bytes", "hero");
    const auto first = Create("HeroConfig_txtpkg", "a", "pa");
    const auto second = Create("HeroConfig_txtpkg", "b", "pb");
    // The callers get different ids, 1 and 2, yet both callbacks below report id 1 and "pa",
    // because delivery uses the values of the first waiting request.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(calls.empty());
    Frame();
    // Progress sees 1.0 from the loader and again just before the finish, then is dropped.
    EXPECT_EQ(calls, (std::vector<Call>{{"a%", 1, "pa", 1.0f},
                                        {"b%", 1, "pa", 1.0f},
                                        {"a%", 1, "pa", 1.0f},
                                        {"b%", 1, "pa", 1.0f},
                                        {"a", 1, "pa", -1},
                                        {"b", 1, "pa", -1}}));
    EXPECT_EQ(manager.GetBytesResource("HeroConfig_txtpkg"), (eng::Bytes{'h', 'e', 'r', 'o'}));
    calls.clear();
    Frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ResourceManagerTest, ReleaseOncePerRequest) {
    assets.Write("ResTxt/a_txtpkg.bytes", "x");
    Create("a_txtpkg", "a");
    Create("a_txtpkg", "b");
    Frame();
    manager.ReleaseResource("a_txtpkg");
    // Two requests and one release leave one holder, so the resource is still served.
    EXPECT_TRUE(manager.GetResource(EAssetType::Txt, "a_txtpkg"));
    EXPECT_TRUE(manager.GetResource("a_txtpkg"));
    manager.ReleaseResource("a_txtpkg");
    EXPECT_FALSE(manager.GetResource(EAssetType::Txt, "a_txtpkg"));
    EXPECT_FALSE(manager.GetResource("a_txtpkg"));
    EXPECT_FALSE(manager.GetBytesResource("a_txtpkg"));
    // The loader keeps its entry after the last release and only marks it, so the entry can be
    // inspected although the manager no longer returns the resource.
    EXPECT_EQ(AssetManager::Instance().GetLocalAssetFinsishInfo("a_txtpkg")->m_eStatus,
              game::ELoadStatus::Delete);
    // A third release finds nothing and changes nothing.
    manager.ReleaseResource("a_txtpkg");
    EXPECT_EQ(AssetManager::Instance().GetLocalAssetFinsishInfo("a_txtpkg")->m_nRefCount, 0);
}

TEST_F(ResourceManagerTest, ReleasedBeforeDeliveryNeverCallsBack) {
    assets.Write("ResTxt/a_txtpkg.bytes", "x");
    Create("a_txtpkg", "a");
    // Released before the first tick, so the load may still complete but must find no callback to
    // run.
    manager.ReleaseResource("a_txtpkg");
    Frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ResourceManagerTest, CallbackRequestingTheSameResourceIsServedInTheSameLoop) {
    assets.Write("ResTxt/a_txtpkg.bytes", "x");
    bool asked = false;
    // Capturing locals by reference works because the callbacks run inside the Frame call below,
    // while this function is still active.
    manager.CreateResource("a_txtpkg", AssetLoadFinish::Closure([&](std::int32_t, const std::any&) {
                               calls.push_back({"outer", 0, "", -1});
                               // Without this guard, every run of the callback would queue another
                               // request, and the delivery loop that serves them would not end.
                               if (!asked) {
                                   asked = true;
                                   manager.CreateResource("a_txtpkg", Finish("inner"));
                               }
                           }));
    Frame();
    // Exactly two calls from a single frame: the outer one, then the request it made while
    // running. Neither request has a progress callback, which would add further records.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].who, "inner");
    calls.clear();
    Frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ResourceManagerTest, FailingCallbackIsLoggedAndDropsTheRest) {
    assets.Write("ResTxt/a_txtpkg.bytes", "x");
    assets.Write("ResTxt/b_txtpkg.bytes", "y");
    // Queued first, so its exception hits before "after" gets its turn. The exception must be
    // caught inside the tick, otherwise b_txtpkg would not be delivered either.
    manager.CreateResource("a_txtpkg", AssetLoadFinish::Closure([](std::int32_t, const std::any&) {
                               throw std::runtime_error("bad table");
                           }));
    Create("a_txtpkg", "after");
    Create("b_txtpkg", "other");
    eng::LogCapture log;
    Frame();
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              std::vector<std::string>{"资源加载回调出错 name=a_txtpkg bad table"});
    // Only finish callbacks matter here, so records whose label ends in "%" are left out. What
    // remains is "other": the failure drops the callbacks of its own resource and no others.
    std::vector<std::string> finished;
    for (const auto& c : calls) {
        if (c.resid && c.who.back() != '%')
            finished.push_back(c.who);
    }
    EXPECT_EQ(finished, std::vector<std::string>{"other"});
}

// Blocks until the worker thread has read the file, so the fetch can be handed over as already
// finished without running a frame.
std::shared_ptr<eng::FileFetch> FetchNow(const std::string& path) {
    auto fetch = eng::FileFetch::Start(path);
    while (!fetch->IsDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return fetch;
}

TEST_F(ResourceManagerTest, BundleDeliveryKeepsTheFetchAndOpensTheBundleExceptForTables) {
    assets.Write("BuildResData/ResUI/UIPKG/Pack_uipkg.bytes", "store copy");
    assets.Write("ResTxt/T_txtpkg.bytes", "store table");
    // These requests create entries from the store copies first. Their callbacks are cleared
    // afterwards, so only the deliveries made by hand are recorded.
    manager.CreateResource("Pack_uipkg", Finish("ui"));
    manager.CreateResource("T_txtpkg", Finish("txt"));
    Frame();
    calls.clear();
    auto uiFetch = FetchNow(data.Write("android/ResBundle/Pack_uipkg.assetBundle",
                                       eng::ResourceBundle::Write({{"Pack_uipkg.bytes", {'b'}}})));
    const std::string tableBundle = data.Write("android/ResTxt/T_txtpkg.bytes", "fetched table");
    auto txtFetch = FetchNow(tableBundle);

    // No frame follows, so this request is still waiting when the fetch is delivered below. The
    // table has nobody waiting and so adds no record.
    Create("Pack_uipkg", "ui again");
    // The id 9 and the empty parameter are passed in by hand, and the waiting callback receives
    // them instead of those of its own request.
    manager.LoadLocalAssetCallback(EAssetType::UI, "Pack_uipkg", uiFetch, 9, std::any());
    manager.LoadLocalAssetCallback(EAssetType::Txt, "T_txtpkg", txtFetch, 9, std::any());
    // The waiting callbacks run; the progress callback is left alone.
    EXPECT_EQ(calls, (std::vector<Call>{{"ui again", 9, "", -1}}));

    ASSERT_TRUE(manager.GetResourceBundle("Pack_uipkg"));
    // A table's fetched bytes are its content, so they replace the store's text directly and no
    // bundle is opened.
    EXPECT_FALSE(manager.GetResourceBundle("T_txtpkg"));
    EXPECT_EQ(manager.GetBytesResource("T_txtpkg"),
              (eng::Bytes{'f', 'e', 't', 'c', 'h', 'e', 'd', ' ', 't', 'a', 'b', 'l', 'e'}));
    // Without an object of its own the entry serves the asset of its name from the bundle.
    manager.GetResource(EAssetType::UI, "Pack_uipkg")->m_resObject.reset();
    auto fromBundle = eng::AssetCast<eng::BytesAsset>(manager.GetResource("Pack_uipkg"));
    ASSERT_TRUE(fromBundle);
    EXPECT_EQ(fromBundle->Text(), "b");
}

TEST_F(ResourceManagerTest, ReleaseResourceTypeSparesUi019) {
    assets.Write("ResSound/a_soundpkg.ogg", "OggS");
    assets.Write("ResSound/ui019_soundpkg.ogg", "OggS");
    Create("a_soundpkg", "a");
    Create("ui019_soundpkg", "b");
    Frame();
    // Neither sound has been released by its caller, yet a_soundpkg is marked for deletion;
    // ui019_soundpkg is exempt and stays finished.
    manager.ReleaseUselessResource();
    auto& loader = AssetManager::Instance();
    EXPECT_EQ(loader.GetLocalAssetFinsishInfo("a_soundpkg")->m_eStatus, game::ELoadStatus::Delete);
    EXPECT_EQ(loader.GetLocalAssetFinsishInfo("ui019_soundpkg")->m_eStatus,
              game::ELoadStatus::Finish);
    // Entries stay.
    EXPECT_TRUE(manager.GetResource(EAssetType::Sound, "a_soundpkg"));
}

}  // namespace
