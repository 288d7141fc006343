/*
 * Checks that the software renderer's shortcuts save work without changing a pixel. Scenes are
 * functions from a frame number to a DrawList; the same lists go through a renderer under test and
 * a plain or whole-redraw one, and their pixels are compared byte for byte. Equal pixels alone
 * would also pass if no shortcut were taken, so the tests read RendererStats as well, whose
 * counters add up over a renderer's life and are compared as differences. A frame is Begin, one or
 * more Draw calls, then End, and pixels and counters are read after End. The renderers share one
 * set of fonts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/media/LikelyText.h"
#include "tests/engine/backends/SharedFonts.h"
#include "tests/engine/backends/TestMedia.h"

namespace eng {
namespace {

using namespace test;

// A whole frame is 160 x 240 = 38400 pixels, the figure that the redraw counts are measured
// against.
constexpr int kWidth = 160;
constexpr int kHeight = 240;

// A picture with soft alpha and a gradient, so a wrongly kept or sampled pixel shows.
Image Gradient(int w, int h, int seed) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The one-pixel rim has alpha 90 and the inside 200 to 255, so a quad that is clipped,
            // shifted or sampled a pixel off gives a visibly different blend. The inner value
            // cannot overflow a byte: x + y = 55 gives 255, and 56 wraps back to 200.
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            image.Set(x, y,
                      Rgba8{static_cast<std::uint8_t>((x * 37 + seed * 50) & 255),
                            static_cast<std::uint8_t>((y * 23 + seed * 90) & 255),
                            static_cast<std::uint8_t>((x * y + seed) & 255),
                            static_cast<std::uint8_t>(edge ? 90 : 200 + (x + y) % 56)});
        }
    }
    return image;
}

// Made once per test or scene and shared by its frames and renderers, so a picture that stays put
// is the same asset from frame to frame. The small ones are mostly drawn stretched; the card
// appears both at its own 24 x 32 and at other sizes.
struct Pictures {
    std::shared_ptr<const TextureAsset> backdrop =
        PictureAsset(Gradient(kWidth, kHeight, 1), "Test/backdrop");
    std::shared_ptr<const TextureAsset> card = PictureAsset(Gradient(24, 32, 2), "Test/card");
    std::shared_ptr<const TextureAsset> white =
        PictureAsset(Image(8, 8, Rgba8{255, 255, 255, 255}), "Test/white");
    std::shared_ptr<const TextureAsset> shade =
        PictureAsset(Image(4, 4, Rgba8{10, 20, 30, 160}), "Test/shade");
};

// Turns the four corners about the centre, in order round the rectangle. At 90 degrees the first
// corner, (-w/2, -h/2), lands at (cx + h/2, cy - w/2). A negative width swaps left and right,
// which gives a mirrored picture; the turning card below uses this.
Quad Turned(float cx, float cy, float w, float h, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float xs[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const float ys[4] = {-h / 2, -h / 2, h / 2, h / 2};
    Quad q;
    for (int i = 0; i < 4; ++i)
        q[i] = {cx + c * xs[i] - s * ys[i], cy + s * xs[i] + c * ys[i]};
    return q;
}

using Scene = std::function<DrawList(const Pictures&, int frame)>;

// A true flag demands that the shortcut was taken at least once in the scene; a false one demands
// nothing, so it does not forbid it.
struct SceneCase {
    const char* name;
    Scene scene;
    // Whether some frames of the scene are expected to be drawn only in part.
    bool expectPartial;
    // Whether some whole frames are expected to start from the still part below the change.
    bool expectLayer = false;
};

// The backdrop is partly transparent, so the clear colour shows through it. A region redrawn
// without first being cleared would blend the backdrop twice and differ from the whole redraw.
DrawList WithBackdrop(const Pictures& p) {
    DrawList list;
    list.clearColor = Color::FromBytes(12, 34, 56);
    list.commands.push_back(Picture(p.backdrop, RectQuad(0, 0, kWidth, kHeight)));
    return list;
}

// Each scene depends on its pictures and frame number alone, so both renderers can be given the
// same list and a single frame can be drawn again. Other tests pick scenes by index, so the order
// matters.
const SceneCase kScenes[] = {
    {"a card slides over still cards and labels",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         for (int i = 0; i < 6; ++i)
             list.commands.push_back(Picture(p.card, RectQuad(10.0f + 25 * i, 150, 24, 32)));
         // The steps give fractional positions, such as (8.5, 41.25) in frame 1, so the region to
         // repair must include partly covered pixels, both where the card was and where it is now.
         list.commands.push_back(Picture(p.card, RectQuad(5.0f + 3.5f * f, 40.25f + f, 24, 32)));
         list.commands.push_back(Label("Gold 120", 20, 200));
         return list;
     },
     true},
    {"a picture turns and a scaled one pulses beside it",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         list.commands.push_back(Picture(p.card, Turned(60, 60, 30, 40, 7.0f * f)));
         // Grows through 0, 2, 4, 6 and 8, then falls back to 0 in frame 5. The right edge stays
         // at 128 while the left and top edges move, so the sudden shrink uncovers backdrop that
         // has to be drawn again.
         const float grow = 2.0f * (f % 5);
         list.commands.push_back(Picture(p.card, RectQuad(80 - grow, 100 - grow, 48 + grow, 64),
                                         Color{1, 0.8f, 0.6f, 0.9f}));
         list.commands.push_back(Picture(p.card, RectQuad(20, 170, 50, 50)));
         return list;
     },
     true},
    {"a card turns over beside a tilted card and fill that stay still",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         // This card and the tilted fill do not change, but a repair that crosses them must redraw
         // just a part of a rotated quad and still give the same pixels.
         list.commands.push_back(Picture(p.card, Turned(70, 70, 48, 64, 23.0f)));
         // The unit rectangle is a placeholder; its quad is replaced on the next line.
         DrawCommand tilted = Fill(0, 0, 1, 1, Color{0.9f, 0.2f, 0.1f, 0.6f});
         tilted.quad = Turned(110, 170, 40, 30, -31.0f);
         list.commands.push_back(tilted);
         // The turning card's label is squeezed as the card is, and crosses the still ones.
         const float across = std::cos(0.3f * f);
         // The width follows the cosine: 48 in frame 0, about 3.4 in frame 5 and about -10.9 in
         // frame 6, from where the card is drawn mirrored. The region to repair must hold for such
         // reversed corners too.
         list.commands.push_back(Picture(p.card, Turned(60.0f + 4 * f, 120, 48 * across, 64, 0)));
         DrawCommand name = Label("Spider", 0, 0);
         name.a = across;
         name.tx = 60.0f + 4 * f - 20 * across;
         name.ty = 110;
         list.commands.push_back(name);
         return list;
     },
     true},
    {"labels change under a stretched translucent shade",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         list.commands.push_back(Label("Turn " + std::to_string(f), 10, 20));
         TextStyle outlined;
         outlined.outline = true;
         outlined.size = 30;
         // "Hit!" shows in frames 0, 3, 6 and 9 and "Miss" in between, so the text stays for two
         // frames and then changes. The outline reaches beyond the letters and has to be part of
         // what is repaired.
         list.commands.push_back(
             Label(f % 3 == 0 ? "Hit!" : "Miss", 40, 120, outlined, Color::FromBytes(255, 200, 0)));
         // Covers the screen with alpha 0.55, so a label changed beneath it cannot be repaired
         // alone: the shade must be blended again over the same pixels, and just once.
         list.commands.push_back(
             Picture(p.white, RectQuad(0, 0, kWidth, kHeight), Color{0, 0, 0, 0.55f}));
         list.commands.push_back(Picture(p.shade, RectQuad(30, 60, 90, 45)));
         list.commands.push_back(Label("Tap the card", 30, 200));
         return list;
     },
     true},
    {"content scrolls inside a clip and crosses its edge",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         // Fractional edges test how the clip is rounded. Both a full and a partial redraw must
         // cut at the same pixels, or a seam shows along the edge.
         list.commands.push_back(PushClip(20.4f, 30.6f, 100, 120));
         for (int i = 0; i < 5; ++i)
             list.commands.push_back(
                 Picture(p.card, RectQuad(30, 10.0f + 40 * i - 6.5f * f, 30, 36)));
         list.commands.push_back(Label("Row " + std::to_string(f % 2), 25, 140.0f - 3 * f));
         // Ends the clip so that the panel below, which starts at y = 200, is not cut by it.
         list.commands.push_back(PopClip());
         list.commands.push_back(Fill(0, 200, kWidth, 40, Color{0.2f, 0.3f, 0.4f, 0.7f}));
         return list;
     },
     true},
    {"a card is brought to the front and back",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         const DrawCommand a = Picture(p.card, RectQuad(40, 40, 48, 64));
         const DrawCommand b = Picture(p.card, RectQuad(60, 60, 48, 64), Color{0.5f, 1, 1, 1});
         // Just the order changes: b is on top in odd frames and a in even ones. A comparison that
         // looked at the commands as a set would find no difference and leave the overlap, x 60 to
         // 88 and y 60 to 104, wrong.
         list.commands.push_back(f % 2 ? a : b);
         list.commands.push_back(f % 2 ? b : a);
         list.commands.push_back(Fill(100, 150, 30, 30, Color{1, 0, 0, 0.5f}));
         return list;
     },
     true},
    {"a cover fades in over the whole screen",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         // The card moves through frame 4 and then rests at x = 34 while the cover goes on
         // darkening until frame 10. The cover changes the whole screen, so the saving lies in
         // keeping the still picture below it and blending the cover over that.
         list.commands.push_back(Picture(p.card, RectQuad(30.0f + std::min(f, 4), 30, 24, 32)));
         list.commands.push_back(Picture(p.white, RectQuad(0, 0, kWidth, kHeight),
                                         Color{0, 0, 0, std::min(1.0f, 0.1f * f)}));
         return list;
     },
     false, true},
    {"things change under an opaque cover and a panel, and above them, until the cover lifts",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         list.commands.push_back(Picture(p.card, RectQuad(10.0f + 5 * f, 60, 24, 32)));
         list.commands.push_back(Label("Turn " + std::to_string(f), 10, 20));
         // The panel hides the left half in frames 3 to 8. It is still there in frame 8, when the
         // cover begins to lift, and goes in frame 9, so hidden changes come to light in two
         // stages.
         if (f >= 3 && f < 9)
             list.commands.push_back(Fill(0, 0, kWidth / 2, kHeight, Color::FromBytes(200, 0, 0)));
         list.commands.push_back(Picture(p.card, RectQuad(5, 150.0f + f, 24, 32)));
         // Alpha goes 0, 0.3, 0.6, stays at 1 for frames 3 to 7, then falls to 0.7, 0.4 and 0.1
         // and is held at 0 in frame 11. The card and label beneath keep changing while hidden, so
         // work skipped under the opaque cover must be made up as soon as it lifts.
         const float cover = f < 3   ? 0.3f * f
                             : f < 8 ? 1.0f
                                     : std::max(0.0f, 1.0f - 0.3f * (f - 7));
         list.commands.push_back(
             Picture(p.white, RectQuad(0, 0, kWidth, kHeight), Color{0, 0, 0, cover}));
         list.commands.push_back(Label(f % 2 ? "Wait" : "Go", 60, 200));
         return list;
     },
     true},
    // More new lines than a frame rasterises while they are hidden.
    {"a screen of new labels is laid out under an opaque cover that then lifts",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         // The frame number is part of the loop condition, so frames 0 and 1 have no labels and
         // all 120 arrive together in frame 2. The numbers go 3, 10, 17 and so on, so no two lines
         // are the same text and none can reuse another's rasterised copy.
         for (int i = 0; f >= 2 && i < 120; ++i)
             list.commands.push_back(
                 Label("Line " + std::to_string(i * 7 + 3), 4.0f + (i % 4) * 40, 2.0f * (i / 4)));
         // Opaque through frame 5 and 0.75 in frame 6, where lines that were put off while hidden
         // have to be there at once.
         const float cover = f < 6 ? 1.0f : 1.0f - 0.25f * (f - 5);
         list.commands.push_back(
             Picture(p.white, RectQuad(0, 0, kWidth, kHeight), Color{0, 0, 0, cover}));
         return list;
     },
     true},
    {"a card moves and turns under a cover that fades in, below a label that changes",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         list.commands.push_back(Picture(p.card, RectQuad(20.0f + 7 * f, 40.5f + f, 24, 32)));
         list.commands.push_back(Picture(p.card, Turned(90, 150, 30, 40, 11.0f * f)));
         list.commands.push_back(Label("Round " + std::to_string(f), 10, 200));
         // Alpha runs from 0.08 to 0.96, so the cover changes the whole screen in each frame and
         // never hides what is below. With both cards moving as well, the part that can be kept is
         // the still backdrop underneath them.
         list.commands.push_back(
             Picture(p.white, RectQuad(0, 0, kWidth, kHeight), Color{0, 0, 0, 0.08f * (f + 1)}));
         list.commands.push_back(Label(f % 2 ? "Loading" : "Loading.", 50, 100));
         return list;
     },
     false, true},
    {"a screen fades in over still cards while a cover fades in over both",
     [](const Pictures& p, int f) {
         DrawList list = WithBackdrop(p);
         for (int i = 0; i < 6; ++i)
             list.commands.push_back(Picture(p.card, RectQuad(10.0f + 25 * i, 150, 24, 32)));
         list.commands.push_back(Label("Gold 120", 20, 200));
         // Two fades run at different rates: in frame 11 the screen has reached 0.88 and the cover
         // above it 0.77. The cards and the gold label below both stay still, so they can serve as
         // the kept part for each frame.
         const float screen = 0.08f * f;
         list.commands.push_back(
             Picture(p.white, RectQuad(0, 0, kWidth, kHeight), Color{0, 0, 0, 0.7f * screen}));
         list.commands.push_back(
             Picture(p.shade, RectQuad(20, 40, 120, 100), Color{1, 1, 1, screen}));
         list.commands.push_back(Label("Run over", 40, 80, TextStyle{}, Color{1, 1, 1, screen}));
         list.commands.push_back(
             Picture(p.white, RectQuad(0, 0, kWidth, kHeight), Color{0, 0, 0, 0.07f * f}));
         return list;
     },
     false, true},
    {"things come and go and the clear colour changes",
     [](const Pictures& p, int f) {
         DrawList list;
         // There is no backdrop here, so the clear colour is in plain sight and its change in
         // frame 6 touches the whole screen, even where no command changed.
         list.clearColor = f < 6 ? Color::FromBytes(40, 0, 0) : Color::FromBytes(0, 40, 0);
         // Missing in frames 0, 3, 6 and 9, while the card below shows in even frames. The list
         // therefore changes length, and later commands move to another index without changing
         // themselves.
         if (f % 3 != 0)
             list.commands.push_back(Fill(10, 10, 40.5f, 40.5f, Color{0, 0, 1, 1}));
         if (f % 2 == 0)
             list.commands.push_back(Picture(p.card, RectQuad(100, 100, 24, 32)));
         // A single pixel, and after it a picture half a pixel wide: sizes at which rounding could
         // make the repaired region empty.
         list.commands.push_back(Fill(60, 180, 1, 1, Color::White()));
         list.commands.push_back(Picture(p.white, RectQuad(5, 5, 0.5f, 30)));
         return list;
     },
     true},
};

TEST(PartialRedrawTest, EveryFrameMatchesAWholeRedraw) {
    for (const SceneCase& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        Pictures pictures;
        // New renderers for each scene, so that the counters checked at the end belong to this
        // scene alone.
        auto partial = CreateSoftwareRenderer(&SharedFonts());
        auto whole = CreateSoftwareRenderer(&SharedFonts());
        // The reference: with partial redraw off it draws each frame whole, and the checks below
        // confirm that it took neither shortcut.
        whole->SetPartialRedraw(false);
        for (int f = 0; f < 12; ++f) {
            const DrawList list = scene.scene(pictures, f);
            for (Renderer* r : {partial.get(), whole.get()}) {
                r->Begin(kWidth, kHeight);
                r->Draw(list);
                r->End();
            }
            const Image a = partial->ReadPixels();
            const Image b = whole->ReadPixels();
            // Stops at the first wrong frame, since a partial frame builds on the pixels before it
            // and later frames would repeat the same error.
            ASSERT_TRUE(a.Bytes() == b.Bytes()) << "frame " << f;
        }
        const RendererStats stats = partial->Stats();
        EXPECT_EQ(whole->Stats().partialFrames, 0);
        if (scene.expectPartial) {
            EXPECT_GT(stats.partialFrames, 0);
            EXPECT_LT(stats.pixelsRedrawn, whole->Stats().pixelsRedrawn);
        }
        if (scene.expectLayer) {
            EXPECT_GT(stats.layerFrames, 0);
        }
        EXPECT_EQ(whole->Stats().layerFrames, 0);
    }
}

TEST(PartialRedrawTest, AnUnchangedFrameDrawsNothingAgain) {
    Pictures pictures;
    auto renderer = CreateSoftwareRenderer(&SharedFonts());
    const DrawList list = kScenes[0].scene(pictures, 3);
    for (int i = 0; i < 3; ++i) {
        renderer->Begin(kWidth, kHeight);
        renderer->Draw(list);
        renderer->End();
    }
    const RendererStats stats = renderer->Stats();
    // The first frame is drawn whole; the two repeats count as partial frames but add no pixels,
    // so the total stays at one screen.
    EXPECT_EQ(stats.partialFrames, 2);
    EXPECT_EQ(stats.pixelsRedrawn, kWidth * kHeight);
}

// While an opaque cover hides every change, a frame draws only what changed above the cover.
TEST(PartialRedrawTest, ChangesUnderAnOpaqueCoverDrawNothing) {
    Pictures pictures;
    auto renderer = CreateSoftwareRenderer(&SharedFonts());
    // Returns the running total of redrawn pixels, so the cost of one frame is the difference
    // between two calls.
    const auto frame = [&](int f, bool markAbove) {
        DrawList list = WithBackdrop(pictures);
        list.commands.push_back(Picture(pictures.card, RectQuad(10.0f + 5 * f, 60, 24, 32)));
        list.commands.push_back(Label("Turn " + std::to_string(f), 10, 20));
        list.commands.push_back(Fill(0, 0, kWidth, kHeight, Color::FromBytes(0, 0, 0)));
        if (markAbove)
            list.commands.push_back(Fill(10, 10, 20, 20, Color{1, 1, 1, 0.5f}));
        renderer->Begin(kWidth, kHeight);
        renderer->Draw(list);
        renderer->End();
        return renderer->Stats().pixelsRedrawn;
    };
    // Sets the baseline. The next two frames move the card and change the label under the cover,
    // and must leave the total where it is.
    const std::int64_t first = frame(0, false);
    EXPECT_EQ(frame(1, false), first);
    EXPECT_EQ(frame(2, false), first);
    // Only about the mark's own square, not the moved card's.
    const std::int64_t marked = frame(3, true) - first;
    EXPECT_GE(marked, 20 * 20);
    // The mark is 20 x 20 = 400 pixels; up to 576 is accepted, which leaves two pixels on each
    // side for rounding outwards.
    EXPECT_LE(marked, 24 * 24);
    EXPECT_EQ(renderer->ReadPixels().At(100, 100), (Rgba8{0, 0, 0, 255}));
}

// Text and pictures a list names as upcoming are rasterised and stretched after the frame, so
// the frame that shows them finds them ready; listing them changes no pixel of either frame.
// (One of each a case: a frame makes at least one, and more only within its time budget.)
TEST(PartialRedrawTest, UpcomingTextAndPicturesAreReadyWhenTheyShowAndChangeNoPixel) {
    Pictures pictures;
    TextStyle outlined;
    outlined.outline = true;
    outlined.size = 19;
    struct Case {
        const char* name;
        DrawCommand command;
        bool text;
    };
    const Case cases[] = {
        {"an outlined title", Label("Choose a stage", 12, 30, outlined), true},
        {"a faded picture drawn twice its size",
         Picture(pictures.card, RectQuad(20, 60, 48, 64), Color{1, 1, 1, 0.8f}), false},
    };
    // Text and stretched pictures have separate counters; the flag picks the one that grows when
    // an item is made, whether ahead of time or when it is drawn.
    const auto made = [](const RendererStats& s, bool text) {
        return text ? s.textCacheMisses : s.scaledPicturesMade;
    };
    const auto ahead = [](const RendererStats& s, bool text) {
        return text ? s.textPreparedAhead : s.scaledPreparedAhead;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto early = CreateSoftwareRenderer(&SharedFonts());
        auto plain = CreateSoftwareRenderer(&SharedFonts());
        for (int f = 0; f < 3; ++f) {
            // Frame 0 just names the item as upcoming; frames 1 and 2 draw it.
            DrawList list = WithBackdrop(pictures);
            (f == 0 ? list.upcoming : list.commands).push_back(c.command);
            // The plain renderer gets the same list without the hint, so a difference in pixels
            // could come from nothing but the preparing.
            DrawList without = list;
            without.upcoming.clear();
            const RendererStats before = early->Stats();
            early->Begin(kWidth, kHeight);
            early->Draw(list);
            early->End();
            plain->Begin(kWidth, kHeight);
            plain->Draw(without);
            plain->End();
            ASSERT_TRUE(early->ReadPixels().Bytes() == plain->ReadPixels().Bytes()) << f;
            const RendererStats after = early->Stats();
            // Both counters go up by one in frame 0 and then stand still: the item is made once,
            // ahead of time, and frame 1 finds it ready.
            EXPECT_EQ(ahead(after, c.text) - ahead(before, c.text), f == 0 ? 1 : 0) << f;
            EXPECT_EQ(made(after, c.text) - made(before, c.text), f == 0 ? 1 : 0) << f;
        }
        // Without the hint the item is still made once, but in the frame that first draws it.
        EXPECT_EQ(made(plain->Stats(), c.text), 1);
        // What is made already is not made again.
        DrawList again = WithBackdrop(pictures);
        again.upcoming.push_back(c.command);
        early->Begin(kWidth, kHeight);
        early->Draw(again);
        early->End();
        EXPECT_EQ(ahead(early->Stats(), c.text), 1);
    }
}

// The likely next screen's lines are rasterised in a frame with time to spare, drawn nowhere,
// and the frame that first shows one only copies it.
TEST(PartialRedrawTest, LikelyTextIsReadyWhenItShowsAndChangesNoPixel) {
    Pictures pictures;
    TextStyle outlined;
    outlined.outline = true;
    outlined.size = 21;
    const DrawCommand line = Label("Score 160 in Forest Edge", 8, 40, outlined);
    auto early = CreateSoftwareRenderer(&SharedFonts());
    auto plain = CreateSoftwareRenderer(&SharedFonts());
    const auto frame = [&](Renderer& renderer, bool shown) {
        DrawList list = WithBackdrop(pictures);
        if (shown)
            list.commands.push_back(line);
        renderer.Begin(kWidth, kHeight);
        renderer.Draw(list);
        renderer.End();
    };
    // A few idle frames: a renderer's first whole frame may take its whole budget.
    SetLikelyText({line});
    // Stops as soon as the line has been prepared and gives up after ten frames, in which case the
    // count check below fails.
    for (int f = 0; f < 10 && early->Stats().textPreparedAhead == 0; ++f)
        frame(*early, false);
    // The list is set outside either renderer, so it is emptied before the plain one draws;
    // otherwise that one could prepare the line as well and no longer serve as the contrast.
    SetLikelyText({});
    frame(*plain, false);
    EXPECT_TRUE(early->ReadPixels().Bytes() == plain->ReadPixels().Bytes());
    EXPECT_EQ(early->Stats().textPreparedAhead, 1);
    const std::int64_t missesBefore = early->Stats().textCacheMisses;
    frame(*early, true);
    frame(*plain, true);
    EXPECT_TRUE(early->ReadPixels().Bytes() == plain->ReadPixels().Bytes());
    // Showing the line costs the early renderer no new miss, while the plain one has to rasterise
    // it now.
    EXPECT_EQ(early->Stats().textCacheMisses, missesBefore);
    EXPECT_EQ(plain->Stats().textCacheMisses, 1);
}

// A card turning over is stretched to a new width every frame; those one-off copies must not
// push out the copy of a picture drawn at one size in frame after frame.
TEST(PartialRedrawTest, OneOffStretchedSizesDoNotPushOutLastingOnes) {
    Pictures pictures;
    auto renderer = CreateSoftwareRenderer(&SharedFonts());
    // Twice the card's own 24 x 32, so it needs a stretched copy.
    const DrawCommand lasting = Picture(pictures.card, RectQuad(0, 0, 48, 64));
    const auto frame = [&](const std::vector<DrawCommand>& commands) {
        DrawList list;
        list.commands = commands;
        renderer->Begin(kWidth, kHeight);
        renderer->Draw(list);
        renderer->End();
        return renderer->Stats().scaledPicturesMade;
    };
    frame({lasting});
    // The second draw in a row reuses the copy from the first, so the total is 1. It also marks
    // this size as one that lasts, unlike the widths below.
    const std::int64_t made = frame({lasting});
    EXPECT_EQ(made, 1);
    // Ten cards turning over at once, each a new width every frame: more one-off sizes than
    // the renderer keeps copies of in all.
    std::vector<std::shared_ptr<const TextureAsset>> cards;
    for (int i = 0; i < 10; ++i)
        cards.push_back(PictureAsset(Gradient(24, 32, 10 + i), "Test/turning" + std::to_string(i)));
    // Ten cards in 120 widths, from 1 to 120, make up to 1200 different sizes. In frame 23 the
    // width is 24, the card's own size, so that frame may need no copies; the count still passes
    // the 1024 checked below.
    for (int f = 0; f < 120; ++f) {
        std::vector<DrawCommand> turning;
        for (int i = 0; i < 10; ++i)
            turning.push_back(Picture(cards[i], RectQuad(60, 10.0f * i, 1.0f + f, 32)));
        frame(turning);
    }
    const std::int64_t afterTurning = renderer->Stats().scaledPicturesMade;
    EXPECT_GT(afterTurning - made, 1024);
    // The lasting picture was not drawn during those 120 frames, yet its copy must still be there:
    // drawing it again leaves the total unchanged.
    EXPECT_EQ(frame({lasting}), afterTurning);
}

TEST(PartialRedrawTest, SeveralListsInAFrameAreOneFrame) {
    Pictures pictures;
    auto partial = CreateSoftwareRenderer(&SharedFonts());
    auto whole = CreateSoftwareRenderer(&SharedFonts());
    whole->SetPartialRedraw(false);
    for (int f = 0; f < 4; ++f) {
        DrawList below = kScenes[3].scene(pictures, f);
        // Left open: the clip must end with this list, not reach the next one.
        below.commands.pop_back();
        below.commands.pop_back();
        DrawList above;
        above.clearColor = Color::White();
        // Widens from 50 to 53 pixels over the four frames, so the second list changes too. At
        // half alpha it needs the first list's pixels redrawn beneath it.
        above.commands.push_back(Fill(0, 0, 50.0f + f, 50, Color{1, 1, 0, 0.5f}));
        above.commands.push_back(PopClip());
        for (Renderer* r : {partial.get(), whole.get()}) {
            // Both lists go between one Begin and one End, so the pair has to be compared with the
            // pair of the frame before, not one list with the other.
            r->Begin(kWidth, kHeight);
            r->Draw(below);
            r->Draw(above);
            r->End();
        }
        ASSERT_TRUE(partial->ReadPixels().Bytes() == whole->ReadPixels().Bytes()) << f;
    }
    // Shows that splitting a frame into two lists does not simply turn partial redraw off.
    EXPECT_GT(partial->Stats().partialFrames, 0);
}

}  // namespace
}  // namespace eng
