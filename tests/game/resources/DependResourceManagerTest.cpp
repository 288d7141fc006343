/*
 * Exercises the parsing of a dependency list and the way a request for a screen waits for the
 * resources listed for it. The parser test feeds literal text to a static function. The fixture
 * tests that need a list write it into the private data folder and call InitDependInfo before the
 * request, then run frames and release through the singleton. Outcomes are read from the callback
 * names gathered in arrived and from the reference counts kept by AssetManager. Dependencies are
 * loaded only in tests that switch isUseBundle on before the request, because the fixture starts
 * each test with it off.
 */
#include "game/resources/DependResourceManager.h"

#include "engine/core/Log.h"
#include "tests/game/resources/ResourceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::AssetManager;
using game::DependMap;
using game::DependResourceManager;
using game::ResourceBack;
using game::ResourceManager;

TEST(DependInfo, ParsesEntriesDependenciesAndStopsAtARepeatedName) {
    struct Case {
        const char* text;
        DependMap expected;
        const char* warning;
    };
    // "$" parts entries, the first ":" ends the name, and "#" parts dependencies. A second ":"
    // ends the dependency list, so "x_atlaspkg:ignored#too" yields just x_atlaspkg. White space
    // around names and empty pieces are dropped. In the repeat case a_uipkg comes back as entry 3,
    // counted from 1: its first value x stays, and c_uipkg is not reached.
    const Case cases[] = {
        {"MainUI_uipkg:a_atlaspkg#b_fontpkg$Other_uipkg",
         {{"MainUI_uipkg", {"a_atlaspkg", "b_fontpkg"}}, {"Other_uipkg", {}}},
         nullptr},
        {"a_uipkg:x_atlaspkg:ignored#too$b_uipkg:",
         {{"a_uipkg", {"x_atlaspkg"}}, {"b_uipkg", {}}},
         nullptr},
        {"a_uipkg:x$b_uipkg:y$a_uipkg:z$c_uipkg:w",
         {{"a_uipkg", {"x"}}, {"b_uipkg", {"y"}}},
         "DependResourceManager deps.txt entry 3: name \"a_uipkg\" appears again; the rest of "
         "the list is not read"},
        {"a_uipkg : x # y \r\n$\n$ b_uipkg\n", {{"a_uipkg", {"x", "y"}}, {"b_uipkg", {}}}, nullptr},
        {"a_uipkg:x##y#", {{"a_uipkg", {"x", "y"}}}, nullptr},
    };
    for (const auto& c : cases) {
        eng::LogCapture log;
        EXPECT_EQ(DependResourceManager::ParseDependInfo(c.text, "deps.txt"), c.expected) << c.text;
        // A null warning demands silence at every level, not just an absence of warnings.
        if (c.warning)
            EXPECT_EQ(log.Texts(eng::LogLevel::Warning), std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(log.Lines().empty()) << c.text;
    }
}

class DependResourceManagerTest : public testing_support::ResourceFixture {
  protected:
    // The base constructor resets the singletons before this member is initialised, so the
    // reference binds to the new instance. Calling ResetInstance in the middle of a test would not
    // rebind it.
    DependResourceManager& depends = DependResourceManager::Instance();
    std::vector<std::string> arrived;

    // The name is captured by value because the callback runs in a later frame, when the argument
    // is gone.
    ResourceBack Back(const std::string& who) {
        return ResourceBack::Closure([this, who] { arrived.push_back(who); });
    }
    void AddPanel(const std::string& name) {
        assets.Write("BuildResData/ResUI/UIPKG/" + name + ".bytes", name);
    }
    void AddAtlas(const std::string& name) {
        assets.Write("BuildResData/ResUI/Atlas/" + name + ".bytes", name);
    }
    // Gives -1 when the loader has no finished entry, which keeps "not loaded" apart from "loaded
    // and fully released", where the entry remains with a count of 0.
    int RefCount(const std::string& name) {
        auto info = AssetManager::Instance().GetLocalAssetFinsishInfo(name);
        return info ? info->m_nRefCount : -1;
    }
};

TEST_F(DependResourceManagerTest, ReadsTheListFromThePrivateDataFolder) {
    eng::LogCapture log;
    depends.InitDependInfo();
    const std::string file = data / "android/ResBundle/Depends.assetBundle";
    // A missing list produces one warning from the file reader and then one from the manager, in
    // that order.
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning),
              (std::vector<std::string>{"LoadStringFile. Path Inexistent: " + file,
                                        "DependResourceManager   data==null"}));
    EXPECT_TRUE(depends.DependsData().empty());

    // The list starts with a UTF-8 byte order mark. If it were kept, the first key would not equal
    // "MainUI_uipkg" and its dependencies would not be found.
    data.Write("android/ResBundle/Depends.assetBundle", "\xEF\xBB\xBFMainUI_uipkg:a_atlaspkg");
    depends.InitDependInfo();
    EXPECT_EQ(depends.DependsData(), (DependMap{{"MainUI_uipkg", {"a_atlaspkg"}}}));
}

