/*
 * Turns the named values written for one component into typed variables, and keeps the table of
 * factories that build components by type name. Values enter through Add; a factory then pulls
 * them out with Read, Find or Require, and each successful lookup by Read or Find marks its entry,
 * so UnreadFields means something only after the factory has run. Node references are not looked
 * up here but queued in pendingRefs_ for a later step. Wrong input leaves through Fail, which
 * throws a FieldError carrying a line.
 */
#include "engine/core/ComponentRegistry.h"

#include <cmath>
#include <limits>

namespace eng {
namespace {

// Built on first call, so a Register that runs during static initialisation finds a live map. The
// transparent std::less<> lets find take a string_view without making a string.
std::map<std::string, ComponentFactory, std::less<>>& Factories() {
    static std::map<std::string, ComponentFactory, std::less<>> factories;
    return factories;
}

std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

}  // namespace

// The words go into the messages of Expect and Read. The return after the switch only serves a
// value outside the enum.
const char* FieldValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::String:
            return "string";
        case Kind::Identifier:
            return "identifier";
        case Kind::Number:
            return "number";
        case Kind::Bool:
            return "bool";
        case Kind::Vector:
            return "vector";
        case Kind::Color:
            return "colour";
        case Kind::NodePath:
            return "node reference";
        case Kind::List:
            return "list";
    }
    return "value";
}

ComponentFields::ComponentFields(std::string typeName, int line)
    : typeName_(std::move(typeName)), line_(line) {}

// A linear scan in written order; Add keeps names unique, so the first match is the sole one. The
// pointer holds until the next Add, which may move the vector's storage.
ComponentFields::Entry* ComponentFields::FindEntry(std::string_view name) {
    for (auto& e : entries_) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

const ComponentFields::Entry* ComponentFields::FindEntry(std::string_view name) const {
    for (const auto& e : entries_) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

// Does not mark the field: one that a factory only asks about here still turns up in UnreadFields.
bool ComponentFields::Has(std::string_view name) const {
    return FindEntry(name) != nullptr;
}

const FieldValue* ComponentFields::Find(std::string_view name) {
    Entry* e = FindEntry(name);
    if (!e)
        return nullptr;
    e->read = true;
    return &e->value;
}

int ComponentFields::LineOf(std::string_view name) const {
    const Entry* e = FindEntry(name);
    // Require fails for a field that has no entry, so the component's own line stands in.
    return e ? e->value.line : line_;
}

void ComponentFields::Fail(std::string_view name, const std::string& message) const {
    // For type Mover, Fail("speed", "is required") gives "field 'speed' of Mover: is required".
    throw FieldError(LineOf(name), "field " + Quoted(name) + " of " + typeName_ + ": " + message);
}

void ComponentFields::Require(std::string_view name) const {
    if (!Has(name))
        Fail(name, "is required");
}

// Fail throws, so the return is reached only with the wanted kind, and callers may use the
// matching member unchecked. The reference points into entries_.
const FieldValue& ComponentFields::Expect(Entry& entry, FieldValue::Kind kind) {
    entry.read = true;
    if (entry.value.kind != kind) {
        Fail(entry.name, std::string("expects a ") + FieldValue::KindName(kind) + ", got a " +
                             FieldValue::KindName(entry.value.kind));
    }
    return entry.value;
}

void ComponentFields::Read(std::string_view name, std::string& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    e->read = true;
    // Two kinds are accepted, which Expect cannot express, so the check is written out here.
    if (e->value.kind != FieldValue::Kind::String &&
        e->value.kind != FieldValue::Kind::Identifier) {
        Fail(name, std::string("expects a string, got a ") + FieldValue::KindName(e->value.kind));
    }
    out = e->value.text;
}

void ComponentFields::Read(std::string_view name, int& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    const FieldValue& v = Expect(*e, FieldValue::Kind::Number);
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. Both int limits are exact as doubles, so the comparison loses nothing at the
    // edges.
    if (!v.isInteger || v.number < std::numeric_limits<int>::min() ||
        v.number > std::numeric_limits<int>::max()) {
        Fail(name, "expects a whole number in the 32-bit range");
    }
    out = static_cast<int>(v.number);
}

void ComponentFields::Read(std::string_view name, float& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    out = static_cast<float>(Expect(*e, FieldValue::Kind::Number).number);
}

void ComponentFields::Read(std::string_view name, double& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    out = Expect(*e, FieldValue::Kind::Number).number;
}

void ComponentFields::Read(std::string_view name, bool& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    out = Expect(*e, FieldValue::Kind::Bool).boolean;
}

void ComponentFields::Read(std::string_view name, Vec2& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    const auto& v = Expect(*e, FieldValue::Kind::Vector).vector;
    if (v.size() != 2)
        Fail(name, "expects a vector of 2");
    out = {static_cast<float>(v[0]), static_cast<float>(v[1])};
}

void ComponentFields::Read(std::string_view name, Vec3& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    const auto& v = Expect(*e, FieldValue::Kind::Vector).vector;
    if (v.size() != 2 && v.size() != 3)
        Fail(name, "expects a vector of 3");
    // (3, 4) becomes {3, 4, 0}, so a flat position may be written without its z.
    out = {static_cast<float>(v[0]), static_cast<float>(v[1]),
           v.size() == 3 ? static_cast<float>(v[2]) : 0.0f};
}

void ComponentFields::Read(std::string_view name, Color& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    out = Expect(*e, FieldValue::Kind::Color).color;
}

void ComponentFields::Read(std::string_view name, std::vector<std::string>& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    const auto& list = Expect(*e, FieldValue::Kind::List).list;
    // Gathered apart from `out`, so a bad item further on throws with `out` untouched. On success
    // the old contents are replaced, not added to; an empty list empties `out`.
    std::vector<std::string> values;
    for (const auto& item : list) {
        if (item.kind != FieldValue::Kind::String && item.kind != FieldValue::Kind::Identifier) {
            Fail(name, "expects a list of strings");
        }
        values.push_back(item.text);
    }
    out = std::move(values);
}

void ComponentFields::Read(std::string_view name, std::vector<int>& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    const auto& list = Expect(*e, FieldValue::Kind::List).list;
    std::vector<int> values;
    for (const auto& item : list) {
        if (item.kind != FieldValue::Kind::Number || !item.isInteger ||
            item.number < std::numeric_limits<int>::min() ||
            item.number > std::numeric_limits<int>::max()) {
            // The error carries the line where the field's value was recorded, not the line of the
            // bad item.
            Fail(name, "expects a list of whole numbers");
        }
        values.push_back(static_cast<int>(item.number));
    }
    out = std::move(values);
}

void ComponentFields::Read(std::string_view name, std::vector<float>& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    const auto& list = Expect(*e, FieldValue::Kind::List).list;
    std::vector<float> values;
    for (const auto& item : list) {
        if (item.kind != FieldValue::Kind::Number)
            Fail(name, "expects a list of numbers");
        values.push_back(static_cast<float>(item.number));
    }
    out = std::move(values);
}

// Only the address of `out` is kept, so the NodeRef must stay where it is until the reference is
// resolved; `out` itself does not change here.
void ComponentFields::Read(std::string_view name, NodeRef& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    const FieldValue& v = Expect(*e, FieldValue::Kind::NodePath);
    PendingRef pending;
    pending.target = &out;
    pending.paths.push_back(v.text);
    pending.lines.push_back(v.line);
    pendingRefs_.push_back(std::move(pending));
}

void ComponentFields::Read(std::string_view name, std::vector<NodeRef>& out) {
    Entry* e = FindEntry(name);
    if (!e)
        return;
    const auto& list = Expect(*e, FieldValue::Kind::List).list;
    PendingRef pending;
    pending.listTarget = &out;
    // paths and lines run in parallel: paths[i] was written on lines[i]. The entry is queued only
    // once every item has passed, and an empty list still queues one, with no paths.
    for (const auto& item : list) {
        if (item.kind != FieldValue::Kind::NodePath)
            Fail(name, "expects a list of node references");
        pending.paths.push_back(item.text);
        pending.lines.push_back(item.line);
    }
    pendingRefs_.push_back(std::move(pending));
}

bool ComponentFields::Add(std::string name, FieldValue value) {
    // The first value given for a name stays; a repeat is refused and leaves the entry as it was.
    if (Has(name))
        return false;
    entries_.push_back({std::move(name), std::move(value), false});
    return true;
}

std::vector<std::string> ComponentFields::UnreadFields() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (!e.read)
            out.push_back(e.name);
    }
    return out;
}

