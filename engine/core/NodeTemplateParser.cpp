/*
 * Turns indented template text into node trees in two passes. Run feeds the lines to HandleLine,
 * which keeps a stack of open node and component blocks; ResolveBindings then fills in node
 * references once the nodes exist. ValueReader reads one value or name from a line and throws
 * SyntaxError, which HandleLine turns into a TemplateError with its place. Nodes are created as
 * soon as their line is read, but a component is built only when its block closes, because its
 * factory needs the complete set of fields. The first error ends the whole parse.
 */
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/NumberText.h"

namespace eng {
namespace {

// A digit cannot start a word, so "3d" is read as the number 3 and then refused for the leftover
// "d".
bool IsWordStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// '.' and '-' count inside a word, so "v1.2-beta" is one identifier. IsBareWord in the writer has
// to accept the same set, or unquoted words would not read back.
bool IsWordChar(char c) {
    return IsWordStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Returns a view into the same characters, so the result lives no longer than the text passed in.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A problem at a position of the current line; the parser adds file, line and node.
struct SyntaxError {
    std::string message;
};

// Reads one value from a line, from `pos` on.
class ValueReader {
  public:
    // Holds a view, not a copy, so the line's text must outlive the reader. The line number is
    // stamped on the values so that later complaints can name it.
    ValueReader(std::string_view text, int line) : text_(text), line_(line) {}

    FieldValue ReadAll() {
        FieldValue v = Read();
        SkipSpaces();
        // A '#' comment is recognised only at the start of a line, so "speed 3 # fast" fails here
        // with "# fast" left over.
        if (pos_ != text_.size()) {
            throw SyntaxError{"unexpected text after the value: \"" +
                              std::string(text_.substr(pos_)) + "\""};
        }
        return v;
    }

    // A node name or type name: a bare word or a quoted string; the whole rest of the line.
    std::string ReadNameToEnd(const char* what) {
        SkipSpaces();
        std::string name;
        // A bare name ends only at a blank, so "Gun#2" and "a,b" are whole names without quotes.
        if (pos_ < text_.size() && text_[pos_] == '"') {
            name = ReadString();
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !IsSpace(text_[pos_]))
                ++pos_;
            name = std::string(text_.substr(start, pos_ - start));
        }
        SkipSpaces();
        if (pos_ != text_.size()) {
            throw SyntaxError{std::string(what) + " has unexpected text after it: \"" +
                              std::string(text_.substr(pos_)) + "\" (quote names with spaces)"};
        }
        // Catches both an absent name and a quoted empty one.
        if (name.empty())
            throw SyntaxError{std::string(what) + " is missing"};
        return name;
    }

  private:
    void SkipSpaces() {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }

    // Picks the kind of value from its first character and leaves pos_ just past the value. That
    // lets lists read their items by recursion and ReadAll look for leftovers.
    FieldValue Read() {
        SkipSpaces();
        if (AtEnd())
            throw SyntaxError{"a value is missing"};
        FieldValue v;
        v.line = line_;
        const char c = text_[pos_];
        if (c == '"') {
            v.kind = FieldValue::Kind::String;
            v.text = ReadString();
        } else if (c == '#') {
            v.kind = FieldValue::Kind::Color;
            // start is taken before the step over '#', so FromHex receives the token with its '#'.
            // The scan stops at the first non-hex character: "#ff88zz" is offered as "#ff88".
            const std::size_t start = pos_++;
            // The cast matters: isxdigit is undefined for negative values, which a plain char can
            // hold for non-ASCII bytes.
            while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            const auto color = Color::FromHex(text_.substr(start, pos_ - start));
            if (!color) {
                throw SyntaxError{"bad colour \"" + std::string(text_.substr(start, pos_ - start)) +
                                  "\" (use #rrggbb or #rrggbbaa)"};
            }
            v.color = *color;
        } else if (c == '@') {
            v.kind = FieldValue::Kind::NodePath;
            ++pos_;
            if (!AtEnd() && text_[pos_] == '"') {
                v.text = ReadString();
            } else {
                const std::size_t start = pos_;
                // Stopping at ',' and closing brackets lets references sit in a list: "[@Gun,
                // @Hull/Door]" gives "Gun" and "Hull/Door". A path containing one of these
                // characters or a blank must be quoted.
                while (!AtEnd() && !IsSpace(text_[pos_]) && text_[pos_] != ',' &&
                       text_[pos_] != ']' && text_[pos_] != ')') {
                    ++pos_;
                }
                v.text = std::string(text_.substr(start, pos_ - start));
            }
            if (v.text.empty())
                throw SyntaxError{"a node reference needs a path after '@'"};
        } else if (c == '(') {
            v.kind = FieldValue::Kind::Vector;
            ++pos_;
            while (true) {
                SkipSpaces();
                // Parts go straight to ReadNumber, so a vector holds only numbers, and "()" fails
                // as a bad number with an empty token.
                v.vector.push_back(ReadNumber().number);
                SkipSpaces();
                if (AtEnd())
                    throw SyntaxError{"a vector is missing its ')'"};
                if (text_[pos_] == ')') {
                    ++pos_;
                    break;
                }
                if (text_[pos_] != ',')
                    throw SyntaxError{"vector parts are separated by ','"};
                ++pos_;
            }
            // SetProperty indexes the first two parts without checking and relies on this lower
            // limit.
            if (v.vector.size() < 2 || v.vector.size() > 4) {
                throw SyntaxError{"a vector has 2 to 4 numbers"};
            }
        } else if (c == '[') {
            v.kind = FieldValue::Kind::List;
            ++pos_;
            SkipSpaces();
            // An empty list is caught before the loop, which expects an item first. For the same
            // reason "[1, ]" is refused: Read meets ']' where a value should be.
            if (!AtEnd() && text_[pos_] == ']') {
                ++pos_;
                return v;
            }
            while (true) {
                v.list.push_back(Read());
                SkipSpaces();
                if (AtEnd())
                    throw SyntaxError{"a list is missing its ']'"};
                if (text_[pos_] == ']') {
                    ++pos_;
                    break;
                }
                if (text_[pos_] != ',')
                    throw SyntaxError{"list items are separated by ','"};
                ++pos_;
            }
        } else if (c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) {
            // Replaces the whole value, line included, which is why ReadNumber sets kind and line
            // itself.
            v = ReadNumber();
        } else if (IsWordStart(c)) {
            const std::size_t start = pos_;
            while (!AtEnd() && IsWordChar(text_[pos_]))
                ++pos_;
            v.text = std::string(text_.substr(start, pos_ - start));
            // Only the bare words become booleans; a quoted "true" was taken by the string branch
            // and stays text.
            if (v.text == "true" || v.text == "false") {
                v.kind = FieldValue::Kind::Bool;
                v.boolean = v.text == "true";
                v.text.clear();
            } else {
                v.kind = FieldValue::Kind::Identifier;
            }
        } else {
            throw SyntaxError{std::string("unexpected '") + c + "' where a value should be"};
        }
        return v;
    }

    // Gathers each character that could belong to a number before parsing, so "1-2" reaches
    // ParseDecimal as one token instead of being split at the '-'.
    FieldValue ReadNumber() {
        const std::size_t start = pos_;
        while (!AtEnd() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) ||
                            text_[pos_] == '-' || text_[pos_] == '+' || text_[pos_] == '.' ||
                            text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
        }
        std::string_view token = text_.substr(start, pos_ - start);
        FieldValue v;
        v.kind = FieldValue::Kind::Number;
        v.line = line_;
        // ParseDecimal takes no leading '+'.
        std::string_view digits = token;
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        if (token.empty() || !ParseDecimal(digits, v.number) || !std::isfinite(v.number)) {
            throw SyntaxError{"bad number \"" + std::string(token) + "\""};
        }
        // Judged by spelling, not value: "3" is an integer, "3.0" and "3e0" are not. The layer
        // property depends on this.
        v.isInteger = token.find_first_of(".eE") == std::string_view::npos;
        return v;
    }

