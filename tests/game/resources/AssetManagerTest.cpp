/*
 * Drives the asset loader frame by frame and checks which callbacks arrive, in what order, and how
 * long a released asset stays loaded. Requests take one of two routes: a resource is found or
 * refused during the call, while a bundle starts a file fetch that completes some frames later. On
 * both routes the callbacks wait for a tick, and a recorder collects them for comparison.
 * Releasing lowers a reference count; at zero the record stays, marked Delete, until a timed sweep
 * or a forced removal unloads it. The loader is a singleton, and the tests count on finding it
 * fresh, with ids starting at 1.
 */
#include "game/resources/AssetManager.h"

#include "engine/core/Log.h"
#include "engine/resources/ResourceBundle.h"
#include "tests/game/resources/ResourceFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

using game::AssetManager;
using game::EAssetType;
using game::ELoadStatus;

// Every callback the loader makes, in order.
struct Recorder {
    struct Call {
        std::string what;
        std::string name;
        std::int32_t id;
        std::string param;
        float progress = 0.0f;
        // Filled only by a finished resource request, as fetch is only by a finished bundle
        // request. These pointers keep their objects alive, so a test that expects an asset to be
        // freed must clear the calls first.
        std::shared_ptr<eng::Asset> obj;
        std::shared_ptr<eng::FileFetch> fetch;
    };
    std::vector<Call> calls;

    // The pointer form of any_cast gives null instead of throwing, so an empty parameter or one of
    // another type reads as an empty string.
    static std::string ParamText(const std::any& param) {
        auto* text = std::any_cast<std::string>(&param);
        return text ? *text : "";
    }

    // The closure keeps a pointer to this recorder, which therefore has to stay in place until the
    // pending callbacks have run.
    game::LoadLocalResourceCallback Finish() {
        return game::LoadLocalResourceCallback::Closure(
            [this](EAssetType, const std::string& name, const std::shared_ptr<eng::Asset>& obj,
                   std::int32_t id, const std::any& param) {
                calls.push_back({"finish", name, id, ParamText(param), 0.0f, obj, nullptr});
            });
    }
    game::LoadLocalAssetCallback BundleFinish() {
        return game::LoadLocalAssetCallback::Closure(
            [this](EAssetType, const std::string& name,
                   const std::shared_ptr<eng::FileFetch>& fetch, std::int32_t id,
                   const std::any& param) {
                calls.push_back({"finish", name, id, ParamText(param), 0.0f, nullptr, fetch});
            });
    }
    game::LoadLocalProgress Progress() {
        return game::LoadLocalProgress::Closure([this](EAssetType, const std::string& name,
                                                       float progress, std::int32_t id,
                                                       const std::any& param) {
            calls.push_back({"progress", name, id, ParamText(param), progress, nullptr, nullptr});
        });
    }
    // Leaves out the progress calls, so the size of the result is the number of finishes.
    std::vector<std::string> Finished() const {
        std::vector<std::string> names;
        for (const auto& c : calls) {
            if (c.what == "finish")
                names.push_back(c.name);
        }
        return names;
    }
};

class AssetManagerTest : public testing_support::ResourceFixture {
  protected:
    AssetManager& loader = AssetManager::Instance();
    Recorder rec;

    // The parameter is wrapped as a std::string because that is the one type ParamText can read
    // back.
    std::optional<game::AssetLoadRet> Request(const std::string& name,
                                              const std::string& param = "",
                                              EAssetType kind = EAssetType::Txt) {
        return loader.LoadLocalResource(kind, name, rec.Finish(), rec.Progress(), std::any(param));
    }
    // The file must exist before the request is made: a missing resource is refused at once, not
    // on a later frame.
    void AddTable(const std::string& name, const std::string& content = "bytes") {
        assets.Write("ResTxt/" + name + ".bytes", content);
    }
    // The bundle's own name is passed as the parameter, so a recorded finish shows whose request
    // it answers.
    std::optional<game::AssetLoadRet> RequestBundle(const std::string& name,
                                                    EAssetType kind = EAssetType::UI) {
        return loader.LoadLocalAsset(kind, name, rec.BundleFinish(), rec.Progress(),
                                     std::any(name));
    }
    // Writes to the private data directory, not the streaming one. The bundle has a single
    // one-byte entry named after it, such as a_uipkg.bytes in a_uipkg.
    void AddBundle(const std::string& name) {
        data.Write("android/ResBundle/" + name + ".assetBundle",
                   eng::ResourceBundle::Write({{name + ".bytes", {'b'}}}));
    }
};

