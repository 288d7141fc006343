/*
 * Turns a node tree back into template text that the parser can read. WriteNodeTemplate starts
 * WriteNode at the root, which goes depth first: a node's non-default properties, then its
 * components, then its children two spaces deeper. A component fills a fresh FieldWriter through
 * WriteFields, and the collected lines are appended to the output. Text is quoted where the parser
 * would read it differently bare, so the quoting rules here must change together with the
 * parser's.
 */
#include <charconv>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/NumberText.h"

namespace eng {
namespace {

// Mirrors the parser's IsWordStart and IsWordChar. "true" and "false" are excluded because they
// would read back as booleans instead of identifiers.
bool IsBareWord(std::string_view s) {
    if (s.empty() || s == "true" || s == "false")
        return false;
    auto start = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!start(s.front()))
        return false;
    for (char c : s) {
        if (!(start(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    }
    return true;
}

// Node names and type names may be any run of non-blank characters without a quote.
bool IsPlainName(std::string_view s) {
    if (s.empty() || s.front() == '"')
        return false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            return false;
    }
    return true;
}

std::string Name(std::string_view s) {
    return IsPlainName(s) ? std::string(s) : QuoteTemplateString(s);
}

std::string FloatText(float value) {
    return ShortestNumberText(value);
}

// Whole parts get no ".0" here: the parser keeps only the numeric value of a vector part, not how
// it was spelled.
std::string VectorText(std::initializer_list<float> parts) {
    std::string out = "(";
    bool first = true;
    for (float p : parts) {
        if (!first)
            out += ", ";
        out += FloatText(p);
        first = false;
    }
    return out + ")";
}

// Properties at their defaults are left out, which relies on a new Node starting active, on layer
// 0, unmoved, unrotated and at scale one. root stays the same through the recursion because
// references are written relative to it.
void WriteNode(const Node& node, const Node& root, const std::string& indent, std::string& out) {
    out += indent + "node " + Name(node.Name()) + "\n";
    const std::string inner = indent + "  ";
    if (!node.ActiveSelf())
        out += inner + "active false\n";
    if (node.Layer() != 0) {
        const std::string name = Layers::LayerToName(node.Layer());
        // The name is used only if it reads back as a bare word and maps to this same layer;
        // otherwise the number is written.
        const bool byName = IsBareWord(name) && Layers::NameToLayer(name) == node.Layer();
        out += inner + "layer " + (byName ? name : std::to_string(node.Layer())) + "\n";
    }
    const Vec3 p = node.LocalPosition();
    if (p != Vec3::Zero())
        out += inner + "position " + VectorText({p.x, p.y, p.z}) + "\n";
    const Vec3 r = node.LocalEulerAngles();
    if (r != Vec3::Zero())
        out += inner + "rotation " + VectorText({r.x, r.y, r.z}) + "\n";
    const Vec3 s = node.LocalScale();
    if (s != Vec3::One()) {
        // Equal axes shrink to one number, which the parser applies to all three: (2, 2, 2)
        // becomes "scale 2".
        out += inner + "scale " +
               (s.x == s.y && s.y == s.z ? FloatText(s.x) : VectorText({s.x, s.y, s.z})) + "\n";
    }
    for (int i = 0; i < node.ComponentCount(); ++i) {
        const Component* c = node.ComponentAt(i);
        if (c->TypeName().empty())
            continue;
        out += inner + "component " + Name(c->TypeName()) + "\n";
        FieldWriter fields(&root, inner + "  ");
        c->WriteFields(fields);
        out += fields.Text();
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        WriteNode(*node.Child(i), root, inner, out);
}

}  // namespace

// Escapes what ReadString would otherwise misread. '\n' matters most: the parser cuts the text
// into lines before it looks at quotes, so a raw one would split the string.
std::string QuoteTemplateString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string FormatTemplateNumber(double value) {
    return ShortestNumberText(value);
}

// The name goes out unquoted and the parser ends it at the first blank, so it must contain none.
// The value must already be valid template syntax on one line.
void FieldWriter::Line(std::string_view name, const std::string& value) {
    out_ += indent_;
    out_ += name;
    out_ += ' ';
    out_ += value;
    out_ += '\n';
}

void FieldWriter::Write(std::string_view name, std::string_view text) {
    Line(name, QuoteTemplateString(text));
}

void FieldWriter::Write(std::string_view name, int value) {
    Line(name, std::to_string(value));
}

void FieldWriter::Write(std::string_view name, float value) {
    std::string text = FloatText(value);
    // A whole float is written with a fraction so it reads back as a number, not an int.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    Line(name, text);
}

void FieldWriter::Write(std::string_view name, double value) {
    std::string text = FormatTemplateNumber(value);
    // Same rule as for float: 2.0 is written "2.0", because a bare "2" would read back as an
    // integer.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    Line(name, text);
}

void FieldWriter::Write(std::string_view name, bool value) {
    Line(name, value ? "true" : "false");
}

void FieldWriter::Write(std::string_view name, Vec2 value) {
    Line(name, VectorText({value.x, value.y}));
}

void FieldWriter::Write(std::string_view name, Vec3 value) {
    Line(name, VectorText({value.x, value.y, value.z}));
}

void FieldWriter::Write(std::string_view name, Color value) {
    Line(name, value.ToHex());
}

void FieldWriter::Write(std::string_view name, const std::vector<std::string>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ", ";
        text += QuoteTemplateString(values[i]);
    }
    Line(name, text + "]");
}

void FieldWriter::Write(std::string_view name, const std::vector<int>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ", ";
        text += std::to_string(values[i]);
    }
    Line(name, text + "]");
}

void FieldWriter::Write(std::string_view name, const std::vector<float>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ", ";
        text += FloatText(values[i]);
    }
    Line(name, text + "]");
}

