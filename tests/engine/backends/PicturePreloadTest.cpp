/*
 * Runs a PicturePreload over a scratch folder of real files and checks, through the software
 * renderer's texture counter and the pixels read back, that pictures become textures ahead of
 * their first drawing. The fixture writes the files, roots the store there and draws one empty
 * frame before a test body runs. The test then steps the preload and draws with the same renderer,
 * so its count of created textures spans both the preload and the later frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/core/Log.h"
#include "engine/media/PicturePreload.h"
#include "engine/media/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "tests/engine/backends/TestMedia.h"

namespace eng {
namespace {

using test::Picture;
using test::RectQuad;

// Column 0 is black and columns 1 to 3 hold the colour, so a sample at (2, 2) reads the colour.
Image Solid(Rgba8 colour) {
    Image image(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            image.Set(x, y, x == 0 ? Rgba8{0, 0, 0, 255} : colour);
    }
    return image;
}

void DrawFrame(Renderer& renderer, const DrawList& list) {
    renderer.Begin(16, 16);
    renderer.Draw(list);
    renderer.End();
}

// The quad has the picture's own 4 by 4 size at the origin, so frame pixel (2, 2) shows picture
// pixel (2, 2).
DrawList Showing(const std::shared_ptr<Asset>& asset) {
    DrawList list;
    list.commands.push_back(Picture(AssetCast<TextureAsset>(asset), RectQuad(0, 0, 4, 4)));
    return list;
}

// A store with two pictures (one in a subfolder), a file that is not a picture and a picture
// file that is damaged.
class PicturePreloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before the writes, which do not create a missing folder.
        std::filesystem::create_directories(dir.File("Sprite"));
        WritePng(Solid({200, 10, 10, 255}), dir.File("Sprite/red.png"));
        WritePng(Solid({10, 10, 200, 255}), dir.File("blue.png"));
        std::ofstream(dir.File("notes.txt")) << "not a picture";
        std::ofstream(dir.File("Sprite/broken.png")) << "not a PNG either";
        // The parent of Sprite is the scratch folder itself, so assets are named from there, as in
        // "Sprite/red".
        store.SetRoot(dir.File("Sprite").parent_path());
        DrawFrame(*renderer, DrawList{});
    }

    test::ScratchDir dir;
    ResourceStore store;
    std::unique_ptr<Renderer> renderer = CreateSoftwareRenderer(nullptr);
};

TEST_F(PicturePreloadTest, MakesEveryPictureReadySoItsFirstDrawingDecodesNothing) {
    LogCapture log;
    PicturePreload preload(store);
    // Counts red, blue and broken: notes.txt is left out, while the damaged picture counts until
    // decoding it fails.
    EXPECT_EQ(preload.Count(), 3u);
    EXPECT_EQ(preload.Step(*renderer, std::chrono::seconds(5)), 2u);
    EXPECT_TRUE(preload.Done());
    EXPECT_EQ(renderer->Stats().texturesCreated, 2);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "broken.png"));

    DrawFrame(*renderer, Showing(store.Load("Sprite/red")));
    // Still two: a picture decoded again for this frame would make it three.
    EXPECT_EQ(renderer->Stats().texturesCreated, 2);
    EXPECT_EQ(renderer->ReadPixels().At(2, 2), (Rgba8{200, 10, 10, 255}));
}

TEST_F(PicturePreloadTest, KeepsPreloadedPicturesWhileNoAssetHoldsThem) {
    PicturePreload preload(store);
    preload.Step(*renderer, std::chrono::seconds(5));
    // Far past the time an unused picture is kept.
    for (int frame = 0; frame < 4000; ++frame)
        DrawFrame(*renderer, DrawList{});
    DrawFrame(*renderer, Showing(store.Load("blue")));
    EXPECT_EQ(renderer->Stats().texturesCreated, 2);
    EXPECT_EQ(renderer->ReadPixels().At(2, 2), (Rgba8{10, 10, 200, 255}));
}

TEST_F(PicturePreloadTest, SpendsItsBudgetAPictureAtATime) {
    LogCapture log;
    PicturePreload preload(store);
    std::size_t made = 0;
    int steps = 0;
    // A zero budget must still get through one file per call, or this loop would never end. Three
    // files take three steps, and the damaged one uses up a step without adding to made.
    while (!preload.Done()) {
        made += preload.Step(*renderer, std::chrono::microseconds(0));
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(made, 2u);
}

TEST(PicturePreload, AStoreWithoutAFolderHasNothingToPreload) {
    ResourceStore store;
    PicturePreload preload(store);
    EXPECT_TRUE(preload.Done());
    auto renderer = CreateSoftwareRenderer(nullptr);
    // Stepping a preload that is already done is allowed and makes nothing.
    EXPECT_EQ(preload.Step(*renderer, std::chrono::seconds(1)), 0u);
}

}  // namespace
}  // namespace eng
