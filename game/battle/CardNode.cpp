#include "game/battle/CardNode.h"

#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"

namespace game {

std::unique_ptr<eng::Node> BuildCardNode(std::string name) {
    auto node = std::make_unique<eng::Node>(std::move(name));
    eng::Node* info = node->CreateChild("info");
    for (const char* label : {"hp", "att", "name", "cd"})
        info->CreateChild(label)->AddComponent<eng::Label>();
    info->CreateChild("select")->AddComponent<eng::Sprite>();
    for (const char* image : {"Texture", "zhizhu", "weapon"})
        info->CreateChild(image)->AddComponent<eng::UITexture>();
    node->CreateChild("effect");
    return node;
}

namespace card_node {

std::string LabelText(const eng::Node* node, std::string_view path) {
    const eng::Node* child = node ? node->Find(path) : nullptr;
    const auto* label = child ? child->GetComponent<eng::Label>() : nullptr;
    return label ? label->Text() : std::string();
}

void SetLabel(eng::Node* node, std::string_view path, std::string text) {
    eng::Node* child = node ? node->Find(path) : nullptr;
    if (auto* label = child ? child->GetComponent<eng::Label>() : nullptr)
        label->SetText(std::move(text));
}

void SetShown(eng::Node* node, std::string_view path, bool shown) {
    if (eng::Node* child = node ? node->Find(path) : nullptr)
        child->SetActive(shown);
}

bool IsShown(const eng::Node* node, std::string_view path) {
    const eng::Node* child = node ? node->Find(path) : nullptr;
    return child && child->ActiveSelf();
}

void ClearEffect(eng::Node* node) {
    eng::Node* effect = node ? node->Find("effect") : nullptr;
    if (!effect)
        return;
    while (effect->ChildCount() > 0) {
        eng::Node* child = effect->Child(0);
        child->SetActive(false);
        eng::Destroy(child);
    }
}

}  // namespace card_node
}  // namespace game