TEST_F(AssetManagerTest, CallbacksArriveOnTheNextTickEvenWhenAlreadyLoaded) {
    AddTable("HeroConfig_txtpkg");
    auto answer = Request("HeroConfig_txtpkg", "p1");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->id, 1);
    EXPECT_EQ(answer->name, "HeroConfig_txtpkg");
    EXPECT_EQ(answer->status, game::EAssetCode::Scuess);
    // The answer already reports success, yet nothing may be called before the tick. A caller can
    // therefore store the returned id before its callback needs it.
    EXPECT_TRUE(rec.calls.empty());

    Frame();
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].what, "progress");
    EXPECT_FLOAT_EQ(rec.calls[0].progress, 1.0f);
    EXPECT_EQ(rec.calls[1].what, "finish");
    EXPECT_EQ(rec.calls[1].id, 1);
    EXPECT_EQ(rec.calls[1].param, "p1");
    auto bytes = eng::AssetCast<eng::BytesAsset>(rec.calls[1].obj);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->Text(), "bytes");

    rec.calls.clear();
    auto again = Request("HeroConfig_txtpkg", "p2");
    ASSERT_TRUE(again);
    // Ids count requests, not assets: the same name gets 2 the second time.
    EXPECT_EQ(again->id, 2);
    EXPECT_TRUE(rec.calls.empty());
    Frame();
    EXPECT_EQ(rec.Finished(), std::vector<std::string>{"HeroConfig_txtpkg"});
    // The delivered request is used up, so a further frame adds no second finish.
    Frame();
    EXPECT_EQ(rec.Finished().size(), 1u);
}

TEST_F(AssetManagerTest, TwoRequestsInOneFrameFireOnceWithTheFirstIdAndParameter) {
    AddTable("SceneConfig_txtpkg");
    auto first = Request("SceneConfig_txtpkg", "first");
    auto second = Request("SceneConfig_txtpkg", "second");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
    // The requests share one record and one callback but count as two holders, so two releases are
    // needed before the asset can go.
    EXPECT_EQ(loader.GetLocalAssetFinsishInfo("SceneConfig_txtpkg")->m_nRefCount, 2);

    Frame();
    ASSERT_EQ(rec.Finished().size(), 1u);
    EXPECT_EQ(rec.calls.back().id, first->id);
    EXPECT_EQ(rec.calls.back().param, "first");
}

TEST_F(AssetManagerTest, RequestMadeByACallbackIsServedInTheSameTick) {
    AddTable("a_txtpkg");
    AddTable("b_txtpkg");
    std::vector<std::string> order;
    loader.LoadLocalResource(
        EAssetType::Txt, "a_txtpkg",
        game::LoadLocalResourceCallback::Closure([&](EAssetType, const std::string& name,
                                                     const std::shared_ptr<eng::Asset>&,
                                                     std::int32_t, const std::any&) {
            order.push_back(name);
            Request("b_txtpkg");
        }),
        {}, {});
    // One frame has to deliver both. The callback for a adds b while the loader is still working
    // through its pending requests, so that work must cope with new entries appearing.
    Frame();
    EXPECT_EQ(order, std::vector<std::string>{"a_txtpkg"});
    EXPECT_EQ(rec.Finished(), std::vector<std::string>{"b_txtpkg"});
}