TEST_F(DependResourceManagerTest, WithoutBundlesAScreenRequestIsAPlainRequest) {
    AddPanel("MainUI_uipkg");
    AddAtlas("a_atlaspkg");
    data.Write("android/ResBundle/Depends.assetBundle", "MainUI_uipkg:a_atlaspkg");
    depends.InitDependInfo();

    depends.CreateResource("MainUI_uipkg", Back("main"));
    // Delivery waits for the loader's tick, even for a file that is already there.
    EXPECT_TRUE(arrived.empty());
    Frame();
    EXPECT_EQ(arrived, std::vector<std::string>{"main"});
    // The listed dependency was not loaded.
    EXPECT_EQ(RefCount("a_atlaspkg"), -1);
    EXPECT_EQ(RefCount("MainUI_uipkg"), 1);
    EXPECT_TRUE(ResourceManager::Instance().GetResource("MainUI_uipkg"));

    depends.ReleaseResource("MainUI_uipkg");
    EXPECT_EQ(RefCount("MainUI_uipkg"), 0);
    EXPECT_TRUE(depends.LiveRequests().empty());
    // No live request is left for this name, so the extra release must not push the count below 0.
    depends.ReleaseResource("MainUI_uipkg");
    EXPECT_EQ(RefCount("MainUI_uipkg"), 0);
}

TEST_F(DependResourceManagerTest, DependencyChainArrivesInTheTickOfItsLastDependency) {
    game::ResourceManager::isUseBundle = true;
    AddPanel("MainUI_uipkg");
    AddAtlas("a_atlaspkg");
    AddAtlas("b_atlaspkg");
    data.Write("android/ResBundle/Depends.assetBundle", "MainUI_uipkg:a_atlaspkg#b_atlaspkg");
    depends.InitDependInfo();

    depends.CreateResource("MainUI_uipkg", Back("main"));
    // Dependencies first; the panel itself only once both have arrived.
    EXPECT_EQ(RefCount("a_atlaspkg"), 1);
    EXPECT_EQ(RefCount("b_atlaspkg"), 1);
    EXPECT_EQ(RefCount("MainUI_uipkg"), -1);
    // One frame is enough for the whole chain: the second atlas to arrive triggers the panel
    // request, and the same tick serves it.
    Frame();
    EXPECT_EQ(arrived, std::vector<std::string>{"main"});
    // The index has moved past both listed dependencies, hence 2.
    EXPECT_EQ(depends.LiveRequests().front()->dependBackIndex, 2);

    // A single release gives back the panel and both atlases.
    depends.ReleaseResource("MainUI_uipkg");
    for (const char* name : {"a_atlaspkg", "b_atlaspkg", "MainUI_uipkg"})
        EXPECT_EQ(RefCount(name), 0) << name;
}

TEST_F(DependResourceManagerTest, ReleaseTakesTheOldestRequestOfTheName) {
    AddPanel("MainUI_uipkg");
    depends.CreateResource("MainUI_uipkg", Back("first"));
    depends.CreateResource("MainUI_uipkg", Back("second"));
    Frame();
    EXPECT_EQ(arrived, (std::vector<std::string>{"first", "second"}));
    depends.ReleaseResource("MainUI_uipkg");
    ASSERT_EQ(depends.LiveRequests().size(), 1u);
    EXPECT_EQ(RefCount("MainUI_uipkg"), 1);
    // Invoking the surviving request's callback by hand shows which one is left. Had the newer
    // request been released instead, this would append "first".
    depends.LiveRequests().front()->resourceBack();
    EXPECT_EQ(arrived.back(), "second");
}

TEST_F(DependResourceManagerTest, RequestReleasedWhileLoadingStaysQuiet) {
    game::ResourceManager::isUseBundle = true;
    AddPanel("MainUI_uipkg");
    AddAtlas("a_atlaspkg");
    data.Write("android/ResBundle/Depends.assetBundle", "MainUI_uipkg:a_atlaspkg");
    depends.InitDependInfo();

    // Others hold the panel and the atlas, so their entries outlive the release below and
    // the atlas still calls back.
    ResourceManager::Instance().CreateResource("MainUI_uipkg", {});
    ResourceManager::Instance().CreateResource("a_atlaspkg", {});
    depends.CreateResource("MainUI_uipkg", Back("released"));
    // Released before any tick, so the atlas arrives for a request that no longer exists.
    depends.ReleaseResource("MainUI_uipkg");
    // The second frame gives a wrongly issued panel request time to show up.
    Frame();
    Frame();
    EXPECT_TRUE(arrived.empty());
    // The released request asked for no panel and gave back only what it took.
    EXPECT_EQ(RefCount("MainUI_uipkg"), 1);
    // The atlas was held twice, by the plain request and by the released one, and is back to the
    // plain request's 1.
    EXPECT_EQ(RefCount("a_atlaspkg"), 1);
}

TEST_F(DependResourceManagerTest, MissingDependencyHoldsTheResourceBack) {
    game::ResourceManager::isUseBundle = true;
    AddPanel("MainUI_uipkg");
    data.Write("android/ResBundle/Depends.assetBundle", "MainUI_uipkg:gone_atlaspkg");
    depends.InitDependInfo();
    eng::LogCapture log;
    depends.CreateResource("MainUI_uipkg", Back("main"));
    Frame();
    // The panel file exists, yet the callback stays away because its only dependency failed to
    // load.
    EXPECT_TRUE(arrived.empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "BuildResData/ResUI/Atlas/gone_atlaspkg: Load resource error!!!"));
}

}  // namespace
