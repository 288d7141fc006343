/*
 * Checks node templates of UI components from text to nodes and back, the errors for bad fields,
 * and what a clone keeps. The round-trip and error tests are tables that build a small template
 * around a row's component text, then parse it. The clone test instead looks at object identity,
 * which comparing text can't show. The component types are registered before a template is parsed,
 * as the parser has to know them by name.
 */
#include <gtest/gtest.h>

#include "engine/core/NodeTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRegistry.h"

namespace eng {
namespace {

struct RoundTripCase {
    // Serves both as the component name in the template and as the gtest case name, so a type can
    // have one row only and must be made of letters, digits or underscores.
    const char* type;
    // The component's fields as the writer writes them (every one set away from its default).
    const char* fields;
};

class TemplateRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {
  protected:
    void SetUp() override { RegisterUIComponents(); }
};

// Parsing and writing again gives the same text, so every field is read and written back.
TEST_P(TemplateRoundTripTest, FieldsSurviveParseAndWrite) {
    // Builds a root with the component under test and a child named bg. The child is there for the
    // rows that refer to @bg (Button, Slider), and it comes last because the expected text has
    // children after components. A row's fields bring their own four-space indent and closing
    // newline.
    const std::string text = std::string("node Root\n  component ") + GetParam().type + "\n" +
                             GetParam().fields + "  node bg\n";
    std::unique_ptr<Node> root = ParseNodeTemplate(text, "round.tpl");
    // The comparison is exact, so a row must list its fields in the writer's order and number
    // format, such as 300.0 rather than 300. A field that the row leaves out must not turn up in
    // the output either.
    EXPECT_EQ(WriteNodeTemplate(*root), text);
    std::unique_ptr<Node> copy = root->Clone();
    // The clone has to write the same text, references included: a target that was lost in cloning
    // would no longer come out as @bg.
    EXPECT_EQ(WriteNodeTemplate(*copy), text);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TemplateRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Label",
                      "    width 300.0\n    height 40.0\n    pivot (0, 1)\n    depth 3\n"
                      "    color #ffd200\n    alpha 0.5\n    text \"Play\\nnow\"\n    size 30.0\n"
                      "    bold true\n    outline true\n    outlineColor #102030\n"
                      "    outlineDistance 2.0\n    overflow ClampContent\n    maxLines 2\n"
                      "    alignment Left\n    markup false\n"},
        RoundTripCase{"Sprite",
                      "    width 64.0\n    sprite \"g4\"\n    type Filled\n"
                      "    fillDirection Vertical\n    fillAmount 0.25\n"},
        RoundTripCase{"UITexture",
                      "    height 32.0\n    texture \"ResIcon/hero_1\"\n    uv [0, 0, 0.5, 1]\n"
                      "    aspect BasedOnWidth\n"},
        RoundTripCase{"Button",
                      "    id 3\n    enabled false\n    disabledColor #404040\n"
                      "    pressedColor #c0c0c0\n    hoverColor #f0f0f0\n    target @bg\n"},
        RoundTripCase{"Slider",
                      "    value 0.25\n    foreground @bg\n    direction BottomToTop\n"
                      "    fullLength 200.0\n"},
        RoundTripCase{"Grid",
                      "    cellWidth 145.0\n    cellHeight 150.0\n    arrangement Vertical\n"
                      "    maxPerLine 4\n    hideInactive false\n"},
        RoundTripCase{"ScrollView",
                      "    width 600.0\n    height 900.0\n    movement Horizontal\n"
                      "    restrict false\n    momentum false\n"},
        RoundTripCase{"Panel",
                      "    alpha 0.5\n    depth 2\n    clip true\n    clipCenter (0, 10)\n"
                      "    clipSize (100, 200)\n"},
        RoundTripCase{"Collider", "    size (100, 50)\n    center (0, 5)\n    depth 1\n"},
        RoundTripCase{"UIRoot", "    width 1280.0\n    height 720.0\n    clip false\n"},
        RoundTripCase{"TweenAlpha",
                      "    from 0.0\n    to 1.0\n    duration 0.25\n    delay 1.0\n"
                      "    curve Custom\n    keys [0, 0, 0.5, 0.8, 1, 1]\n    style PingPong\n"
                      "    ignoreTimeScale true\n    playOnStart true\n"},
        RoundTripCase{"TweenPosition",
                      "    from (0, 0, 0)\n    to (0, 300, 0)\n    duration 0.5\n"
                      "    curve EaseInOut\n"},
        RoundTripCase{"TweenScale", "    from (0.6, 0.6, 1)\n    to (1, 1, 1)\n    curve EaseIn\n"},
        RoundTripCase{"TweenRotation", "    from (0, 90, 0)\n    to (0, 0, 0)\n    style Loop\n"},
        RoundTripCase{"TweenColor", "    from #ff0000\n    to #0000ff80\n    curve EaseOut\n"}),
    [](const auto& tc) { return std::string(tc.param.type); });