TEST_F(AssetManagerTest, ReleasedAssetIsRevivedWithinTheKeepTimeAndUnloadedAfter) {
    AddTable("t_txtpkg", "old");
    Request("t_txtpkg");
    Frame();
    // A weak pointer shows whether the asset is still in memory without keeping it there. Clearing
    // the calls on the next line drops the recorder's own strong pointer.
    std::weak_ptr<eng::Asset> first = rec.calls.back().obj;
    rec.calls.clear();

    EXPECT_TRUE(loader.DeleteAsset("t_txtpkg"));
    auto info = loader.GetLocalAssetFinsishInfo("t_txtpkg");
    EXPECT_EQ(info->m_eStatus, ELoadStatus::Delete);
    // Let go of the record before time passes, so that this test is not what keeps it alive.
    info.reset();
    for (int i = 0; i < 59; ++i)
        Frame(0.5f);  // 29.5 s
    Request("t_txtpkg");
    EXPECT_EQ(loader.GetLocalAssetFinsishInfo("t_txtpkg")->m_eStatus, ELoadStatus::Finish);
    // Reviving sets the unreferenced time back to zero. Without that, the 29.5 s already spent
    // would count towards the next release and the asset would go far too early.
    EXPECT_FLOAT_EQ(loader.GetLocalAssetFinsishInfo("t_txtpkg")->m_fNullRefTime, 0.0f);
    Frame(0.5f);
    ASSERT_FALSE(first.expired());
    // The same object comes back, so the revival did not load the file again.
    EXPECT_EQ(rec.calls.back().obj, first.lock());
    rec.calls.clear();

    // Released again: still loaded just before 30 s, gone within one sweep after.
    EXPECT_TRUE(loader.DeleteAsset("t_txtpkg"));
    // The file changes while the asset is still loaded. Reading "new" at the end proves a real
    // reload, since a leftover cached asset would still say "old".
    assets.Write("ResTxt/t_txtpkg.bytes", "new");
    for (int i = 0; i < 59; ++i)
        Frame(0.5f);
    EXPECT_TRUE(loader.GetLocalAssetFinsishInfo("t_txtpkg"));
    for (int i = 0; i < 6; ++i)
        Frame(0.5f);  // 32.5 s: past 30 s plus a whole sweep interval
    EXPECT_FALSE(loader.GetLocalAssetFinsishInfo("t_txtpkg"));
    EXPECT_TRUE(first.expired());

    Request("t_txtpkg");
    Frame();
    auto fresh = eng::AssetCast<eng::BytesAsset>(rec.calls.back().obj);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Text(), "new");
}

TEST_F(AssetManagerTest, OneUnloadPerSweep) {
    for (const char* name : {"a_txtpkg", "b_txtpkg", "c_txtpkg"}) {
        AddTable(name);
        Request(name);
    }
    Frame();
    // Drops the recorder's pointers to the three assets before they are released.
    rec.calls.clear();
    for (const char* name : {"a_txtpkg", "b_txtpkg", "c_txtpkg"})
        loader.DeleteAsset(name);
    // Nothing is old enough during the first 30 s.
    for (int i = 0; i < 30; ++i)
        Frame(1.0f);
    // One count is taken after each of the frames 31 to 39. The drops fall on frames 32, 35 and
    // 38, three apart. All three assets are old enough by the first drop, so the slow decline
    // comes from the limit of one unload per sweep.
    std::vector<std::size_t> counts;
    for (int i = 0; i < 9; ++i) {
        Frame(1.0f);
        counts.push_back(loader.LoadedCount());
    }
    // A sweep runs on every third one-second frame (the sum must exceed 2 s) and unloads at
    // most one asset.
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 2, 2, 2, 1, 1, 1, 0, 0}));
}

TEST_F(AssetManagerTest, SweepClockRunsOnlyWhileSomethingIsLoaded) {
    Frame(1.5f);
    Frame(1.5f);
    EXPECT_FLOAT_EQ(loader.UpdateTime, 0.0f);
    AddTable("a_txtpkg");
    Request("a_txtpkg");
    Frame(1.5f);
    // Only the frame after the request counts; the 3 s spent with nothing loaded are not carried
    // over. 1.5 s is also below the 2 s that set off a sweep, so the clock has not started again.
    EXPECT_FLOAT_EQ(loader.UpdateTime, 1.5f);
}

TEST_F(AssetManagerTest, ReferenceCounting) {
    // The return value says whether no references are left, which also holds for a name that was
    // never requested.
    EXPECT_TRUE(loader.DeleteAsset("never_txtpkg"));

    AddTable("a_txtpkg");
    Request("a_txtpkg");
    Request("a_txtpkg");
    // No frame has run yet: references are counted when the request is made, not when its callback
    // arrives. The first release takes the count from 2 to 1 and answers false, the second takes
    // it to 0 and answers true.
    EXPECT_FALSE(loader.DeleteAsset("a_txtpkg"));
    EXPECT_TRUE(loader.DeleteAsset("a_txtpkg"));
    // Releasing once too often does not drive the count below zero...
    EXPECT_TRUE(loader.DeleteAsset("a_txtpkg"));
    EXPECT_EQ(loader.GetLocalAssetFinsishInfo("a_txtpkg")->m_nRefCount, 0);
    // ...so two new holders still need two releases.
    Request("a_txtpkg");
    Request("a_txtpkg");
    EXPECT_FALSE(loader.DeleteAsset("a_txtpkg"));
    // One of the two new references remains, so the record is back to Finish and no longer waits
    // to be unloaded.
    EXPECT_EQ(loader.GetLocalAssetFinsishInfo("a_txtpkg")->m_eStatus, ELoadStatus::Finish);
}