    // Expects pos_ on the opening quote and leaves it just past the closing one. A string cannot
    // run over a line end, since the reader sees one line; a line break is spelled as an escape.
    std::string ReadString() {
        ++pos_;  // opening quote
        std::string out;
        while (true) {
            if (AtEnd())
                throw SyntaxError{"a string is missing its closing '\"'"};
            const char c = text_[pos_++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd())
                throw SyntaxError{"a string ends in '\\'"};
            const char e = text_[pos_++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                default:
                    // The accepted escapes are the ones QuoteTemplateString produces; a new one
                    // has to be added on both sides.
                    throw SyntaxError{std::string("unknown escape '\\") + e + "' in a string"};
            }
        }
    }

    std::string_view text_;
    int line_;
    std::size_t pos_ = 0;
};

// An entry of the parser's stack: a node or component whose indented lines may still follow.
struct OpenBlock {
    enum class Kind { Node, Component };
    Kind kind = Kind::Node;
    int indent = 0;
    // Stays -1 until the first line inside the block, which fixes the indentation that later
    // direct children must share.
    int childIndent = -1;
    // Null for a component block; Fail uses that to move on to the owning node.
    Node* node = nullptr;
    std::unique_ptr<ComponentFields> fields;  // for a component block
    std::vector<std::string> seenProperties;  // for a node block
};

// A node reference waiting for the end of the text. The raw node pointers stay valid because
// roots_ keeps the trees alive until the references are resolved, and growing it moves only the
// owning pointers.
struct PendingBinding {
    ComponentFields::PendingRef ref;
    Node* root;
    Node* owner;
};

// Good for a single Run: the line counter is not reset and the finished nodes are moved out. Text
// and source are views that must outlive the parser.
class Parser {
  public:
    Parser(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    std::vector<std::unique_ptr<Node>> Run() {
        std::size_t start = 0;
        // Allowing start == size makes an empty text, or the nothing after a final '\n', count as
        // one blank line; the break below then ends the loop.
        while (start <= text_.size()) {
            std::size_t end = text_.find('\n', start);
            if (end == std::string_view::npos)
                end = text_.size();
            std::string_view line = text_.substr(start, end - start);
            ++line_;
            // Accepts Windows line ends; a '\r' left in place would become part of bare names.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            HandleLine(line);
            if (end == text_.size())
                break;
            start = end + 1;
        }
        // Components are built on closing, so without this the ones still open at the end of the
        // text would be lost.
        while (!stack_.empty())
            Close();
        // Has to come after the closing, because Close is what adds to bindings_.
        ResolveBindings();
        return std::move(roots_);
    }

    // Runs in step with the roots and stays readable after Run, which moves out only the nodes.
    const std::vector<int>& RootLines() const { return rootLines_; }

  private:
    [[noreturn]] void Fail(const std::string& detail, int line = 0) const {
        std::string path;
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
            if (it->node) {
                path = it->node->Path();
                break;
            }
        }
        throw TemplateError(std::string(source_), line ? line : line_, path, detail);
    }

