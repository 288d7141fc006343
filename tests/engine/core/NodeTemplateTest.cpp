/*
 * Checks the text format for node trees: parsing it, writing it back, cloning the result and
 * reporting errors. The parser finds a component's factory by its registered type name and hands
 * it the fields; the factory fills a Widget, whose WriteFields gives the same fields back to the
 * writer. Node references are followed through parsing and cloning, where they must lead into the
 * tree that holds them. Failures arrive as TemplateError, whose text is compared in full.
 */
#include "engine/core/NodeTemplate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"

namespace eng {
namespace {

using ::testing::ElementsAre;

// Has a field for each kind of value the tests parse and write. WriteFields and MakeWidget must
// agree on the field names, because a name the factory does not read is an error when written text
// is parsed again.
class Widget : public Cloneable<Widget> {
  public:
    std::string text;
    int size = 0;
    float alpha = 1.0f;
    bool bold = false;
    Vec3 offset{};
    Color tint = Color::White();
    std::vector<std::string> items;
    std::string mode;
    NodeRef target;
    std::vector<NodeRef> targets;

    // Must equal the name MakeWidget is registered under, or written templates would name an
    // unknown component.
    std::string_view TypeName() const override { return "Widget"; }
    void WriteFields(FieldWriter& out) const override {
        out.Write("text", text);
        out.Write("size", size);
        out.Write("alpha", alpha);
        out.Write("bold", bold);
        out.Write("offset", offset);
        out.Write("tint", tint);
        out.Write("items", items);
        // The template gives mode as a bare word, unlike the quoted text field, so it has its own
        // write call; MakeWidget reads both with the same Read.
        out.WriteIdentifier("mode", mode);
        out.Write("target", target);
        out.Write("targets", targets);
    }
    // A copied component starts with references into the tree it was copied from; mapping each one
    // makes it point at the matching node of the copy. A new NodeRef member has to be added here
    // too.
    void RemapNodes(const NodeRemap& remap) override {
        target = remap.Map(target);
        for (auto& t : targets)
            t = remap.Map(t);
    }
};

// Fields may be left out: most of the error cases give a single one and are faulted for that one
// alone.
std::unique_ptr<Component> MakeWidget(ComponentFields& f) {
    auto w = std::make_unique<Widget>();
    f.Read("text", w->text);
    f.Read("size", w->size);
    f.Read("alpha", w->alpha);
    f.Read("bold", w->bold);
    f.Read("offset", w->offset);
    f.Read("tint", w->tint);
    f.Read("items", w->items);
    f.Read("mode", w->mode);
    f.Read("target", w->target);
    f.Read("targets", w->targets);
    if (w->size < 0)
        f.Fail("size", "must not be negative");
    return w;
}

class NodeTemplates : public ::testing::Test {
  protected:
    // Registered as members, so both types are known for the whole of each test.
    ComponentRegistry::Scoped widget_{"Widget", MakeWidget};
    ComponentRegistry::Scoped thrower_{"Thrower",
                                       [](ComponentFields&) -> std::unique_ptr<Component> {
                                           // A factory's exception must come out as a
                                           // TemplateError at the component's line, with this text
                                           // at its end.
                                           throw std::runtime_error("no texture");
                                       }};
};

// A raw string, so the backslashes in the text field reach the parser as escapes of the template
// format. References are paths from the root: @. is the root itself, and a name with a space is
// quoted.
constexpr const char* kPanel = R"(# A panel
node LoginUI
  layer UI
  position (0, 420)
  node bg
    active false
    scale 2
  node "Start Button"
    rotation (0, 0, 90)
    scale (1, 2, 3)

