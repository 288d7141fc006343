#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldValue.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace eng {

// A node template that cannot be read. what() is "file:line: node/path: detail".
class TemplateError : public std::runtime_error {
  public:
    TemplateError(std::string file, int line, std::string nodePath, std::string detail);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& nodePath() const { return nodePath_; }
    const std::string& detail() const { return detail_; }

  private:
    std::string file_;
    int line_;
    std::string nodePath_;
    std::string detail_;
};

// Parses text holding exactly one root node (format in engine/core/README.md). Components
// are made through the ComponentRegistry. The tree is outside the world: no hooks run.
std::unique_ptr<Node> ParseNodeTemplate(std::string_view text, std::string_view sourceName);
// Parses text holding any number of root nodes (a scene).
std::vector<std::unique_ptr<Node>> ParseNodeTemplates(std::string_view text,
                                                      std::string_view sourceName);

// Writes the fields of one component for the template writer.
class FieldWriter {
  public:
    void Write(std::string_view name, std::string_view text);
    void Write(std::string_view name, const char* text) { Write(name, std::string_view(text)); }
    void Write(std::string_view name, int value);
    void Write(std::string_view name, float value);
    void Write(std::string_view name, double value);
    void Write(std::string_view name, bool value);
    void Write(std::string_view name, Vec2 value);
    void Write(std::string_view name, Vec3 value);
    void Write(std::string_view name, Color value);
    void Write(std::string_view name, const std::vector<std::string>& values);
    void Write(std::string_view name, const std::vector<int>& values);
    void Write(std::string_view name, const std::vector<float>& values);
    // Written as "@path" relative to the root being written; skipped when the node is dead
    // or outside that root's subtree.
    void Write(std::string_view name, const NodeRef& node);
    void Write(std::string_view name, const std::vector<NodeRef>& nodes);
    // An identifier value (an enum name), written bare.
    void WriteIdentifier(std::string_view name, std::string_view identifier);

    // --- for the writer
    FieldWriter(const Node* root, std::string indent) : root_(root), indent_(std::move(indent)) {}
    const std::string& Text() const { return out_; }

  private:
    void Line(std::string_view name, const std::string& value);
    std::string PathOf(const NodeRef& node) const;

    const Node* root_;
    std::string indent_;
    std::string out_;
};

// The template text for a subtree; components without a TypeName are left out.
// ParseNodeTemplate(WriteNodeTemplate(n)) rebuilds the same tree.
std::string WriteNodeTemplate(const Node& root);

// Value-syntax helpers shared by the parser and writer.
std::string QuoteTemplateString(std::string_view text);
std::string FormatTemplateNumber(double value);

}  // namespace eng