    void HandleLine(std::string_view line) {
        int indent = 0;
        while (indent < static_cast<int>(line.size()) && IsSpace(line[indent])) {
            // Tested before the blank-line check, so even a line holding nothing but a tab is
            // refused.
            if (line[indent] == '\t')
                Fail("tabs are not allowed for indentation; use spaces");
            ++indent;
        }
        std::string_view content = Trim(line);
        // Returning before the stack is touched means a blank or comment line neither closes a
        // block nor has to match its indentation.
        if (content.empty() || content.front() == '#')
            return;

        // A line ends the blocks at its own depth or deeper: with blocks at 0, 2 and 4 open, a
        // line at 2 closes the last two and belongs to the block at 0.
        while (!stack_.empty() && stack_.back().indent >= indent)
            Close();
        // A reference, so that the first child's indentation is stored in its parent. Don't use it
        // after OpenNode or OpenComponent, whose push_back can move the stack's entries.
        int& expected = stack_.empty() ? topIndent_ : stack_.back().childIndent;
        if (expected == -1)
            expected = indent;
        // If a node at 0 has children at 2, a line directly inside it at 4 is refused, and so is
        // one at 1.
        if (indent != expected)
            Fail("inconsistent indentation");

        const std::size_t gap = content.find_first_of(" \t");
        const std::string_view keyword = content.substr(0, gap);
        const std::string_view rest =
            gap == std::string_view::npos ? std::string_view{} : content.substr(gap + 1);

        // Fail throws TemplateError, which passes this handler untouched; only a SyntaxError,
        // which knows no place, is caught and given one.
        try {
            if (stack_.empty()) {
                if (keyword != "node")
                    Fail("expected \"node NAME\" at the top level");
                OpenNode(rest, indent, nullptr);
            } else if (stack_.back().kind == OpenBlock::Kind::Component) {
                // Inside a component each line is a field, so even "node" or "component" is taken
                // as a field name there.
                AddField(keyword, rest);
            } else if (keyword == "node") {
                OpenNode(rest, indent, stack_.back().node);
            } else if (keyword == "component") {
                OpenComponent(rest, indent);
            } else {
                SetProperty(keyword, rest);
            }
        } catch (const SyntaxError& e) {
            Fail(e.message);
        }
    }

