/*
 * Exercises World through text scenes, hand-built node trees and several worlds alive at once. In
 * the scene tests a provider hands out sources from a map, and both the Probe components and a
 * scene-loaded listener write to one journal, so a single list shows their relative order. Step()
 * runs a frame, and Take() hands over the journal lines gathered since the last Take(), so a test
 * calls it to discard what its setup produced. The later tests need no scenes and build their
 * worlds directly.
 */
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "tests/engine/core/TestComponents.h"

namespace eng {
namespace {

using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Scenes : public ::testing::Test, public test::WorldFixture {
  protected:
    Scenes()
        : probe_("Probe", [this](ComponentFields& f) {
              // The tag comes from the scene text and prefixes the Recorder's journal lines, so
              // "app" gives "app:Awake" and two probes can be told apart.
              std::string tag;
              f.Read("tag", tag);
              return std::make_unique<Recorder>(&journal, tag);
          }) {
        // An empty optional is how the provider reports an unknown name; LoadScene then logs an
        // error and returns false.
        world.SetSceneProvider([this](std::string_view name) -> std::optional<SceneSource> {
            auto it = scenes.find(std::string(name));
            if (it == scenes.end())
                return std::nullopt;
            return it->second;
        });
        world.AddSceneLoadedListener(
            SceneLoadedCallback::Closure([this](const std::string& name, int index) {
                journal.push_back("loaded " + name + " " + std::to_string(index));
            }));
    }

    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (Node* r : world.Roots())
            names.push_back(r->Name());
        return names;
    }

    // The number in a source is the index that the world reports for the scene, such as 1 for
    // MainScene. Broken fails at its second line, after a valid node line.
    std::map<std::string, SceneSource> scenes = {
        {"Boot",
         {"node AppMain\n  component Probe\n    tag \"app\"\nnode BootOnly\n", "Boot.scene", 0}},
        {"MainScene",
         {"node UIRoot_uipkg\n  node Camera\n    node UIParent\n      component Probe\n        tag "
          "\"ui\"\n",
          "MainScene.scene", 1}},
        {"Broken", {"node A\n  colour red\n", "Broken.scene", 2}},
    };

  private:
    ComponentRegistry::Scoped probe_;
};

TEST_F(Scenes, LoadReplacesSceneNodesButKeepsPersistentOnes) {
    ASSERT_TRUE(world.LoadScene("Boot"));
    world.KeepAcrossLoads(world.FindActive("AppMain"));
    Node* loose = world.CreateRoot("made by code");
    // The reference can be asked whether its node still lives, which the raw pointer cannot once
    // the load has destroyed the node.
    NodeRef looseRef = loose;
    Take();

    ASSERT_TRUE(world.LoadScene("MainScene"));
    // The kept root stays ahead of the new scene's roots. BootOnly is gone, and so is the root
    // made by code: being kept is what saves a node, not where it came from.
    EXPECT_THAT(RootNames(), ElementsAre("AppMain", "UIRoot_uipkg"));
    EXPECT_FALSE(looseRef.IsAlive());
    EXPECT_EQ(world.ActiveSceneName(), "MainScene");
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_NE(world.FindActive("UIRoot_uipkg/Camera/UIParent"), nullptr);
    // No "app" line appears, because a kept node is not awakened or enabled a second time.
    EXPECT_THAT(Take(), ElementsAre("ui:Awake", "ui:OnEnable"));
}

TEST_F(Scenes, LoadedNotificationArrivesOnALaterFrame) {
    world.LoadScene("Boot");
    // Awake and OnEnable run inside LoadScene itself; the notification, Start and Update wait for
    // the next Step().
    EXPECT_THAT(Take(), ElementsAre("app:Awake", "app:OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("loaded Boot 0", "app:Loaded(0)", "app:Start", "app:Update"));

    Recorder* app = world.FindActive("AppMain")->GetComponent<Recorder>();
    world.KeepAcrossLoads(app->node());
    // The first update has already happened, so the next Step() brings the count to 2 and loads
    // from inside an Update. Testing for exactly 2 keeps later updates from loading again.
    app->onUpdate = [this](Recorder& self) {
        if (self.updates == 2)
            world.LoadScene("MainScene");
    };
    Step();
    EXPECT_THAT(Take(), ElementsAre("app:Update", "ui:Awake", "ui:OnEnable"));
    Step();
    // The kept component also hears about the new scene, and hears it before the new scene's own
    // component.
    EXPECT_THAT(Take(), ElementsAre("loaded MainScene 1", "app:Loaded(1)", "ui:Loaded(1)",
                                    "ui:Start", "app:Update", "ui:Update"));
}

TEST_F(Scenes, AsyncLoadHappensAtTheStartOfTheNextFrame) {
    world.LoadScene("Boot");
    world.KeepAcrossLoads(world.FindActive("AppMain"));
    Step();
    Take();

    world.LoadSceneAsync("MainScene");
    // The request alone changes nothing: the old nodes stay and the new ones are absent until the
    // next frame begins.
    EXPECT_EQ(world.FindActive("UIParent"), nullptr);
    EXPECT_NE(world.FindActive("BootOnly"), nullptr);
    Step();
    EXPECT_EQ(world.FindActive("BootOnly"), nullptr);
    // Since the load comes first in the frame, its notification, Start and Update fit into the
    // same Step(), unlike a load made from an Update.
    EXPECT_THAT(Take(),
                ElementsAre("ui:Awake", "ui:OnEnable", "loaded MainScene 1", "app:Loaded(1)",
                            "ui:Loaded(1)", "ui:Start", "app:Update", "ui:Update"));
}

TEST_F(Scenes, FailedLoadsAreLoggedAndKeepTheCurrentScene) {
    LogCapture log;
    world.LoadScene("Boot");
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    EXPECT_FALSE(world.LoadScene("Broken"));
    world.LoadSceneAsync("Nowhere");
    Step();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"LoadScene: unknown scene \"Nowhere\"",
                                        "Broken.scene:2: A: unknown node property 'colour'",
                                        "LoadScene: unknown scene \"Nowhere\""}));
    // Node A from Broken's valid first line is not left behind, and BootOnly has not been removed,
    // so a failed load leaves the old tree whole.
    EXPECT_THAT(RootNames(), ElementsAre("AppMain", "BootOnly"));
    EXPECT_EQ(world.ActiveSceneName(), "Boot");
}