void ComponentRegistry::Register(std::string typeName, ComponentFactory factory) {
    // Assigning through operator[] keeps the map node, so a pointer got earlier from Find then
    // leads to the new factory.
    Factories()[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::Unregister(std::string_view typeName) {
    auto& factories = Factories();
    auto it = factories.find(typeName);
    if (it == factories.end())
        return false;
    factories.erase(it);
    return true;
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

// The pointer goes into the map's own node: registering other names leaves it valid, unregistering
// this one does not.
const ComponentFactory* ComponentRegistry::Find(std::string_view typeName) {
    auto& factories = Factories();
    auto it = factories.find(typeName);
    return it == factories.end() ? nullptr : &it->second;
}

// The names come out sorted, as the map is ordered by key.
std::vector<std::string> ComponentRegistry::TypeNames() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : Factories())
        out.push_back(name);
    return out;
}

ComponentRegistry::Scoped::Scoped(std::string typeName, ComponentFactory factory)
    : typeName_(std::move(typeName)) {
    // The old factory must be copied before Register overwrites it. typeName_ is passed on as a
    // copy because the destructor needs it again.
    if (const ComponentFactory* existing = Find(typeName_)) {
        previous_ = std::make_unique<ComponentFactory>(*existing);
    }
    Register(typeName_, std::move(factory));
}

// Nested objects for the same name must end in reverse order: the inner one puts back the outer's
// factory, then the outer puts back what came before, or removes the name.
ComponentRegistry::Scoped::~Scoped() {
    if (previous_) {
        Register(typeName_, std::move(*previous_));
    } else {
        Unregister(typeName_);
    }
}

}  // namespace eng
