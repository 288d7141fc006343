#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldValue.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

// A field that is missing, of the wrong kind or out of range; the template parser turns it
// into a TemplateError naming the file, line and node.
class FieldError : public std::runtime_error {
  public:
    FieldError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

// The fields written for one component in a template. A factory reads what it knows; any
// field left unread afterwards is reported as unknown. Read(name, out) leaves `out` as it
// is when the field is absent and throws FieldError when it has the wrong kind.
class ComponentFields {
  public:
    ComponentFields(std::string typeName, int line);

    const std::string& TypeName() const { return typeName_; }
    int Line() const { return line_; }
    bool Has(std::string_view name) const;
    // The raw value (marks it read), or null.
    const FieldValue* Find(std::string_view name);

    void Read(std::string_view name, std::string& out);  // String or Identifier
    void Read(std::string_view name, int& out);          // whole Number
    void Read(std::string_view name, float& out);        // Number
    void Read(std::string_view name, double& out);       // Number
    void Read(std::string_view name, bool& out);
    void Read(std::string_view name, Vec2& out);  // Vector of 2
    void Read(std::string_view name, Vec3& out);  // Vector of 2 (z = 0) or 3
    void Read(std::string_view name, Color& out);
    void Read(std::string_view name, std::vector<std::string>& out);  // List of strings
    void Read(std::string_view name, std::vector<int>& out);          // List of whole numbers
    void Read(std::string_view name, std::vector<float>& out);        // List of numbers
    // Node references ("@path", relative to the template's root node) are resolved after the
    // whole tree is built, into `out`, which must be a member of the component the factory
    // returns. A path that leads nowhere is a template error.
    void Read(std::string_view name, NodeRef& out);
    void Read(std::string_view name, std::vector<NodeRef>& out);  // List of "@path"

    // Throws FieldError naming the field when it is absent.
    void Require(std::string_view name) const;
    // A FieldError at the field's line (or the component's line when absent).
    [[noreturn]] void Fail(std::string_view name, const std::string& message) const;

    // --- for the parser
    // False when `name` was already given.
    bool Add(std::string name, FieldValue value);
    // Names of fields nobody read, in the order written.
    std::vector<std::string> UnreadFields() const;
    int LineOf(std::string_view name) const;
    struct PendingRef {
        NodeRef* target = nullptr;
        std::vector<NodeRef>* listTarget = nullptr;
        std::vector<std::string> paths;
        std::vector<int> lines;
    };
    std::vector<PendingRef>& PendingRefs() { return pendingRefs_; }

  private:
    struct Entry {
        std::string name;
        FieldValue value;
        bool read = false;
    };
    Entry* FindEntry(std::string_view name);
    const Entry* FindEntry(std::string_view name) const;
    const FieldValue& Expect(Entry& entry, FieldValue::Kind kind);

    std::string typeName_;
    int line_;
    std::vector<Entry> entries_;
    std::vector<PendingRef> pendingRefs_;
};

// Builds a component of one type from its template fields.
using ComponentFactory = std::function<std::unique_ptr<Component>(ComponentFields& fields)>;

// Component types that templates may name. Process-wide; registering a name again replaces
// its factory, so set-up functions may run more than once.
class ComponentRegistry {
  public:
    static void Register(std::string typeName, ComponentFactory factory);
    static bool Unregister(std::string_view typeName);
    static bool IsRegistered(std::string_view typeName);
    // Null when the type is not registered.
    static const ComponentFactory* Find(std::string_view typeName);
    static std::vector<std::string> TypeNames();

    // Registers for the lifetime of the object (tests), restoring what was there before.
    class Scoped {
      public:
        Scoped(std::string typeName, ComponentFactory factory);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

      private:
        std::string typeName_;
        std::unique_ptr<ComponentFactory> previous_;
    };
};

}  // namespace eng