struct BadFieldCase {
    const char* name;
    // The component type, a newline and the bad field, indented by six spaces to sit inside the
    // component.
    const char* component;
    // A part of the message that must appear in it; the rest of the wording is free to change.
    const char* detail;
};

class TemplateErrorTest : public ::testing::TestWithParam<BadFieldCase> {
  protected:
    void SetUp() override { RegisterUIComponents(); }
};

TEST_P(TemplateErrorTest, BadFieldsNameTheFileLineNodeAndField) {
    const std::string text =
        std::string("node Panel\n  node title\n    component ") + GetParam().component + "\n";
    try {
        ParseNodeTemplate(text, "LoginUI_uipkg");
        // Reached only if parsing accepts the bad field. An exception of another type isn't caught
        // here, so gtest reports it as a failure too.
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_EQ(e.file(), "LoginUI_uipkg");
        EXPECT_EQ(e.line(), 4);
        EXPECT_EQ(e.nodePath(), "Panel/title");
        // On a mismatch the full message is printed, since find alone would only show a position.
        EXPECT_NE(std::string(e.what()).find(GetParam().detail), std::string::npos) << e.what();
    }
}

// The key rows show the rules for a custom curve: [0, 0, 1] leaves a number without a partner, and
// [0.5, 0, 0.25, 1] goes back in time from 0.5 to 0.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        BadFieldCase{"UnknownField", "Label\n      colour #ffffff", "colour"},
        BadFieldCase{"UnknownEnumValue", "ScrollView\n      movement Sideways",
                     "field 'movement' of ScrollView: unknown value \"Sideways\" (expected one of "
                     "Horizontal, Vertical, Unrestricted)"},
        BadFieldCase{"OutOfRange", "Slider\n      value 1.5", "must be within 0..1"},
        BadFieldCase{"NegativeSize", "Sprite\n      width -5",
                     "field 'width' of Sprite: must be 0 or more"},
        BadFieldCase{"PanelAlpha", "Panel\n      alpha 2",
                     "field 'alpha' of Panel: must be within 0..1"},
        BadFieldCase{"OddKeys", "TweenAlpha\n      keys [0, 0, 1]", "pairs of numbers"},
        BadFieldCase{"KeysGoingBack", "TweenAlpha\n      keys [0.5, 0, 0.25, 1]",
                     "must not go down"},
        BadFieldCase{"CustomWithoutKeys", "TweenScale\n      curve Custom", "Custom needs keys"},
        BadFieldCase{"TexturePathLeavingTheStore", "UITexture\n      texture \"../secret\"",
                     "is not a store path"},
        BadFieldCase{"WrongKind", "Button\n      id \"three\"", "field 'id' of Button"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(TemplateCloneTest, CopiesPointAtTheirOwnNodesAndStartWithoutHandlers) {
    RegisterUIComponents();
    // Slider and Button both name fg before its node is read, so the references can only be
    // resolved later. No fullLength is given: the foreground's own width of 200 has to serve as
    // the full bar.
    std::unique_ptr<Node> root = ParseNodeTemplate(
        "node bar\n  component Slider\n    foreground @fg\n  component Button\n    target @fg\n"
        "  node fg\n    component Sprite\n      width 200\n",
        "bar.tpl");
    // The template has no listener, so this one exists on the root only at run time. The clone
    // must have the component but not the handler.
    UIEventListener::Get(root.get())->onClick = UIEventListener::NodeHandler::Closure([](Node*) {});
    std::unique_ptr<Node> copy = root->Clone();
    Node* copyFg = copy->Find("fg");
    EXPECT_EQ(copy->GetComponent<Slider>()->Foreground().Get(), copyFg);
    EXPECT_EQ(copy->GetComponent<Button>()->Target().Get(), copyFg);
    // Asserted rather than expected, because the next line goes through the pointer.
    ASSERT_NE(copy->GetComponent<UIEventListener>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<UIEventListener>()->onClick);

    // Half of the 200 wide bar is 100. This shows that the copied slider really drives its own
    // node, beyond merely holding the right pointer.
    copy->GetComponent<Slider>()->SetValue(0.5f);
    EXPECT_FLOAT_EQ(copyFg->GetComponent<Sprite>()->Width(), 100.0f);
    // Would be 100 as well if the copy still moved the original's foreground.
    EXPECT_FLOAT_EQ(root->Find("fg")->GetComponent<Sprite>()->Width(), 200.0f);
}

}  // namespace
}  // namespace eng