TEST_F(AssetManagerTest, WithdrawnRequestGetsNoCallback) {
    AddTable("a_txtpkg");
    auto answer = Request("a_txtpkg");
    // Giving the id also takes back the callback that this request was still waiting for.
    EXPECT_TRUE(loader.DeleteAsset("a_txtpkg", answer->id));
    Frame();
    EXPECT_TRUE(rec.calls.empty());

    eng::LogCapture log;
    // An unknown name still answers true when an id is given, but it is logged as an error.
    EXPECT_TRUE(loader.DeleteAsset("nope_txtpkg", 7));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Delete not exist asset : nope_txtpkg"));
}

TEST_F(AssetManagerTest, MissingAndNamelessRequests) {
    eng::LogCapture log;
    EXPECT_FALSE(Request("none_txtpkg"));
    EXPECT_FALSE(Request("MainUI_uipkg", "", EAssetType::UI));
    EXPECT_FALSE(Request(""));
    EXPECT_FALSE(RequestBundle(""));
    // Each failed request logs one error, in the order of the calls. The first two messages also
    // show that the folder depends on the asset type: tables come from ResTxt, interface packages
    // from BuildResData/ResUI/UIPKG.
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        (std::vector<std::string>{"ResTxt/none_txtpkg: Load resource error!!!",
                                  "BuildResData/ResUI/UIPKG/MainUI_uipkg: Load resource error!!!",
                                  "LoadLocalResource failed asset name is null",
                                  "LoadlocalAsset failed asset name is null"}));
    EXPECT_EQ(loader.LoadedCount(), 0u);
    // Nothing was recorded, so the file is found once it exists.
    AddTable("none_txtpkg");
    EXPECT_TRUE(Request("none_txtpkg"));
}

TEST_F(AssetManagerTest, ForceRemoveUnloadsOnlyAssetsWaitingToBeUnloaded) {
    AddTable("a_txtpkg");
    Request("a_txtpkg");
    Frame();
    rec.calls.clear();
    // The request still holds a reference, so this call must leave the asset alone. The same call
    // works below, once the release has brought the count to zero.
    loader.ForceRemoveResource("a_txtpkg");
    EXPECT_TRUE(loader.GetLocalAssetFinsishInfo("a_txtpkg"));
    loader.DeleteAsset("a_txtpkg");
    loader.ForceRemoveResource("a_txtpkg");
    EXPECT_FALSE(loader.GetLocalAssetFinsishInfo("a_txtpkg"));
    // The store underneath has to forget the asset too, or a later request could be served the old
    // object.
    EXPECT_FALSE(eng::ResourceStore::Main().IsCached("ResTxt/a_txtpkg"));
}

TEST_F(AssetManagerTest, OneBundleFetchCompletesPerFrame) {
    for (const char* name : {"a_uipkg", "b_uipkg", "c_uipkg"}) {
        AddBundle(name);
        ASSERT_TRUE(RequestBundle(name));
    }
    // Unlike resources, bundles begin in the loading list and move to the finished one when their
    // fetch is taken up.
    EXPECT_EQ(loader.LoadingCount(), 3u);
    // All three fetches are complete before the first frame counts. That makes the one finish per
    // frame the loader's own limit and not an effect of file timing, and it lets the order of the
    // requests decide the order of the finishes.
    WaitForFetches({"a_uipkg", "b_uipkg", "c_uipkg"});
    Frame();
    EXPECT_EQ(rec.Finished(), std::vector<std::string>{"a_uipkg"});
    Frame();
    Frame();
    EXPECT_EQ(rec.Finished(), (std::vector<std::string>{"a_uipkg", "b_uipkg", "c_uipkg"}));
    EXPECT_EQ(loader.LoadingCount(), 0u);
    EXPECT_EQ(loader.GetLocalAssetFinsishInfo("b_uipkg")->m_eStatus, ELoadStatus::Finish);

    // The finish hands over the fetch, whose bytes open as a bundle.
    auto fetch = rec.calls.back().fetch;
    ASSERT_TRUE(fetch);
    ASSERT_TRUE(fetch->Bundle());
    EXPECT_EQ(fetch->Bundle()->EntryNames(), std::vector<std::string>{"c_uipkg.bytes"});
    // Progress went to every waiting request before its finish, up to 1.
    for (const auto& c : rec.calls) {
        if (c.what == "progress") {
            EXPECT_GE(c.progress, 0.0f);
            EXPECT_LE(c.progress, 1.0f);
        }
    }
}

