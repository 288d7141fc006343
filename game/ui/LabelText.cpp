/*
 * Styles and translates labels in place. The translation replaces the label's own text, so a later
 * call starts from the translated words.
 */
#include "game/ui/LabelText.h"

#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "game/tables/Language.h"

namespace game {

void CheckLabel(eng::Node* node) {
    if (!node)
        return;
    auto* label = node->GetComponent<eng::Label>();
    if (!label || label->Text().empty())
        return;
    std::string translated = Language::TranslateLabelText(label->Text());
    if (translated != label->Text())
        label->SetText(std::move(translated));
}

void StyleLabel(eng::Node* node) {
    if (!node)
        return;
    auto* label = node->GetComponent<eng::Label>();
    if (!label)
        return;
    label->SetBold(true);
    label->SetOutline(true);
    label->SetOutlineColor(eng::Color::Black());
    label->SetOutlineDistance(2.0f);
    // An empty label still gets its style; only the translation is skipped.
    CheckLabel(node);
}

}  // namespace game
