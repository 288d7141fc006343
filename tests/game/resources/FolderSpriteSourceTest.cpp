/*
 * Checks how a sprite name is turned into a frame from a picture in the ResSprite folder, with
 * optional borders from a .slice file beside it. The source reads through a ResourceStore, so each
 * test writes its files under the store's root and then calls Find. Both hits and misses are
 * remembered until the root changes, so files must be in place before the first lookup of their
 * name.
 */
#include "game/resources/FolderSpriteSource.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using testing_support::PngHeader;

class FolderSpriteSourceTest : public ::testing::Test {
  protected:
    FolderSpriteSourceTest() { store.SetRoot(folder.Path()); }

    testing_support::TempFolder folder;
    // Declared before source, which is built from it: members are initialised in declaration
    // order.
    eng::ResourceStore store;
    game::FolderSpriteSource source{store};
};

TEST_F(FolderSpriteSourceTest, PictureGivesAWholeFrameOfItsSize) {
    folder.Write("ResSprite/ui_panel.png", PngHeader(96, 64));
    const eng::SpriteFrame* frame = source.Find("ui_panel");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 96.0f);
    EXPECT_EQ(frame->height, 64.0f);
    // The texture coordinates reach the far edge because the picture is not part of an atlas.
    EXPECT_EQ(frame->uv.u1, 1.0f);
    EXPECT_EQ(frame->borderLeft, 0.0f);
    // The second lookup returns the same frame object instead of building another.
    EXPECT_EQ(source.Find("ui_panel"), frame);
}

TEST_F(FolderSpriteSourceTest, SliceFileGivesTheBorders) {
    folder.Write("ResSprite/ui_button.png", PngHeader(96, 96));
    // The order is left, right, top, bottom.
    folder.Write("ResSprite/ui_button.slice", "12 14 20 22\n");
    const eng::SpriteFrame* frame = source.Find("ui_button");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->borderLeft, 12.0f);
    EXPECT_EQ(frame->borderRight, 14.0f);
    EXPECT_EQ(frame->borderTop, 20.0f);
    EXPECT_EQ(frame->borderBottom, 22.0f);
}

TEST_F(FolderSpriteSourceTest, BrokenSliceFilesAreNamedAndIgnored) {
    struct Case {
        const char* slice;
        const char* message;
    };
    // Too few numbers, a negative number, and borders that do not fit: 60 + 60 = 120 is more than
    // the picture's width of 96.
    const Case cases[] = {
        {"12 14 20",
         "Sprite \"s\": s.slice needs four borders (left right top bottom) of 0 or "
         "more: \"12 14 20\""},
        {"1 -2 3 4",
         "Sprite \"s\": s.slice needs four borders (left right top bottom) of 0 or "
         "more: \"1 -2 3 4\""},
        {"60 60 1 1", "Sprite \"s\": borders \"60 60 1 1\" are wider than the picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slice);
        testing_support::TempFolder own;
        // All cases use the name "s", so each needs its own store and source; a shared source
        // would return the frame remembered from the first case.
        eng::ResourceStore ownStore;
        ownStore.SetRoot(own.Path());
        game::FolderSpriteSource ownSource(ownStore);
        own.Write("ResSprite/s.png", PngHeader(96, 96));
        own.Write("ResSprite/s.slice", c.slice);
        eng::LogCapture capture;
        const eng::SpriteFrame* frame = ownSource.Find("s");
        // A bad slice file costs only the borders; the picture itself is still usable.
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->borderLeft, 0.0f);
        EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, c.message));
    }
}

TEST_F(FolderSpriteSourceTest, UnknownAndUnsafeNamesResolveToNothing) {
    folder.Write("outside.png", PngHeader(8, 8));
    folder.Write("ResSprite/sub/inner.png", PngHeader(8, 8));
    // The files behind "../outside" and "sub/inner" do exist, so a null result for them shows that
    // the name is refused, not that the file is absent.
    for (const char* name : {"missing", "", "../outside", "sub/inner", "a b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(source.Find(name), nullptr);
    }
    // A miss is remembered: a picture added later is not picked up mid-run.
    folder.Write("ResSprite/missing.png", PngHeader(8, 8));
    EXPECT_EQ(source.Find("missing"), nullptr);
}

TEST_F(FolderSpriteSourceTest, AnotherAssetFolderIsLookedUpAfresh) {
    folder.Write("ResSprite/only_here.png", PngHeader(8, 8));
    ASSERT_NE(source.Find("only_here"), nullptr);
    EXPECT_EQ(source.Find("only_later"), nullptr);

    testing_support::TempFolder other;
    other.Write("ResSprite/only_later.png", PngHeader(16, 16));
    // Changing the root drops remembered hits and misses alike: only_here disappears, and
    // only_later, a miss a moment ago, is now found.
    store.SetRoot(other.Path());
    EXPECT_EQ(source.Find("only_here"), nullptr);
    const eng::SpriteFrame* later = source.Find("only_later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->width, 16.0f);
}

}  // namespace