TEST_F(AssetManagerTest, SecondBundleRequestSharesTheFetchAndTheFirstCallback) {
    AddBundle("a_uipkg");
    auto first = RequestBundle("a_uipkg");
    auto second = loader.LoadLocalAsset(EAssetType::UI, "a_uipkg", rec.BundleFinish(), {},
                                        std::any(std::string("second")));
    // The second request joins the record that is still loading, raising its count to 2 instead of
    // starting another fetch.
    EXPECT_EQ(loader.GetLocalAssetLoadingInfo("a_uipkg")->m_nRefCount, 2);
    FramesUntil([&] { return !rec.Finished().empty(); });
    ASSERT_EQ(rec.Finished().size(), 1u);
    EXPECT_EQ(rec.calls.back().id, first->id);
    // This is the first request's parameter, which RequestBundle sets to the name. The text
    // "second" never reaches a callback.
    EXPECT_EQ(rec.calls.back().param, "a_uipkg");
    EXPECT_NE(first->id, second->id);
}

TEST_F(AssetManagerTest, FailedFetchIsDroppedWithoutCallbacks) {
    eng::LogCapture log;
    RequestBundle("gone_uipkg");
    // A failed fetch leaves the loading list as a finished one does, so an empty list alone does
    // not mean success. The checks below therefore look for a missing record and a logged error.
    FramesUntil([&] { return loader.LoadingCount() == 0; });
    EXPECT_TRUE(rec.Finished().empty());
    EXPECT_FALSE(loader.GetLocalAssetFinsishInfo("gone_uipkg"));
    const auto errors = log.Texts(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the fixed start and the end of the message are compared, because the path between them
    // depends on the test's directories.
    EXPECT_TRUE(errors[0].starts_with("load asset error name is gone_uipkg  error : "))
        << errors[0];
    EXPECT_NE(errors[0].find("gone_uipkg.assetBundle: file not found"), std::string::npos);
}

TEST_F(AssetManagerTest, BundleReleasedBeforeItArrivesNeverCallsBack) {
    AddBundle("a_uipkg");
    RequestBundle("a_uipkg");
    EXPECT_TRUE(loader.DeleteAsset("a_uipkg"));
    EXPECT_EQ(loader.GetLocalAssetLoadingInfo("a_uipkg")->m_eStatus, ELoadStatus::Delete);
    // The release only marks the record. The fetch still runs to its end, and the record then
    // moves to the finished list with its Delete mark and without calling anyone.
    FramesUntil([&] { return loader.LoadingCount() == 0; });
    EXPECT_TRUE(rec.Finished().empty());
    auto info = loader.GetLocalAssetFinsishInfo("a_uipkg");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_eStatus, ELoadStatus::Delete);
    // Let go of the record before waiting for the sweep to unload it.
    info.reset();
    // It is unloaded like any other released asset.
    FramesUntil([&] { return loader.LoadedCount() == 0; }, 1.0f);
}