TEST(WorldLookup, GlobalFindSeesOnlyActiveNodes) {
    World world;
    Node* ui = world.CreateRoot("UIRoot");
    Node* parent = ui->CreateChild("UIParent");
    Node* hidden = parent->CreateChild("LoginUI");
    hidden->SetActive(false);
    hidden->CreateChild("inner");
    Node* second = world.CreateRoot("Other")->CreateChild("LoginUI");
    Node* dimmed = world.CreateRoot("Dimmed");
    dimmed->CreateChild("Camera");
    dimmed->SetActive(false);

    struct Case {
        const char* name;
        const Node* expected;
    };
    // A bare name matches at any depth, while a leading slash ties the path to a root, so
    // "/UIParent" finds nothing. "inner" and "Camera" are not switched off themselves but sit
    // below a node that is.
    const Case cases[] = {
        {"LoginUI", second},  // the inactive one is passed over
        {"inner", nullptr},           {"UIParent", parent},   {"UIRoot/UIParent", parent},
        {"/UIRoot/UIParent", parent}, {"/UIParent", nullptr}, {"UIRoot/UIParent/LoginUI", nullptr},
        {"Other/LoginUI", second},    {"Camera", nullptr},    {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(world.FindActive(c.name), c.expected) << c.name;
}

TEST(WorldInstantiate, CopiesUnderAParentOrAsARoot) {
    World world;
    auto tmpl = std::make_unique<Node>("item");
    tmpl->CreateChild("Label");
    Node* list = world.CreateRoot("list");
    Node* a = Instantiate(*tmpl, list);
    Node* b = Instantiate(*tmpl, nullptr);
    EXPECT_EQ(a->Parent(), list);
    EXPECT_EQ(b->GetWorld(), &world);
    // The list is root 0, so the copy made without a parent is root 1.
    EXPECT_EQ(b->SiblingIndex(), 1);
    EXPECT_NE(a->Find("Label"), tmpl->Find("Label"));
}

}  // namespace
}  // namespace eng

TEST(WorldCurrent, TheNewestLiveWorldIsCurrentInAnyDestructionOrder) {
    auto first = std::make_unique<eng::World>();
    auto second = std::make_unique<eng::World>();
    EXPECT_EQ(eng::World::Current(), second.get());
    // Removing an older world must not disturb the current one; the same is tried again below with
    // a third world in place.
    first.reset();
    EXPECT_EQ(eng::World::Current(), second.get());
    auto third = std::make_unique<eng::World>();
    second.reset();
    EXPECT_EQ(eng::World::Current(), third.get());
    third.reset();
    EXPECT_EQ(eng::World::Current(), nullptr);
}