    void OpenNode(std::string_view rest, int indent, Node* parent) {
        ValueReader reader(rest, line_);
        std::string name = reader.ReadNameToEnd("the node name");
        // '/' separates the names in a node path, so a name containing one would be ambiguous in a
        // reference.
        if (name.find('/') != std::string::npos) {
            Fail("node name \"" + name + "\" contains '/'");
        }
        Node* node;
        if (parent) {
            node = parent->CreateChild(std::move(name));
        } else {
            roots_.push_back(std::make_unique<Node>(std::move(name)));
            rootLines_.push_back(line_);
            node = roots_.back().get();
        }
        OpenBlock block;
        block.kind = OpenBlock::Kind::Node;
        block.indent = indent;
        block.node = node;
        stack_.push_back(std::move(block));
    }

    void OpenComponent(std::string_view rest, int indent) {
        ValueReader reader(rest, line_);
        std::string type = reader.ReadNameToEnd("the component type");
        // Checked at the opening line for a precise message, and because Close uses the factory
        // from Find without a null test.
        if (!ComponentRegistry::IsRegistered(type))
            Fail("unknown component type '" + type + "'");
        OpenBlock block;
        block.kind = OpenBlock::Kind::Component;
        block.indent = indent;
        block.fields = std::make_unique<ComponentFields>(std::move(type), line_);
        stack_.push_back(std::move(block));
    }

    void AddField(std::string_view name, std::string_view rest) {
        // ReadAll would fail on an empty value too, but without naming the field.
        if (Trim(rest).empty())
            Fail("field '" + std::string(name) + "' has no value");
        ValueReader reader(rest, line_);
        FieldValue value = reader.ReadAll();
        if (!stack_.back().fields->Add(std::string(name), std::move(value))) {
            Fail("field '" + std::string(name) + "' is given twice");
        }
    }

    void SetProperty(std::string_view name, std::string_view rest) {
        OpenBlock& block = stack_.back();
        const std::string key(name);
        if (key != "active" && key != "layer" && key != "position" && key != "rotation" &&
            key != "scale") {
            Fail("unknown node property '" + key + "'");
        }
        for (const auto& seen : block.seenProperties) {
            if (seen == key)
                Fail("node property '" + key + "' is given twice");
        }
        block.seenProperties.push_back(key);
        ValueReader reader(rest, line_);
        const FieldValue v = reader.ReadAll();
        Node& node = *block.node;
        // Fills in a missing third part: "position (4, 5)" gets z 0, while "scale (2, 3)" gets z 1
        // and so keeps its depth.
        auto vector3 = [&](float defaultZ) -> Vec3 {
            if (v.kind != FieldValue::Kind::Vector || v.vector.size() > 3) {
                Fail("'" + key + "' expects (x, y) or (x, y, z)");
            }
            return {static_cast<float>(v.vector[0]), static_cast<float>(v.vector[1]),
                    v.vector.size() == 3 ? static_cast<float>(v.vector[2]) : defaultZ};
        };
        if (key == "active") {
            if (v.kind != FieldValue::Kind::Bool)
                Fail("'active' expects true or false");
            node.SetActive(v.boolean);
        } else if (key == "layer") {
            int layer = -1;
            if (v.kind == FieldValue::Kind::Number && v.isInteger) {
                // The range is tested on the double before the cast, since converting a value too
                // large for int is undefined.
                layer =
                    v.number >= 0 && v.number < Layers::kCount ? static_cast<int>(v.number) : -1;
                if (layer < 0)
                    Fail("layer must be 0 to 31");
            } else if (v.kind == FieldValue::Kind::Identifier ||
                       v.kind == FieldValue::Kind::String) {
                layer = Layers::NameToLayer(v.text);
                if (layer < 0)
                    Fail("unknown layer '" + v.text + "'");
            } else {
                Fail("'layer' expects a number or a layer name");
            }
            node.SetLayer(layer);
        } else if (key == "position") {
            node.SetLocalPosition(vector3(0.0f));
        } else if (key == "rotation") {
            // vector3 alone would accept two parts, so the demand for three is made here.
            if (v.kind != FieldValue::Kind::Vector || v.vector.size() != 3) {
                Fail("'rotation' expects (x, y, z) in degrees");
            }
            node.SetLocalEulerAngles(vector3(0.0f));
        } else {
            // "scale 2" is short for "scale (2, 2, 2)".
            if (v.kind == FieldValue::Kind::Number) {
                const auto s = static_cast<float>(v.number);
                node.SetLocalScale({s, s, s});
            } else {
                node.SetLocalScale(vector3(1.0f));
            }
        }
    }