TEST_F(AssetManagerTest, WhereBundleFilesAreReadFrom) {
    streaming.Write("ResBundle/LoadingUI_uipkg.assetBundle", "s");
    // Where a file exists in both places, the two copies differ in content, so the bytes read at
    // the end show which one was used. The loading screen comes from streaming despite its private
    // copy, while the sound package uses the private one.
    data.Write("android/ResBundle/LoadingUI_uipkg.assetBundle", "private copy, not used");
    streaming.Write("ResTxt/HeroConfig_txtpkg.bytes", "shipped");
    streaming.Write("ResBundle/x_soundpkg.assetBundle", "shipped, not used");
    data.Write("android/ResBundle/x_soundpkg.assetBundle", "private");

    eng::LogCapture log;
    RequestBundle("LoadingUI_uipkg");
    RequestBundle("HeroConfig_txtpkg", EAssetType::Txt);
    RequestBundle("x_soundpkg", EAssetType::Sound);
    // Only reads from streaming log this message, so the sound package is absent from the list.
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Message),
        (std::vector<std::string>{
            "LoadFromStreaming  strPath=" + streaming / "ResBundle/LoadingUI_uipkg.assetBundle",
            "LoadFromStreaming  strPath=" + streaming / "ResTxt/HeroConfig_txtpkg.bytes"}));
    // This has to be read before the frames below run, because a completed fetch takes its record
    // out of the loading list.
    EXPECT_EQ(loader.GetLocalAssetLoadingInfo("x_soundpkg")->m_fetch->Url(),
              "file:///" + data / "android/ResBundle/x_soundpkg.assetBundle");

    FramesUntil([&] { return loader.LoadingCount() == 0; });
    // Looks in the finished list without a null check, so it may be called only once the names
    // have arrived there.
    auto text = [&](const char* name) {
        const auto& bytes = loader.GetLocalAssetFinsishInfo(name)->m_fetch->Bytes();
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text("LoadingUI_uipkg"), "s");
    EXPECT_EQ(text("HeroConfig_txtpkg"), "shipped");
    EXPECT_EQ(text("x_soundpkg"), "private");

    // A private table wins over the shipped one.
    data.Write("android/ResTxt/SceneConfig_txtpkg.bytes", "private table");
    // Earlier messages are dropped so that an empty list speaks for the next request alone.
    log.Clear();
    RequestBundle("SceneConfig_txtpkg", EAssetType::Txt);
    EXPECT_TRUE(log.Texts(eng::LogLevel::Message).empty());
}

TEST_F(AssetManagerTest, ScriptPackagesFallBackToStreamingWhenNoPrivateCopyExists) {
    eng::LogCapture log;
    RequestBundle("boot_luapkg", EAssetType::Lua);
    // This test writes no boot package anywhere, since the choice of path is logged at the
    // request, whether or not the file exists.
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Message,
                     "LoadFromStreaming  strPath=" + streaming / "ResLua/boot_luapkg.assetBundle"));
    data.Write("android/ResLua/main_luapkg.assetBundle", "x");
    log.Clear();
    RequestBundle("main_luapkg", EAssetType::Lua);
    EXPECT_TRUE(log.Texts(eng::LogLevel::Message).empty());
    // Both fetches are seen through before the test ends; the outcome does not matter here.
    FramesUntil([&] { return loader.LoadingCount() == 0; });
}

TEST_F(AssetManagerTest, UnloadingABundleRecordFreesItsFetchAndBundle) {
    AddBundle("a_uipkg");
    RequestBundle("a_uipkg");
    FramesUntil([&] { return !rec.Finished().empty(); });
    // Own pointers to the fetch and the bundle keep both objects around after the record is gone,
    // so their state can still be examined.
    auto fetch = rec.calls.back().fetch;
    auto bundle = fetch->Bundle();
    ASSERT_TRUE(bundle);
    rec.calls.clear();
    loader.DeleteAsset("a_uipkg");
    loader.ForceRemoveResource("a_uipkg");
    // The objects are still held here, so waiting for the last pointer to go would free nothing.
    // The loader has to unload the bundle and dispose of the fetch itself.
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_TRUE(fetch->IsDisposed());
    EXPECT_TRUE(fetch->Bytes().empty());
}

TEST_F(AssetManagerTest, ThrowingCallbackIsNotDeliveredAgain) {
    AddTable("a_txtpkg");
    AddTable("b_txtpkg");
    int calls = 0;
    loader.LoadLocalResource(
        EAssetType::Txt, "a_txtpkg",
        game::LoadLocalResourceCallback::Closure([&](EAssetType, const std::string&,
                                                     const std::shared_ptr<eng::Asset>&,
                                                     std::int32_t, const std::any&) {
            ++calls;
            throw std::runtime_error("boom");
        }),
        {}, {});
    Request("b_txtpkg");
    // The exception passes through the loader and out of the frame before b is reached. The
    // request for a must already be off the list by then, or the next frame would call it again
    // and throw once more.
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_EQ(calls, 1);
    // The frame driver catches it; the next tick goes on with what was not reached.
    Frame();
    EXPECT_EQ(calls, 1);
    // The request for b was neither lost nor delivered twice because of the failure before it.
    EXPECT_EQ(rec.Finished(), std::vector<std::string>{"b_txtpkg"});
}

}  // namespace
