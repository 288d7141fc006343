/*
 * Wraps common changes to screen nodes so that callers can pass in the result of a failed lookup:
 * a null node, or one without the needed component, is skipped. CloneUnder and IdOf work as a pair
 * when a list names its copies by table id and the click handler reads the id back from the name.
 * FillIn works on text alone.
 */
#include "game/screens/ScreenWidgets.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Node.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace game::widgets {

void SetText(eng::Node* node, const std::string& text) {
    if (auto* label = node ? node->GetComponent<eng::Label>() : nullptr)
        label->SetText(text);
}

void SetActive(eng::Node* node, bool active) {
    if (node)
        node->SetActive(active);
}

void SetColor(eng::Node* node, const eng::Color& color) {
    if (auto* widget = node ? node->GetComponent<eng::Widget>() : nullptr)
        widget->SetColor(color);
}

void SetSprite(eng::Node* node, const std::string& spriteName) {
    if (auto* sprite = node ? node->GetComponent<eng::Sprite>() : nullptr)
        sprite->SetSpriteName(spriteName);
}

void SetBarFraction(eng::Node* fill, float fullWidth, float fraction) {
    auto* widget = fill ? fill->GetComponent<eng::Widget>() : nullptr;
    if (!widget)
        return;
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    fill->SetActive(clamped > 0.0f);
    // With a full width of 200, a height of 20 and a fraction of 0.05 the width would be 10, so it
    // is raised to 20.
    widget->SetWidth(std::max(widget->Height(), fullWidth * clamped));
}

float WidthOf(const eng::Node* node) {
    const auto* widget = node ? node->GetComponent<eng::Widget>() : nullptr;
    return widget ? widget->Width() : 0.0f;
}

eng::Node* CloneUnder(eng::Node* templ, eng::Node* parent, const std::string& name) {
    if (!templ || !parent)
        return nullptr;
    auto copy = templ->Clone();
    copy->SetName(name);
    copy->SetActive(true);
    // The parent owns the copy from here on, so only the returned pointer may be used.
    eng::Node* added = parent->AddChild(std::move(copy));
    added->SetLocalScale({1.0f, 1.0f, 1.0f});
    added->SetLocalPosition({0.0f, 0.0f, 0.0f});
    return added;
}

void Reposition(eng::Node* node) {
    if (auto* grid = node ? node->GetComponent<eng::Grid>() : nullptr)
        grid->Reposition();
}

int IdOf(const eng::Node* node) {
    if (!node)
        return -1;
    const std::string& name = node->Name();
    int value = -1;
    // from_chars stops at the first character that does not fit, so "12a" reads 12 without an
    // error; the end check below turns it into -1.
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size())
        return -1;
    return value;
}

std::string FillIn(std::string text, std::initializer_list<std::string> values) {
    std::size_t index = 0;
    for (const std::string& value : values) {
        const std::string slot = "{" + std::to_string(index++) + "}";
        // The search goes on behind the inserted value, so a value that holds its own slot text
        // cannot loop forever.
        for (std::size_t at = text.find(slot); at != std::string::npos;
             at = text.find(slot, at + value.size()))
            text.replace(at, slot.size(), value);
    }
    return text;
}

}  // namespace game::widgets