    component Widget
      text "Play \"now\"\n\\ok"
      size 24
      alpha 0.5
      bold true
      offset (1, 2, 3)
      tint #ff880080
      items ["a", "b c"]
      mode EaseInOut
      target @bg
      targets [@., @"Start Button"]
  node 战斗
    layer 7
)";

TEST_F(NodeTemplates, ParsesNodesPropertiesAndComponentFields) {
    auto root = ParseNodeTemplate(kPanel, "ui/LoginUI.uipkg");
    EXPECT_EQ(root->Name(), "LoginUI");
    EXPECT_EQ(root->Layer(), Layers::NameToLayer("UI"));
    // The template gives only x and y; z becomes 0.
    EXPECT_EQ(root->LocalPosition(), (Vec3{0, 420, 0}));
    ASSERT_EQ(root->ChildCount(), 3);
    EXPECT_FALSE(root->Find("bg")->ActiveSelf());
    // A single number scales all three axes.
    EXPECT_EQ(root->Find("bg")->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(root->Find("战斗")->Layer(), 7);

    Node* button = root->Find("Start Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->LocalEulerAngles(), (Vec3{0, 0, 90}));
    EXPECT_EQ(button->LocalScale(), (Vec3{1, 2, 3}));
    auto* w = button->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text, "Play \"now\"\n\\ok");
    EXPECT_EQ(w->size, 24);
    EXPECT_FLOAT_EQ(w->alpha, 0.5f);
    EXPECT_TRUE(w->bold);
    EXPECT_EQ(w->offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(w->tint.ToHex(), "#ff880080");
    EXPECT_THAT(w->items, ElementsAre("a", "b c"));
    EXPECT_EQ(w->mode, "EaseInOut");
    // The reference stands in "Start Button" but finds its sibling, because the path starts at the
    // root and not at the node holding it.
    EXPECT_EQ(w->target.Get(), root->Find("bg"));
    ASSERT_EQ(w->targets.size(), 2u);
    EXPECT_EQ(w->targets[0].Get(), root.get());
    EXPECT_EQ(w->targets[1].Get(), button);
}

TEST_F(NodeTemplates, CopiesOfATemplateReferToTheirOwnNodes) {
    auto tmpl = ParseNodeTemplate(kPanel, "LoginUI.uipkg");
    auto copy = tmpl->Clone();
    auto* w = copy->Find("Start Button")->GetComponent<Widget>();
    // The names are the same in both trees, so only comparing node addresses shows that the
    // reference was remapped.
    EXPECT_EQ(w->target.Get(), copy->Find("bg"));
    EXPECT_EQ(w->targets[0].Get(), copy.get());
}

TEST_F(NodeTemplates, WriterOutputParsesBackToTheSameTree) {
    auto first = ParseNodeTemplate(kPanel, "LoginUI.uipkg");
    const std::string written = WriteNodeTemplate(*first);
    auto second = ParseNodeTemplate(written, "written");
    // Compares two written texts, so the comment and spacing of kPanel need not survive.
    EXPECT_EQ(WriteNodeTemplate(*second), written);
    // Equal texts alone would also pass if the writer dropped a field both times, so some values
    // are checked in the second tree itself.
    auto* w = second->Find("Start Button")->GetComponent<Widget>();
    EXPECT_EQ(w->text, "Play \"now\"\n\\ok");
    EXPECT_EQ(w->target.Get(), second->Find("bg"));
    EXPECT_EQ(w->tint, first->Find("Start Button")->GetComponent<Widget>()->tint);
}

TEST_F(NodeTemplates, ScenesHoldSeveralRootsTemplatesExactlyOne) {
    auto roots = ParseNodeTemplates("node A\nnode B\n  node C\n", "s.scene");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NE(roots[1]->Find("C"), nullptr);
    try {
        ParseNodeTemplate("# only a comment\n", "empty.uipkg");
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_STREQ(e.what(), "empty.uipkg:1: a template holds exactly one root node, found 0");
    }
    EXPECT_THROW(ParseNodeTemplate("node A\nnode B\n", "two.uipkg"), TemplateError);
}

// The message is the whole of what(): file, line counted from 1, path of the node being read, then
// the detail. The path is left out when the error comes before any node exists.
struct BadTemplate {
    const char* text;
    const char* message;
};

TEST_F(NodeTemplates, ErrorsNameFileLineAndNode) {
    const BadTemplate cases[] = {
        {"node A\n  node B\n    component Buton\n",
         "t.uipkg:3: A/B: unknown component type 'Buton'"},
        {"node A\n  component Widget\n    txet \"x\"\n",
         "t.uipkg:3: A: unknown field 'txet' of component Widget"},
        {"node A\n  component Widget\n    size \"big\"\n",
         "t.uipkg:3: A: field 'size' of Widget: expects a number, got a string"},
        {"node A\n  component Widget\n    size 2.5\n",
         "t.uipkg:3: A: field 'size' of Widget: expects a whole number in the 32-bit range"},
        {"node A\n  component Widget\n    size -1\n",
         "t.uipkg:3: A: field 'size' of Widget: must not be negative"},
        {"node A\n  component Widget\n    size 1\n    size 2\n",
         "t.uipkg:4: A: field 'size' is given twice"},
        {"node A\n  component Widget\n    target @nowhere\n",
         "t.uipkg:3: A: node reference '@nowhere' leads to no node under A"},
        {"node A\n  component Thrower\n", "t.uipkg:2: A: component Thrower: no texture"},
        {"node A\n  component Widget\n    text \"open\n",
         "t.uipkg:3: A: a string is missing its closing '\"'"},
        {"node A\n  component Widget\n    tint #12345\n",
         "t.uipkg:3: A: bad colour \"#12345\" (use #rrggbb or #rrggbbaa)"},
        {"node A\n  component Widget\n    offset (1, 2\n",
         "t.uipkg:3: A: a vector is missing its ')'"},
        {"node A\n  component Widget\n    items [\"a\" \"b\"]\n",
         "t.uipkg:3: A: list items are separated by ','"},
        {"node A\n  component Widget\n    text \"a\" extra\n",
         "t.uipkg:3: A: unexpected text after the value: \"extra\""},
        {"node A\n  component Widget\n    bold\n", "t.uipkg:3: A: field 'bold' has no value"},
        {"node A\n  node B\n    active yes\n", "t.uipkg:3: A/B: 'active' expects true or false"},
        {"node A\n  layer 32\n", "t.uipkg:2: A: layer must be 0 to 31"},
        {"node A\n  layer Nope\n", "t.uipkg:2: A: unknown layer 'Nope'"},
        {"node A\n  rotation (0, 90)\n", "t.uipkg:2: A: 'rotation' expects (x, y, z) in degrees"},
        {"node A\n  active true\n  active false\n",
         "t.uipkg:3: A: node property 'active' is given twice"},
        {"node A\n    node B\n  node C\n", "t.uipkg:3: A: inconsistent indentation"},
        {"node A\n\tnode B\n", "t.uipkg:2: A: tabs are not allowed for indentation; use spaces"},
        {"node a/b\n", "t.uipkg:1: node name \"a/b\" contains '/'"},
        {"node Two words\n",
         "t.uipkg:1: the node name has unexpected text after it: \"words\" (quote names with "
         "spaces)"},
        {"component Widget\n", "t.uipkg:1: expected \"node NAME\" at the top level"},
        {"node A\n  position (1, 2, 3, 4)\n",
         "t.uipkg:2: A: 'position' expects (x, y) or (x, y, z)"},
        {"node A\n  scale 1e999\n", "t.uipkg:2: A: bad number \"1e999\""},
    };
    for (const auto& c : cases) {
        try {
            // Accepts several roots, so a wrong number of roots can never be the error reported
            // here.
            ParseNodeTemplates(c.text, "t.uipkg");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const TemplateError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST_F(NodeTemplates, ErrorCarriesItsPartsSeparately) {
    try {
        ParseNodeTemplate("node A\n  node B\n    component Buton\n", "ui/X.uipkg");
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_EQ(e.file(), "ui/X.uipkg");
        EXPECT_EQ(e.line(), 3);
        // The path names the node that holds the faulty component, from the root down.
        EXPECT_EQ(e.nodePath(), "A/B");
        EXPECT_EQ(e.detail(), "unknown component type 'Buton'");
    }
}

TEST_F(NodeTemplates, AcceptsWindowsLineEndsAndBlankLines) {
    // The carriage returns must not become part of a value: "B\r" would not be found as B, and
    // "false\r" is not a boolean. A line holding nothing else counts as blank.
    auto root = ParseNodeTemplate("node A\r\n\r\n  node B\r\n    active false\r\n", "crlf");
    ASSERT_NE(root->Find("B"), nullptr);
    EXPECT_FALSE(root->Find("B")->ActiveSelf());
}

}  // namespace
}  // namespace eng