// Builds the path by walking up from the node and putting each parent's name in front; the root's
// own name is left out. With root Ship, the node Barrel under Gun gives "@Gun/Barrel". An empty
// result means the reference cannot be written.
std::string FieldWriter::PathOf(const NodeRef& ref) const {
    const Node* node = ref.Get();
    if (!node || !root_)
        return {};
    if (node == root_)
        return "@.";
    // Also guarantees that the walk below reaches root_ instead of running off the top of the
    // tree.
    if (!node->IsDescendantOf(root_))
        return {};
    std::string path;
    for (const Node* n = node; n != root_; n = n->Parent()) {
        path = path.empty() ? n->Name() : n->Name() + "/" + path;
    }
    std::string out = "@";
    // A bare path in the parser also ends at ',', ']' and ')', so these force quotes although a
    // plain node name may contain them.
    out += IsPlainName(path) && path.find_first_of(",])") == std::string::npos
               ? path
               : QuoteTemplateString(path);
    return out;
}

void FieldWriter::Write(std::string_view name, const NodeRef& node) {
    const std::string path = PathOf(node);
    if (!path.empty())
        Line(name, path);
}

// References that cannot be written are dropped and later ones move up, so positions may shift.
// The field itself is still written, as "[]" if nothing remains.
void FieldWriter::Write(std::string_view name, const std::vector<NodeRef>& nodes) {
    std::string text = "[";
    bool first = true;
    for (const auto& node : nodes) {
        const std::string path = PathOf(node);
        if (path.empty())
            continue;
        if (!first)
            text += ", ";
        text += path;
        first = false;
    }
    Line(name, text + "]");
}

// Text that is not a bare word falls back to quotes and then reads back as a string, not an
// identifier.
void FieldWriter::WriteIdentifier(std::string_view name, std::string_view identifier) {
    Line(name, IsBareWord(identifier) ? std::string(identifier) : QuoteTemplateString(identifier));
}

// The given node serves as the reference root even if it has a parent, so references to nodes
// outside its subtree are left out.
std::string WriteNodeTemplate(const Node& root) {
    std::string out;
    WriteNode(root, root, "", out);
    return out;
}

}  // namespace eng
