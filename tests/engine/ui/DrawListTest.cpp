/*
 * Builds small widget trees, turns them into a DrawList and checks the commands that come out:
 * order, alpha, corner pixels, texture coordinates and clips. The fixture installs a sprite source
 * with one frame named "box", and Marker gives a sprite a red value that Order reads back to
 * identify it. Pixel values follow from a 720 x 1280 design whose centre is pixel (360, 640), with
 * y growing upwards in the design and downwards on screen. The last two tests use UIFrame, whose
 * Update tells whether a redraw is needed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/resources/Asset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITexture.h"
#include "tests/engine/ui/UITestSupport.h"

namespace eng {
namespace {

std::shared_ptr<const TextureAsset> MakeTexture(int width, int height) {
    return std::make_shared<TextureAsset>("test.png", Bytes{}, width, height);
}

class DrawListTest : public test::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        atlas_ = MakeTexture(64, 64);
        auto source = std::make_shared<MapSpriteSource>();
        SpriteFrame frame;
        frame.texture = atlas_;
        // The frame is one quarter of the 64 x 64 atlas, 32 x 32 texels, so a border of 8 texels
        // is 8 / 64 = 0.125 in texture coordinates.
        frame.uv = {0.0f, 0.0f, 0.5f, 0.5f};
        frame.width = 32.0f;
        frame.height = 32.0f;
        frame.borderLeft = frame.borderRight = frame.borderTop = frame.borderBottom = 8.0f;
        source->Add("box", frame);
        Sprite::SetSource(source);
    }

    // A 10 x 10 sprite that draws in `color`, told apart by its red channel.
    Sprite* Marker(Node* node, float red, int depth = 0) {
        Sprite* sprite = AddWidget<Sprite>(node, 10.0f, 10.0f, depth);
        sprite->SetSpriteName("box");
        sprite->SetColor({red, 1.0f, 1.0f, 1.0f});
        return sprite;
    }

    DrawList Build() {
        DrawList list;
        BuildDrawList(*world_, list);
        return list;
    }

    // The red channels of the images drawn, in order.
    std::vector<float> Order() {
        std::vector<float> out;
        // The loop binds to a member of the list that Build returns, which keeps that temporary
        // list alive until the loop ends.
        for (const auto& c : Build().commands) {
            if (c.type == DrawCommand::Type::Image)
                out.push_back(c.color.r);
        }
        return out;
    }

    std::shared_ptr<const TextureAsset> atlas_;
};

TEST_F(DrawListTest, DepthOrdersWidgetsAndTreeOrderBreaksTies) {
    Marker(Child("a"), 0.1f, 2);
    Marker(Child("b"), 0.2f, 1);
    Node* c = Child("c");
    Marker(c, 0.3f, 1);
    Marker(Child("inner", 0, 0, c), 0.4f, 0);
    // Depth 0 comes first although `inner` is a child of c, then the two of depth 1 in tree order,
    // b before c, and depth 2 last.
    EXPECT_EQ(Order(), (std::vector<float>{0.4f, 0.2f, 0.3f, 0.1f}));
}

TEST_F(DrawListTest, APanelIsDrawnAsOneUnitByItsOwnDepth) {
    Node* front = Child("front");
    front->AddComponent<Panel>()->SetDepth(1);
    Marker(Child("deep", 0, 0, front), 0.1f, -50);
    Node* back = Child("back");
    back->AddComponent<Panel>()->SetDepth(0);
    Marker(Child("high", 0, 0, back), 0.2f, 50);
    Marker(Child("loose"), 0.3f, 0);
    // Panel depths decide before widget depths: the widget at 50 on the back panel comes first,
    // and the one at -50 on the front panel comes last.
    EXPECT_EQ(Order(), (std::vector<float>{0.2f, 0.3f, 0.1f}));
}

TEST_F(DrawListTest, PanelAlphaMultipliesIntoEverythingBelow) {
    Node* outer = Child("outer");
    outer->AddComponent<Panel>()->SetAlpha(0.5f);
    Node* inner = Child("inner", 0, 0, outer);
    inner->AddComponent<Panel>()->SetAlpha(0.5f);
    Sprite* sprite = Marker(Child("s", 0, 0, inner), 0.1f);
    sprite->SetAlpha(0.8f);
    // This sprite is added after the child's but drawn before it, because at equal depth a parent
    // node comes ahead of its children.
    Sprite* own = Marker(inner, 0.2f);

    const DrawList list = Build();
    std::vector<float> alphas;
    for (const auto& c : list.commands) {
        if (c.type == DrawCommand::Type::Image)
            alphas.push_back(c.color.a);
    }
    EXPECT_EQ(alphas.size(), 2u);
    // The two panels give 0.5 * 0.5 = 0.25. The sprite on the inner panel's node stays at that,
    // and its child gets 0.25 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(alphas[0], 0.25f);  // the widget on the panel's own node
    EXPECT_FLOAT_EQ(alphas[1], 0.2f);
    EXPECT_FLOAT_EQ(sprite->FinalAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(own->FinalAlpha(), 0.25f);
}

TEST_F(DrawListTest, InactiveAndFadedOutWidgetsDrawNothing) {
    // Four separate reasons to draw nothing follow: an inactive parent, a widget alpha of 0, a
    // panel alpha of 0 and a disabled widget.
    Node* hidden = Child("hidden");
    Marker(Child("child", 0, 0, hidden), 0.1f);
    hidden->SetActive(false);
    Marker(Child("clear"), 0.2f)->SetAlpha(0.0f);
    Node* faded = Child("faded");
    faded->AddComponent<Panel>()->SetAlpha(0.0f);
    Marker(faded, 0.3f);
    Marker(Child("shown"), 0.4f)->SetEnabled(false);
    EXPECT_TRUE(Order().empty());
}

// A screen laid out while its panel is faded out lists its text and sprites as upcoming, so
// the renderer can make them ready before the fade shows them; nothing of it is drawn.
TEST_F(DrawListTest, WhatFadesOutWithItsPanelIsListedAsUpcoming) {
    Node* screen = Child("screen");
    Panel* fade = screen->AddComponent<Panel>();
    fade->SetAlpha(0.0f);
    AddWidget<Label>(Child("title", 0, 100, screen), 200, 40)->SetText("Choose");
    Marker(Child("frame", 0, 0, screen), 0.3f);
    // A texture widget would load its picture early: it is not listed.
    AddWidget<UITexture>(Child("art", 0, 200, screen), 50, 50)->SetTexture(atlas_, "art");
    Label* hidden = AddWidget<Label>(Child("hidden", 0, -100, screen), 200, 40);
    // Ending the panel's fade would not reveal a label whose own alpha is 0, so it is not
    // upcoming.
    hidden->SetText("Own alpha 0");
    hidden->SetAlpha(0.0f);
    Node* view = Child("view", 0, -300, screen);
    AddWidget<ScrollView>(view, 200, 100);
    // This label lies 400 below the centre of a view 100 high. The upcoming list leaves it out,
    // yet once the panel shows, it is among the commands, and hiding it is left to the view's
    // clip.
    AddWidget<Label>(Child("far", 0, -400, view), 200, 40)->SetText("Scrolled away");
    AddWidget<Label>(Child("near", 0, 0, view), 200, 40)->SetText("In view");
    AddWidget<Label>(Child("shown", 0, 300), 200, 40)->SetText("Shown");

    const auto texts = [](const std::vector<DrawCommand>& commands) {
        std::vector<std::string> out;
        for (const DrawCommand& c : commands) {
            if (c.type == DrawCommand::Type::Text)
                out.push_back(c.runs.at(0).utf8);
            else if (c.type == DrawCommand::Type::Image)
                out.push_back("image");
        }
        return out;
    };
    DrawList list = Build();
    EXPECT_EQ(texts(list.commands), (std::vector<std::string>{"Shown"}));
    EXPECT_EQ(texts(list.upcoming), (std::vector<std::string>{"Choose", "image", "In view"}));

    fade->SetAlpha(0.5f);
    list = Build();
    EXPECT_EQ(texts(list.commands),
              (std::vector<std::string>{"Choose", "image", "image", "Scrolled away", "In view",
                                        "Shown"}));
    EXPECT_TRUE(list.upcoming.empty());
}

TEST_F(DrawListTest, QuadsFollowPivotRotationAndScale) {
    Node* node = Child("s", 100.0f, 0.0f);
    Sprite* sprite = Marker(node, 0.1f);
    sprite->SetSize(40.0f, 20.0f);
    sprite->SetPivot({0.0f, 1.0f});
    node->SetLocalScale({2.0f, 2.0f, 1.0f});
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), 3u);  // design clip, image, pop
    // Corners run clockwise on screen: 0 top left, 1 top right, 2 bottom right, 3 bottom left.
    const Quad& q = list.commands[1].quad;
    // Top-left pivot at design (100, 0) = pixel (460, 640); 80 x 40 pixels down and right.
    EXPECT_EQ(q[0], (ScreenPoint{460.0f, 640.0f}));
    EXPECT_EQ(q[2], (ScreenPoint{540.0f, 680.0f}));

    node->SetLocalScale(Vec3::One());
    node->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    list = Build();
    const Quad& r = list.commands[1].quad;
    // Turned a quarter anticlockwise: the top-right corner swings to the top-left.
    EXPECT_NEAR(r[1].x, 460.0f, 1e-3f);
    EXPECT_NEAR(r[1].y, 600.0f, 1e-3f);
}

TEST_F(DrawListTest, ScrollViewsClipTheirContentInsideTheDesignClip) {
    Node* viewNode = Child("view", 0.0f, 0.0f);
    AddWidget<ScrollView>(viewNode, 200.0f, 100.0f);
    Marker(Child("item", 0, 0, viewNode), 0.1f);
    Marker(Child("after"), 0.2f);

    const DrawList list = Build();
    std::vector<DrawCommand::Type> types;
    for (const auto& c : list.commands)
        types.push_back(c.type);
    using T = DrawCommand::Type;
    // The view's clip is popped before `after` is drawn, so it covers just the view's content.
    EXPECT_EQ(types, (std::vector<T>{T::PushClip, T::PushClip, T::Image, T::PopClip, T::Image,
                                     T::PopClip}));
    EXPECT_EQ(list.commands[0].clip, (ScreenRect{0.0f, 0.0f, 720.0f, 1280.0f}));
    // A 200 x 100 view centred on (360, 640) begins at 360 - 100 = 260 and 640 - 50 = 590.
    EXPECT_EQ(list.commands[1].clip, (ScreenRect{260.0f, 590.0f, 200.0f, 100.0f}));
}

TEST_F(DrawListTest, UnknownSpriteNameDrawsAFillAndIsLoggedOnce) {
    LogCapture log;
    // Two sprites share the missing name and the list is built twice, yet one warning is expected:
    // the name counts, not the sprite or the build.
    for (const char* name : {"a", "b"}) {
        Sprite* sprite = AddWidget<Sprite>(Child(name), 10.0f, 10.0f);
        sprite->SetSpriteName("missing");
        sprite->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    }
    const DrawList first = Build();
    Build();
    // The design clip, two fills and the closing pop.
    ASSERT_EQ(first.commands.size(), 4u);
    EXPECT_EQ(first.commands[1].type, DrawCommand::Type::Fill);
    EXPECT_EQ(first.commands[1].color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Sprite: unknown sprite name \"missing\""});
}

TEST_F(DrawListTest, SlicedSpriteKeepsItsBorders) {
    Sprite* sprite = Marker(Child("s"), 0.1f);
    sprite->SetType(Sprite::Type::Sliced);
    sprite->SetSize(100.0f, 50.0f);
    const DrawList list = Build();
    std::vector<DrawCommand> images;
    for (const auto& c : list.commands) {
        if (c.type == DrawCommand::Type::Image)
            images.push_back(c);
    }
    // Three columns by three rows. The widget is centred on (360, 640), so it spans x 310 to 410
    // and y 615 to 665.
    ASSERT_EQ(images.size(), 9u);
    // Bottom-left corner piece: 8 x 8 pixels at the widget's bottom-left, the atlas's
    // bottom-left 8 x 8 texels of the 32 x 32 frame.
    EXPECT_EQ(images[0].quad[3], (ScreenPoint{310.0f, 665.0f}));
    EXPECT_EQ(images[0].quad[1], (ScreenPoint{318.0f, 657.0f}));
    EXPECT_FLOAT_EQ(images[0].uv.u1, 0.125f);
    // v grows downwards, so the frame's bottom edge is at 0.5 and the top of this piece at 0.5 -
    // 0.125 = 0.375.
    EXPECT_FLOAT_EQ(images[0].uv.v0, 0.375f);
    EXPECT_FLOAT_EQ(images[0].uv.v1, 0.5f);
    // The centre stretches over the rest.
    EXPECT_EQ(images[4].quad[0], (ScreenPoint{318.0f, 623.0f}));
    // Taking 8 pixels off each side leaves x 318 to 402 and y 623 to 657.
    EXPECT_EQ(images[4].quad[2], (ScreenPoint{402.0f, 657.0f}));
}

TEST_F(DrawListTest, FilledSpriteShowsPartOfItsPicture) {
    Sprite* sprite = Marker(Child("s"), 0.1f);
    sprite->SetSize(100.0f, 20.0f);
    sprite->SetType(Sprite::Type::Filled);
    sprite->SetFillAmount(0.25f);
    DrawList list = Build();
    // A quarter of 100 pixels from the left edge at 310 ends at 335. u1 is cut alike, to 0.5 *
    // 0.25 = 0.125, so the picture is cropped, not squeezed.
    EXPECT_EQ(list.commands[1].quad[1], (ScreenPoint{335.0f, 630.0f}));
    EXPECT_FLOAT_EQ(list.commands[1].uv.u1, 0.125f);

    sprite->SetFillDirection(Sprite::FillDirection::Vertical);
    list = Build();
    // Vertical filling starts at the bottom: 5 of the 20 pixels remain above y = 650, so the top
    // is at 645.
    EXPECT_EQ(list.commands[1].quad[0], (ScreenPoint{310.0f, 645.0f}));
    EXPECT_FLOAT_EQ(list.commands[1].uv.v0, 0.375f);
}

TEST_F(DrawListTest, TextureSizesFromItsPicture) {
    UITexture* texture = AddWidget<UITexture>(Child("t"), 10.0f, 10.0f);
    texture->SetTexture(MakeTexture(64, 32), "card_iconpkg");
    texture->MakePixelPerfect();
    EXPECT_FLOAT_EQ(texture->Width(), 64.0f);
    EXPECT_FLOAT_EQ(texture->Height(), 32.0f);
    EXPECT_EQ(texture->TextureName(), "card_iconpkg");

    texture->SetAspect(UITexture::Aspect::BasedOnWidth);
    texture->SetWidth(200.0f);
    const DrawList list = Build();
    // At the picture's ratio of 64 to 32, a width of 200 gives 200 * 32 / 64 = 100.
    EXPECT_FLOAT_EQ(texture->Height(), 100.0f);
    ASSERT_EQ(list.commands[1].type, DrawCommand::Type::Image);
    EXPECT_EQ(list.commands[1].texture, texture->Texture());
}

TEST_F(DrawListTest, ButtonStatesTintTheirWidget) {
    Node* node = Child("b");
    // A red of 1.0 lets the drawn red channel show the state's tint directly. The return to 1.0 at
    // the end shows that tints do not pile up.
    Marker(node, 1.0f);
    Button* button = node->AddComponent<Button>();
    EXPECT_FLOAT_EQ(Order().at(0), 1.0f);
    button->SetIsEnabled(false);
    EXPECT_FLOAT_EQ(Order().at(0), 0.5f);
    button->SetIsEnabled(true);
    button->SetPressedState(true);
    EXPECT_FLOAT_EQ(Order().at(0), 0.85f);
    button->SetPressedState(false);
    EXPECT_FLOAT_EQ(Order().at(0), 1.0f);
}

TEST_F(DrawListTest, SliderValueDrivesTheForeground) {
    Node* bar = Child("bar");
    Sprite* plain = Marker(Child("fg", 0, 0, bar), 0.1f);
    plain->SetWidth(200.0f);
    Slider* slider = bar->AddComponent<Slider>();
    slider->SetForeground(plain->node());
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(plain->Width(), 50.0f);
    // The value is clamped to 1. The width returns to 200, so the slider scales from the full
    // width it remembers and not from the current 50.
    slider->SetValue(2.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(plain->Width(), 200.0f);

    Sprite* filled = Marker(Child("filled"), 0.2f);
    // For a filled sprite the value goes into the fill amount.
    filled->SetType(Sprite::Type::Filled);
    slider->SetForeground(filled->node());
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(filled->FillAmount(), 0.5f);
}

// While a tween grows a label, its frames are laid out at a few sizes and stretched to the
// exact one; once it rests, the label is laid out and drawn at its exact size again.
TEST_F(DrawListTest, ALabelATweenScalesSharesAFewSizesUntilItRests) {
    Node* node = Child("pop");
    auto* label = AddWidget<Label>(node, 200.0f, 40.0f);
    label->SetText("Hit");
    label->SetFontSize(30.0f);
    auto* grow = node->AddComponent<TweenScale>();
    grow->from = {0.2f, 0.2f, 1.0f};
    grow->duration = 1.0f;
    grow->ResetToBeginning();
    grow->PlayForward();
    // Returns a copy, because the list it comes from is gone once the lambda returns. With no text
    // drawn it records a failure and gives an empty command.
    const auto text = [&] {
        for (const DrawCommand& c : Build().commands) {
            if (c.type == DrawCommand::Type::Text)
                return c;
        }
        ADD_FAILURE() << "no text drawn";
        return DrawCommand{};
    };
    std::set<float> sizes;
    int frames = 0;
    // One step runs before the first check and the check follows each later step, so the body sees
    // the label only while the tween still plays.
    for (world_->Step(1.0f / 30.0f); grow->IsPlaying(); world_->Step(1.0f / 30.0f)) {
        const DrawCommand moving = text();
        EXPECT_TRUE(moving.style.stretched);
        // The layout size times the stretch d gives the exact size: at scale 0.5 that is 15, which
        // a layout of size 16 would reach with d = 0.9375.
        EXPECT_NEAR(moving.style.size * moving.d, 30.0f * node->LocalScale().y, 0.01f);
        // The layout size may fall about 1 percent below the exact one at most, so text is never
        // enlarged noticeably.
        EXPECT_GE(moving.style.size * 1.01f, 30.0f * node->LocalScale().y);
        sizes.insert(moving.style.size);
        ++frames;
    }
    // Steps of 1/30 s over a tween of 1 s give about 30 frames. The lower bound makes sure the
    // loop really ran, and the next line wants fewer than half as many sizes as frames.
    EXPECT_GE(frames, 25);
    EXPECT_LT(sizes.size() * 2, static_cast<std::size_t>(frames));
    const DrawCommand rest = text();
    EXPECT_FALSE(rest.style.stretched);
    EXPECT_FLOAT_EQ(rest.style.size, 30.0f);
    EXPECT_FLOAT_EQ(rest.d, 1.0f);
}

class DirtyFlagTest : public DrawListTest {};

TEST_F(DirtyFlagTest, RedrawOnlyWhenSomethingChanged) {
    Sprite* sprite = Marker(Child("s"), 0.1f);
    Label* label = AddWidget<Label>(Child("l"), 10.0f, 10.0f);
    label->SetText("same");
    UIFrame frame;
    EXPECT_TRUE(frame.Update(*world_));
    EXPECT_FALSE(frame.Update(*world_));

    // Game code moving or hiding a node is seen in the list itself.
    sprite->node()->SetLocalPosition({5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(frame.Update(*world_));
    EXPECT_FALSE(frame.Update(*world_));
    sprite->node()->SetActive(false);
    EXPECT_TRUE(frame.Update(*world_));
    EXPECT_FALSE(frame.Update(*world_));

    // Writing a value the widget already has is no change and must not cause a redraw.
    label->SetText("same");
    sprite->SetColor(sprite->GetColor());
    EXPECT_FALSE(frame.Update(*world_));

    // The same text measuring differently (new fonts) is marked.
    UIText::InvalidateLayouts();
    EXPECT_TRUE(frame.Update(*world_));
    EXPECT_FALSE(frame.Update(*world_));
}

TEST_F(DirtyFlagTest, ARunningTweenRedrawsEachFrameUntilItEnds) {
    Node* node = Child("s");
    Marker(node, 0.1f);
    auto* tween = node->AddComponent<TweenAlpha>();
    tween->from = 0.0f;
    tween->to = 1.0f;
    tween->duration = 0.5f;
    UIFrame frame;
    // This Update uses up the redraw that a new UIFrame reports, so the count below holds just the
    // tween's.
    frame.Update(*world_);
    tween->ResetToBeginning();
    tween->PlayForward();
    int redraws = 0;
    for (int i = 0; i < 6; ++i) {
        // With steps of 0.25 s and a duration of 0.5 s, the first two steps move the alpha and the
        // other four change nothing.
        world_->Step(0.25f);
        if (frame.Update(*world_))
            ++redraws;
    }
    EXPECT_EQ(redraws, 2);
}

}  // namespace
}  // namespace eng
