/*
 * Turns one string with colour tags and icon codes into rows of child nodes. Layout does the
 * measuring and wrapping without touching any node: it moves the equipment name, then walks the
 * bytes and cuts the text into pieces with a position and a row. Build destroys the nodes shown
 * before, copies a template for each piece and records the row count and width. Widths come from a
 * fixed table here, not from the font, so wrapping depends on these numbers alone.
 */
#include "game/ui/ELabel.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace game {
namespace {

constexpr std::string_view kPunctuation = " .,:;!?'\"()-_/%";

// Estimated advance of one single-byte character in UI units. Characters outside the listed
// groups, such as '[' or '+', get the same 24 as a multi-byte character.
float CharWidth(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return (c == 'M' || c == 'W') ? 20.0f : (c == 'I' ? 8.0f : 16.0f);
    if (c >= 'a' && c <= 'z')
        return (c == 'm' || c == 'w') ? 18.0f : ((c == 'i' || c == 'l' || c == 'j') ? 6.0f : 12.0f);
    if (c >= '0' && c <= '9')
        return 13.0f;
    if (kPunctuation.find(static_cast<char>(c)) != std::string_view::npos)
        return 8.0f;
    return 24.0f;
}

// The cast matters: isxdigit is undefined for a negative char, which UTF-8 bytes can be.
bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The length of the markup tag at `at`, or 0 when none starts there.
std::size_t TagLength(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    for (std::string_view tag : {"[u]", "[/u]", "[-]"}) {
        if (rest.starts_with(tag))
            return tag.size();
    }
    // A colour tag is exactly eight bytes, such as "[4cd964]". Anything else in brackets is
    // ordinary text and takes up room.
    if (rest.size() >= 8 && rest[0] == '[' && rest[7] == ']' &&
        std::all_of(rest.begin() + 1, rest.begin() + 7, IsHex))
        return 8;
    return 0;
}

// The byte length of the UTF-8 character at `at`.
std::size_t CharLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    // A sequence cut off by the end of the text counts only the bytes that are left, so callers
    // never step past the end.
    return std::min(n, text.size() - at);
}

// Accepts "::05" and sets the name to "05", leading zero included. "::00" and "::22" are out of
// range and stay plain text; `name` is then left untouched.
bool IconCodeAt(std::string_view text, std::size_t at, std::string& name) {
    if (text.substr(at, 2) != "::" || at + 4 > text.size())
        return false;
    if (!std::isdigit(static_cast<unsigned char>(text[at + 2])) ||
        !std::isdigit(static_cast<unsigned char>(text[at + 3])))
        return false;
    const int number = (text[at + 2] - '0') * 10 + (text[at + 3] - '0');
    if (number < 1 || number > 21)
        return false;
    name = std::string(text.substr(at + 2, 2));
    return true;
}

}  // namespace

std::string ELabel::QualityColor(int quality) {
    static const std::array<const char*, 6> colors = {"[ffffff]", "[4cd964]", "[4aa3ff]",
                                                      "[b36bff]", "[ff9f1a]", "[ff4d4d]"};
    return colors[quality >= 0 && quality < 6 ? static_cast<std::size_t>(quality) : 0];
}

float ELabel::TextWidth(std::string_view value) {
    float width = 0.0f;
    for (std::size_t at = 0; at < value.size();) {
        if (const std::size_t tag = TagLength(value, at)) {
            at += tag;
            continue;
        }
        const std::size_t n = CharLength(value, at);
        width += n == 1 ? CharWidth(static_cast<unsigned char>(value[at])) : 24.0f;
        at += n;
    }
    return width;
}

