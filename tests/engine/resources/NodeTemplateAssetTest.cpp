/*
 * Writes small text templates into a temporary folder, loads them through a resource store by path
 * without extension, and checks the resulting node tree or the logged parse error.
 */
#include "engine/resources/NodeTemplateAsset.h"

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "tests/engine/resources/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeTemplateAsset, PanelTemplatesLoadFromTheStoreAndCopyIndependently) {
    testing_support::TempFolder folder;
    folder.Write("BuildResData/ResUI/UIPKG/MainUI_uipkg.node",
                 "node MainUI\n  node bg\n    active false\n  node info\n    node hp\n");
    // Same name with another extension: the store has to choose the .node file over this one.
    folder.Write("BuildResData/ResUI/UIPKG/MainUI_uipkg.bytes", "shadowed by the template");
    eng::ResourceStore store;
    store.SetRoot(folder.Path());

    auto asset =
        eng::AssetCast<eng::NodeTemplateAsset>(store.Load("BuildResData/ResUI/UIPKG/MainUI_uipkg"));
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Template().Name(), "MainUI");
    ASSERT_TRUE(asset->Template().Find("info/hp"));

    auto copy = asset->Copy();
    // Renaming a node in the copy would break the path "info/hp" in the template if the two shared
    // nodes.
    copy->Find("info")->SetName("changed");
    EXPECT_TRUE(asset->Template().Find("info/hp"));
    EXPECT_FALSE(asset->Template().Find("bg")->ActiveSelf());
}

TEST(NodeTemplateAsset, TemplateErrorNamesFileAndLine) {
    testing_support::TempFolder folder;
    // The unknown word is on the second line, so the message must hold the file path followed by
    // ":2:".
    const std::string file = folder.Write("ResEffect/bad_effectpkg.node", "node a\n  bogus 1\n");
    eng::ResourceStore store;
    store.SetRoot(folder.Path());
    eng::LogCapture log;
    EXPECT_FALSE(store.Load("ResEffect/bad_effectpkg"));
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, file + ":2:"));
}

}  // namespace