    // Pops the innermost block. A node needs nothing more, having been attached when opened; a
    // component is built, checked and handed to its owner. The stack cannot be empty after a
    // component is popped, since only a node block can open one.
    void Close() {
        OpenBlock block = std::move(stack_.back());
        stack_.pop_back();
        if (block.kind != OpenBlock::Kind::Component)
            return;
        // The node path in messages is the owner's, which is now the top of the stack.
        Node* owner = stack_.back().node;
        ComponentFields& fields = *block.fields;
        const ComponentFactory* factory = ComponentRegistry::Find(fields.TypeName());
        std::unique_ptr<Component> component;
        try {
            component = (*factory)(fields);
        } catch (const FieldError& e) {
            // A FieldError carries its own line; other exceptions are placed at the line that
            // opened the component.
            Fail(e.what(), e.line());
        } catch (const std::exception& e) {
            Fail("component " + fields.TypeName() + ": " + e.what(), fields.Line());
        }
        if (!component)
            Fail("component " + fields.TypeName() + " could not be made", fields.Line());
        // Must follow the factory call, since it is the factory's reading that marks fields as
        // known. A misspelled field name surfaces here.
        const auto unread = fields.UnreadFields();
        if (!unread.empty()) {
            Fail("unknown field '" + unread.front() + "' of component " + fields.TypeName(),
                 fields.LineOf(unread.front()));
        }
        owner->AddComponent(std::move(component));
        for (auto& ref : fields.PendingRefs()) {
            bindings_.push_back({std::move(ref), owner->Root(), owner});
        }
    }

    // Runs after the whole text is read, so a reference may point to a node further down. Paths
    // start at the root of the component's own tree, not at its owner; "@." is that root.
    void ResolveBindings() {
        for (auto& binding : bindings_) {
            std::vector<NodeRef> found;
            for (std::size_t i = 0; i < binding.ref.paths.size(); ++i) {
                const std::string& path = binding.ref.paths[i];
                Node* target = path == "." ? binding.root : binding.root->Find(path);
                if (!target) {
                    throw TemplateError(std::string(source_), binding.ref.lines[i],
                                        binding.owner->Path(),
                                        "node reference '@" + path + "' leads to no node under " +
                                            binding.root->Name());
                }
                found.emplace_back(target);
            }
            // A single reference needs at least one path for front(); a list may be empty.
            if (binding.ref.target)
                *binding.ref.target = found.front();
            if (binding.ref.listTarget)
                *binding.ref.listTarget = std::move(found);
        }
    }

    std::string_view text_;
    std::string_view source_;
    int line_ = 0;
    int topIndent_ = -1;
    std::vector<OpenBlock> stack_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<int> rootLines_;
    std::vector<PendingBinding> bindings_;
};

std::string Location(const std::string& file, int line, const std::string& nodePath) {
    std::string out = file + ":" + std::to_string(line) + ": ";
    if (!nodePath.empty())
        out += nodePath + ": ";
    return out;
}

}  // namespace

// The base class is initialised before the members, so Location still sees the strings before they
// are moved from.
TemplateError::TemplateError(std::string file, int line, std::string nodePath, std::string detail)
    : std::runtime_error(Location(file, line, nodePath) + detail),
      file_(std::move(file)),
      line_(line),
      nodePath_(std::move(nodePath)),
      detail_(std::move(detail)) {}

std::vector<std::unique_ptr<Node>> ParseNodeTemplates(std::string_view text,
                                                      std::string_view sourceName) {
    return Parser(text, sourceName).Run();
}

std::unique_ptr<Node> ParseNodeTemplate(std::string_view text, std::string_view sourceName) {
    Parser parser(text, sourceName);
    auto roots = parser.Run();
    if (roots.size() != 1) {
        // With too many roots, the error points at the second one; with none there is no line to
        // blame, so it uses 1.
        const int line = roots.size() > 1 ? parser.RootLines()[1] : 1;
        throw TemplateError(
            std::string(sourceName), line, roots.size() > 1 ? roots[1]->Name() : "",
            "a template holds exactly one root node, found " + std::to_string(roots.size()));
    }
    return std::move(roots.front());
}

}  // namespace eng