std::vector<ELabel::Piece> ELabel::Layout(std::string value) const {
    value.erase(
        std::remove_if(value.begin(), value.end(), [](char c) { return c == '\n' || c == '\r'; }),
        value.end());
    if (bEquipment && !equipmentStr.empty()) {
        if (const auto found = value.find(equipmentStr); found != std::string::npos) {
            // Only the first occurrence moves. With quality 1, "Get Axe now" and the name "Axe"
            // become "[4cd964][u]Axe[/u][-]Get  now", keeping both spaces.
            value.erase(found, equipmentStr.size());
            value = QualityColor(equipmentQuality) + "[u]" + equipmentStr + "[/u][-]" + value;
        }
    }
    std::vector<Piece> pieces;
    float x = 0.0f;
    int line = 0;
    Piece current;
    // Closes the current text piece and opens an empty one where it ended. x counts only finished
    // pieces, so the row's true end is x + current.width until this runs.
    auto flush = [&] {
        if (!current.content.empty()) {
            pieces.push_back(current);
            x += current.width;
        }
        current = Piece{};
        current.x = x;
        current.line = line;
    };
    auto newLine = [&] {
        flush();
        ++line;
        x = 0.0f;
        current.x = 0.0f;
        current.line = line;
    };
    for (std::size_t at = 0; at < value.size();) {
        std::string icon;
        if (IconCodeAt(value, at, icon)) {
            // The pending text must be closed first, or x would not include it and the icon would
            // overlap it.
            flush();
            // Fifteen icons fill 540 of the 550 units; the sixteenth would end at 576 and starts a
            // new row. An icon at the start of a row never wraps.
            if (x + kIconSize > kLineWidth && x > 0.0f)
                newLine();
            pieces.push_back(Piece{true, icon, x, line, kIconSize});
            x += kIconSize;
            // The flush opened the next text piece at the icon's left edge, so it has to be moved
            // past the icon.
            current.x = x;
            at += 4;
            continue;
        }
        std::size_t n = TagLength(value, at);
        float w = 0.0f;
        if (n == 0) {
            n = CharLength(value, at);
            w = TextWidth(value.substr(at, n));
        }
        // Wraps by character, not by word: after 27 letters "M" (540 units) the next would reach
        // 560 and goes to a new row. The second test keeps a row from being left empty. Tags have
        // width 0 and so never cause a wrap.
        if (x + current.width + w > kLineWidth && x + current.width > 0.0f)
            newLine();
        current.content += value.substr(at, n);
        current.width += w;
        at += n;
    }
    flush();
    return pieces;
}

// Covers a text already in the field when the component wakes; SetText builds by itself.
void ELabel::Awake() {
    if (!text.empty())
        Build();
}

void ELabel::SetText(std::string value) {
    text = std::move(value);
    Build();
}

void ELabel::Build() {
    // Nodes that are already gone resolve to null and are passed over.
    for (const eng::NodeRef& old : shown_) {
        if (eng::Node* n = old.Get())
            eng::Destroy(n);
    }
    shown_.clear();
    lines_ = 0;
    width_ = 0.0f;
    int index = 0;
    for (const Piece& piece : Layout(text)) {
        const eng::Node* source = piece.icon ? spriteTemplate.Get() : labelTemplate.Get();
        // A piece without its template is left out, and it adds nothing to the row count or width.
        if (!source)
            continue;
        eng::Node* copy = eng::Instantiate(*source, node());
        copy->SetName("piece" + std::to_string(index++));
        copy->SetActive(true);
        // Rows go downwards, so row 2 sits at y = -72.
        copy->SetLocalPosition({piece.x, -kLineHeight * static_cast<float>(piece.line), 0.0f});
        if (piece.icon) {
            if (auto* sprite = copy->GetComponent<eng::Sprite>()) {
                sprite->SetSpriteName(piece.content);
                sprite->SetSize(kIconSize, kIconSize);
            }
        } else if (auto* label = copy->GetComponent<eng::Label>()) {
            label->SetText(piece.content);
        }
        shown_.push_back(copy);
        lines_ = std::max(lines_, piece.line + 1);
        // The width is the right edge of the widest row, not a sum over rows.
        width_ = std::max(width_, piece.x + piece.width);
    }
}

void ELabel::RemapNodes(const eng::NodeRemap& remap) {
    labelTemplate = remap.Map(labelTemplate);
    spriteTemplate = remap.Map(spriteTemplate);
    // A copied line replaces its own copied pieces when its text changes.
    for (eng::NodeRef& piece : shown_)
        piece = remap.Map(piece);
}

}  // namespace game
