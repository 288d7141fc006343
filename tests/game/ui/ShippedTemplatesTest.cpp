/*
 * Parses the panel templates and scenes found in the content folder with the game's own setup and
 * reports what fails to load. Pictures are first copied to a temporary resource store, then each
 * panel is parsed and its node tree searched for widgets without art. Scenes are only parsed.
 * Problems are recorded as failures instead of ending the run, so one pass names them across
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"
#include "game/setup/GameSetup.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    return root ? fs::path(root) : fs::current_path();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every widget of a tree that points at art which is not there, as "NODE: what".
void CollectMissingArt(const eng::Node& node, std::vector<std::string>& out) {
    if (const auto* texture = node.GetComponent<eng::UITexture>()) {
        // A fully transparent texture widget draws nothing, so it may go without a picture.
        if (!texture->Texture() && texture->GetColor().a > 0.0f)
            out.push_back(node.Path() + ": texture widget shows no picture");
    }
    if (const auto* sprite = node.GetComponent<eng::Sprite>()) {
        if (!sprite->SpriteName().empty() && !eng::Sprite::Source())
            out.push_back(node.Path() + ": sprite \"" + sprite->SpriteName() +
                          "\" has no sprite source");
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        CollectMissingArt(*node.Child(i), out);
}

// Loads every panel template and scene the game ships, as the game would, and names the file
// and node of anything unknown: widget types, fields, node references, pictures.
TEST(ShippedTemplatesTest, EveryPanelAndSceneLoadsAndFindsItsArt) {
    // The setup comes before any parsing, since the templates use the game's own widget types.
    game::SetUpGame();
    testing_support::TempFolder store;
    const fs::path uiDir = SourceDir() / "content" / "ui";
    // Pictures get a pass of their own because directory order is unspecified: a panel could
    // otherwise be parsed before its picture was copied.
    for (const auto& entry : fs::directory_iterator(uiDir)) {
        if (entry.path().extension() == ".png")
            store.Write("BuildResData/ResUI/UIPKG/" + entry.path().filename().string(),
                        ReadFile(entry.path()));
    }
    eng::ResourceStore::Main().SetRoot(store.Path());

    int panels = 0;
    for (const auto& entry : fs::directory_iterator(uiDir)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with("_uipkg.node"))
            continue;
        ++panels;
        SCOPED_TRACE(file);
        // Catching inside the loop turns a broken template into a failure for that file and lets
        // the others still be checked.
        try {
            auto root = eng::ParseNodeTemplate(ReadFile(entry.path()), "content/ui/" + file);
            EXPECT_EQ(root->Name() + "_uipkg.node", file) << "a panel is named after its file";
            std::vector<std::string> missing;
            CollectMissingArt(*root, missing);
            for (const auto& problem : missing)
                ADD_FAILURE() << "content/ui/" << file << ": " << problem;
        } catch (const eng::TemplateError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Guards against passing without work: if the name filter matched nothing, the loop would
    // report no problem at all.
    EXPECT_GE(panels, 6);

    for (const auto& entry : fs::directory_iterator(SourceDir() / "content" / "scenes")) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".node")
            continue;
        SCOPED_TRACE(file);
        try {
            eng::ParseNodeTemplates(ReadFile(entry.path()), "content/scenes/" + file);
        } catch (const eng::TemplateError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // The main store outlives this test, so it must stop pointing at the temporary folder.
    eng::ResourceStore::Main().Reset();
}

}  // namespace
