/*
 * Draws short command lists with the software renderer and judges them by the pixels read back and
 * by the counters in Stats. Colours are compared with a tolerance, and text by its bounding box or
 * a count of matching pixels, since glyph shapes depend on the fonts at hand. One renderer serves
 * a whole test, so textures, text rasters and counters carry over from frame to frame. The cache
 * tests build on this: they draw a list again with a small change and look at how far the counters
 * moved.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/core/Log.h"
#include "tests/engine/backends/SharedFonts.h"
#include "tests/engine/backends/TestMedia.h"

namespace eng {
namespace {

using namespace test;

// Lets each channel, alpha too, be off by the tolerance, since rounding may give 127 or 128 for a
// half blend.
bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// The bounding box of pixels that differ from `background`; width 0 when there are none.
struct Box {
    // Starts inside out, the low corner at 1048576 and the high one at -1, so the first ink pixel
    // sets both ends and a box without ink keeps x1 < x0.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    // x1 is the last ink column itself, hence the + 1: ink from 10 to 14 is 5 wide.
    int Width() const { return x1 < x0 ? 0 : x1 - x0 + 1; }
    int Height() const { return y1 < y0 ? 0 : y1 - y0 + 1; }
};

// A pixel is ink once a channel is more than 8 off the background. That is wider than Near's
// default, so the faintest antialiased fringe does not stretch the box.
Box InkBox(const Image& image, Rgba8 background) {
    Box box;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (!Near(image.At(x, y), background, 8)) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

int CountWhere(const Image& image, bool (*pred)(Rgba8)) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += pred(image.At(x, y)) ? 1 : 0;
    return n;
}

// A 4 x 4 picture in four single-colour quarters: red, green / blue, white.
Image Quarters() {
    Image image(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool right = x >= 2, bottom = y >= 2;
            image.Set(x, y, bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
        }
    }
    return image;
}

class SoftwareRendererTest : public ::testing::Test {
  protected:
    Image Render(const DrawList& list, int width = 80, int height = 80) {
        renderer->Begin(width, height);
        renderer->Draw(list);
        renderer->End();
        return renderer->ReadPixels();
    }

    // Made anew with each test's fixture, so the counters start from zero. The fonts it is given
    // outlive it, being a static inside SharedFonts.
    std::unique_ptr<Renderer> renderer = CreateSoftwareRenderer(&SharedFonts());
};

TEST_F(SoftwareRendererTest, FillsBlendOverTheClearColour) {
    DrawList list;
    list.clearColor = Color::FromBytes(0, 0, 255);
    list.commands.push_back(Fill(10, 10, 30, 30, Color::FromBytes(255, 0, 0)));
    // Overlaps the red square from 20 to 39 and covers bare blue beyond it, so the same half green
    // is checked over two colours, with about 128 from each side.
    list.commands.push_back(Fill(20, 20, 40, 40, Color{0, 1, 0, 0.5f}));
    list.commands.push_back(Fill(0, 70, 80, 10, Color{1, 1, 1, 0}));
    const Image frame = Render(list);
    ASSERT_EQ(frame.Width(), 80);
    ASSERT_EQ(frame.Height(), 80);
    EXPECT_TRUE(Near(frame.At(5, 5), kBlue));
    EXPECT_TRUE(Near(frame.At(15, 15), kRed));
    EXPECT_TRUE(Near(frame.At(30, 30), Rgba8{128, 128, 0, 255}));
    EXPECT_TRUE(Near(frame.At(50, 50), Rgba8{0, 128, 128, 255}));
    EXPECT_TRUE(Near(frame.At(40, 75), kBlue));  // fully transparent draws nothing
    EXPECT_TRUE(Near(frame.At(10, 10), kRed));   // edges: the rectangle's first pixel ...
    EXPECT_TRUE(Near(frame.At(9, 9), kBlue));    // ... and nothing before it
}

TEST_F(SoftwareRendererTest, PicturesAreScaledTintedCroppedAndRotated) {
    auto picture = PictureAsset(Quarters());
    DrawList list;
    list.commands.push_back(Picture(picture, RectQuad(0, 0, 40, 40)));
    list.commands.push_back(Picture(picture, RectQuad(40, 0, 40, 40), Color{1, 0, 0, 1}));
    DrawCommand cropped = Picture(picture, RectQuad(0, 40, 40, 40));
    // Takes the right half across and the top half down: 2 x 2 source pixels fill the 40 x 40
    // area, so both (5, 45) and (35, 75) must be green.
    cropped.uv = {0.5f, 0.0f, 1.0f, 0.5f};  // the green quarter
    list.commands.push_back(cropped);
    // A diamond: the quad turned by 45 degrees around (60, 60).
    list.commands.push_back(Picture(
        picture,
        Quad{ScreenPoint{60, 45}, ScreenPoint{75, 60}, ScreenPoint{60, 75}, ScreenPoint{45, 60}},
        Color{1, 1, 1, 1}));
    const Image frame = Render(list);

    EXPECT_TRUE(Near(frame.At(5, 5), kRed));
    EXPECT_TRUE(Near(frame.At(35, 5), kGreen));
    EXPECT_TRUE(Near(frame.At(5, 35), kBlue));
    EXPECT_TRUE(Near(frame.At(35, 35), kWhite));
    // Tinted red: white becomes red, green and blue become black.
    EXPECT_TRUE(Near(frame.At(75, 35), kRed));
    EXPECT_TRUE(Near(frame.At(75, 5), kBlack));
    EXPECT_TRUE(Near(frame.At(5, 45), kGreen));
    EXPECT_TRUE(Near(frame.At(35, 75), kGreen));
    // The diamond covers its centre's neighbourhood, not its bounding box's corners.
    EXPECT_FALSE(Near(frame.At(60, 52), kBlack));
    EXPECT_FALSE(Near(frame.At(60, 68), kBlack));
    // Inside the diamond |x - 60| + |y - 60| is at most 15; for the two corners probed here it is
    // 26.
    EXPECT_TRUE(Near(frame.At(47, 47), kBlack));
    EXPECT_TRUE(Near(frame.At(73, 73), kBlack));
}

TEST_F(SoftwareRendererTest, AnOpaquePictureStillFadesAndTurnsOverWhatIsBelow) {
    auto picture = PictureAsset(Quarters());
    DrawList list;
    list.clearColor = Color::FromBytes(0, 0, 255);
    // Drawn whole first, so a later faded or turned draw must not keep the unblended mode.
    list.commands.push_back(Picture(picture, RectQuad(0, 0, 40, 40)));
    // A draw left unblended would show pure red at (45, 5) instead of the even mix of red and
    // blue.
    list.commands.push_back(Picture(picture, RectQuad(40, 0, 40, 40), Color{1, 1, 1, 0.5f}));
    list.commands.push_back(Picture(
        picture,
        Quad{ScreenPoint{60, 45}, ScreenPoint{75, 60}, ScreenPoint{60, 75}, ScreenPoint{45, 60}},
        Color{1, 1, 1, 1}));
    const Image frame = Render(list);

    EXPECT_TRUE(Near(frame.At(5, 5), kRed));
    // Half of the red quarter over the blue clear colour.
    EXPECT_TRUE(Near(frame.At(45, 5), Rgba8{128, 0, 128, 255}));
    EXPECT_TRUE(Near(frame.At(47, 47), kBlue));
    EXPECT_TRUE(Near(frame.At(73, 73), kBlue));
}

TEST_F(SoftwareRendererTest, ClipsIntersectAndPopsRestoreTheOuterClip) {
    DrawList list;
    list.commands.push_back(PushClip(10, 10, 40, 40));
    // Intersected with the outer clip's 10 to 49 this leaves 30 to 49 on both axes, so (49, 49) is
    // the last red pixel.
    list.commands.push_back(PushClip(30, 30, 40, 40));
    list.commands.push_back(Fill(0, 0, 80, 80, Color::FromBytes(255, 0, 0)));
    list.commands.push_back(PopClip());
    // The pop has brought back the outer clip, which cuts this square to 10 to 19: (15, 15) turns
    // green and (5, 5) stays black.
    list.commands.push_back(Fill(0, 0, 20, 20, Color::FromBytes(0, 255, 0)));
    list.commands.push_back(PopClip());
    list.commands.push_back(PopClip());  // one too many: ignored
    // Lies outside both earlier clips, so it shows that the extra pop left drawing unclipped.
    list.commands.push_back(Fill(70, 70, 10, 10, Color::White()));
    // Disjoint clips: nothing inside them is drawn.
    list.commands.push_back(PushClip(0, 60, 5, 5));
    // Columns 0 to 4 and 20 to 24 share nothing. An empty intersection must not be taken for no
    // clip at all, or the fill would reach the probes at x 2 and 22.
    list.commands.push_back(PushClip(20, 60, 5, 5));
    list.commands.push_back(Fill(0, 60, 80, 5, Color::White()));
    list.commands.push_back(PopClip());
    list.commands.push_back(PopClip());
    const Image frame = Render(list);

    EXPECT_TRUE(Near(frame.At(35, 35), kRed));
    EXPECT_TRUE(Near(frame.At(49, 49), kRed));
    EXPECT_TRUE(Near(frame.At(55, 55), kBlack));  // inside the inner clip only
    EXPECT_TRUE(Near(frame.At(25, 25), kBlack));  // inside the outer clip only
    EXPECT_TRUE(Near(frame.At(15, 15), kGreen));
    EXPECT_TRUE(Near(frame.At(5, 5), kBlack));
    EXPECT_TRUE(Near(frame.At(75, 75), kWhite));
    EXPECT_TRUE(Near(frame.At(2, 62), kBlack));
    EXPECT_TRUE(Near(frame.At(22, 62), kBlack));
}

TEST_F(SoftwareRendererTest, AClipLeftOpenEndsWithItsList) {
    // This list pushes a clip and does not pop it. If the clip lasted into the second Draw of the
    // same frame, the green fill would stop at 4 and miss (40, 40).
    DrawList clipped;
    clipped.commands.push_back(PushClip(0, 0, 5, 5));
    DrawList next;
    next.clearColor = Color::Clear();
    next.commands.push_back(Fill(0, 0, 80, 80, Color::FromBytes(0, 255, 0)));
    renderer->Begin(80, 80);
    renderer->Draw(clipped);
    renderer->Draw(next);
    renderer->End();
    EXPECT_TRUE(Near(renderer->ReadPixels().At(40, 40), kGreen));
}

TEST_F(SoftwareRendererTest, TextDrawsInsideItsMeasuredBoxInItsColours) {
    TextStyle style;
    style.size = 20;
    // Measured with the same fonts the renderer draws with, so the size can serve as a limit for
    // the ink.
    const Vec2 size = SharedFonts().Measure("Hello", style);
    ASSERT_GT(size.x, 20.0f);
    DrawList list;
    list.commands.push_back(Label("Hello", 10, 10, style, Color::FromBytes(255, 255, 0)));
    const Image frame = Render(list, 120, 60);
    const Box ink = InkBox(frame, kBlack);
    ASSERT_GT(ink.Width(), 0);
    EXPECT_GE(ink.x0, 10);
    EXPECT_GE(ink.y0, 10);
    EXPECT_LE(ink.x1, 10 + size.x + 1);
    EXPECT_LE(ink.y1, 10 + size.y + 1);
    // Text cut short or drawn too small would also lie inside the box, so the ink must fill a good
    // part of the width too.
    EXPECT_GT(ink.Width(), size.x * 0.7f);
    auto yellow = [](Rgba8 p) { return p.r > 200 && p.g > 200 && p.b < 60; };
    EXPECT_GT(CountWhere(frame, yellow), 20);

    // An outlined label adds its outline colour around the glyphs.
    style.outline = true;
    style.outlineColor = Color::FromBytes(255, 0, 0);
    style.outlineDistance = 2;
    DrawList outlined;
    outlined.commands.push_back(Label("Hello", 10, 10, style, Color::White()));
    const Image withOutline = Render(outlined, 120, 60);
    auto red = [](Rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto white = [](Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    // Both counts matter: the outline has to show, and it must not cover the glyphs it surrounds.
    EXPECT_GT(CountWhere(withOutline, red), 20);
    EXPECT_GT(CountWhere(withOutline, white), 10);
}

TEST_F(SoftwareRendererTest, ScaledTextIsRasterisedAtItsScreenSize) {
    TextStyle style;
    style.size = 16;
    DrawCommand label = Label("Wide", 4, 4, style);
    const Box plain = InkBox(Render(DrawList{Color::Black(), {label}, {}}, 160, 80), kBlack);
    // a scales across and d down. At 2 the size 16 text is 32 on the screen and gets a raster of
    // its own, the second miss, in place of an enlarged copy of the first.
    label.a = label.d = 2.0f;
    const Box doubled = InkBox(Render(DrawList{Color::Black(), {label}, {}}, 160, 80), kBlack);
    ASSERT_GT(plain.Width(), 0);
    EXPECT_NEAR(doubled.Width(), 2 * plain.Width(), 4);
    EXPECT_NEAR(doubled.Height(), 2 * plain.Height(), 4);
    EXPECT_EQ(renderer->Stats().textCacheMisses, 2);  // one raster per screen size

    // Squeezed sideways, as a card turning over, it keeps the raster of its height.
    label.a = 0.4f;
    // The raster goes by the vertical scale: with d back at 1 the size 16 raster is found again
    // and squeezed to 0.4 of its width.
    label.d = 1.0f;
    const Box squeezed = InkBox(Render(DrawList{Color::Black(), {label}, {}}, 160, 80), kBlack);
    EXPECT_NEAR(squeezed.Width(), 0.4 * plain.Width(), 2);
    EXPECT_NEAR(squeezed.Height(), plain.Height(), 1);
    EXPECT_EQ(renderer->Stats().textCacheMisses, 2);

    // Laid out at a size of its own while a tween moves it, it is stretched from that raster.
    label.style.stretched = true;
    // At 1.5 the text would be 24 on the screen and need a third raster; with stretched set, the
    // miss count has to stay at 2.
    label.a = label.d = 1.5f;
    const Box stretched = InkBox(Render(DrawList{Color::Black(), {label}, {}}, 160, 80), kBlack);
    EXPECT_NEAR(stretched.Height(), 1.5 * plain.Height(), 3);
    EXPECT_EQ(renderer->Stats().textCacheMisses, 2);
}

TEST_F(SoftwareRendererTest, AnUnchangedLabelComesFromTheCache) {
    DrawList list;
    list.commands.push_back(Label("Gold 100", 0, 0));
    Render(list);
    Render(list);
    RendererStats stats = renderer->Stats();
    EXPECT_EQ(stats.textCacheMisses, 1);
    EXPECT_EQ(stats.textCacheHits, 1);

    // Colour is applied when drawing: a tween on it does not rasterise again.
    list.commands[0].runs[0].color = Color{1, 0, 0, 0.5f};
    Render(list);
    EXPECT_EQ(renderer->Stats().textCacheMisses, 1);

    // The text is part of what a raster is looked up by, so one changed digit costs a miss.
    list.commands[0].runs[0].utf8 = "Gold 101";
    Render(list);
    EXPECT_EQ(renderer->Stats().textCacheMisses, 2);

    // Another language may pick other faces for the same text.
    SharedFonts().SetLanguage(4);
    Render(list);
    // Set back straight after the draw, because the fonts belong to the whole test program and a
    // changed language would carry over into later tests.
    SharedFonts().SetLanguage(3);
    EXPECT_EQ(renderer->Stats().textCacheMisses, 3);
}

TEST_F(SoftwareRendererTest, APictureBecomesATextureOnce) {
    auto first = PictureAsset(Quarters(), "Icon/a");
    auto second = PictureAsset(Quarters(), "Icon/b");
    DrawList list;
    list.commands.push_back(Picture(first, RectQuad(0, 0, 10, 10)));
    list.commands.push_back(Picture(first, RectQuad(10, 0, 10, 10)));
    for (int i = 0; i < 3; ++i)
        Render(list);
    EXPECT_EQ(renderer->Stats().texturesCreated, 1);
    // The second asset has the same pixels under another name, so the count of 2 shows that pixels
    // alone do not make two pictures share a texture.
    list.commands.push_back(Picture(second, RectQuad(20, 0, 10, 10)));
    Render(list);
    EXPECT_EQ(renderer->Stats().texturesCreated, 2);
    // The texture holds the only decoded copy of the pixels.
    EXPECT_FALSE(first->IsDecoded());
}

// A picture loaded again (a new asset with the same file and bytes) finds its texture, also
// while the first asset still lives; other bytes under the same name are another picture.
TEST_F(SoftwareRendererTest, APictureLoadedAgainKeepsItsTexture) {
    auto first = PictureAsset(Quarters(), "Icon/a");
    DrawList list;
    list.commands.push_back(Picture(first, RectQuad(0, 0, 10, 10)));
    Render(list);
    // A separate object with the same name and bytes: a lookup by the asset's address would miss
    // here and create a second texture.
    auto again = std::make_shared<TextureAsset>("Icon/a", first->EncodedBytes(), 4, 4);
    list.commands.push_back(Picture(again, RectQuad(10, 0, 10, 10)));
    for (int i = 0; i < 3; ++i)
        Render(list);
    // Gives up the test's own hold on the first asset, and the next line drops the command made
    // from it. The frame then has to find the texture through the second asset.
    first.reset();
    list.commands.erase(list.commands.begin());
    const Image frame = Render(list);
    EXPECT_TRUE(Near(frame.At(11, 1), kRed));
    EXPECT_EQ(renderer->Stats().texturesCreated, 1);
    Image changed = Quarters();
    // One changed pixel changes the encoded bytes while name and size stay, so sharing by name
    // alone would show the old picture.
    changed.Set(0, 0, kBlue);
    list.commands.push_back(Picture(PictureAsset(changed, "Icon/a"), RectQuad(20, 0, 10, 10)));
    Render(list);
    EXPECT_EQ(renderer->Stats().texturesCreated, 2);
}

TEST_F(SoftwareRendererTest, ABrokenPictureIsReportedOnceAndTheRestIsDrawn) {
    LogCapture log;
    Bytes bytes = PictureAsset(Quarters())->EncodedBytes();
    bytes.resize(40);  // header intact, pixel data cut off
    auto broken = std::make_shared<TextureAsset>("Icon/broken", bytes, 4, 4);
    DrawList list;
    list.commands.push_back(Picture(broken, RectQuad(0, 0, 40, 40)));
    list.commands.push_back(Fill(40, 40, 10, 10, Color::White()));
    // Drawn twice so that the failure has to be remembered: a renderer that tried and reported
    // again in each frame would log two errors.
    Render(list);
    const Image frame = Render(list);
    EXPECT_TRUE(Near(frame.At(45, 45), kWhite));
    EXPECT_TRUE(Near(frame.At(20, 20), kBlack));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Cannot draw picture Icon/broken: "));
}

TEST_F(SoftwareRendererTest, FrameSizeFollowsBeginAndSavingNeedsAFrame) {
    LogCapture log;
    ScratchDir dir;
    // The renderer is fresh and has no frame yet, so saving has to return false and log the path
    // with the reason.
    EXPECT_FALSE(renderer->SavePng(dir.File("none.png")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot write " + dir.File("none.png").string() +
                                                  ": no frame has been drawn and kept"));
    Render(DrawList{}, 30, 20);
    EXPECT_EQ(renderer->ReadPixels().Width(), 30);
    EXPECT_EQ(renderer->ReadPixels().Height(), 20);
    // Narrower and taller than the frame before, so a buffer that merely grew, or kept its old
    // size, would give a wrong width or height.
    Render(DrawList{}, 12, 50);
    EXPECT_EQ(renderer->ReadPixels().Width(), 12);
    EXPECT_TRUE(renderer->SavePng(dir.File("frame.png")));
    // The height of 50 read from disk shows that the latest frame was saved, not the earlier one
    // of 20.
    EXPECT_EQ(ReadPng(dir.File("frame.png")).Height(), 50);
}

}  // namespace
}  // namespace eng
