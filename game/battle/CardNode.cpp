/*
 * Builds a bare card node and offers the helpers that read, change and animate a card's node by
 * path. Helpers that change a child look it up through the replaceable finder, while those that
 * only read, and ResetLook, use the node's own lookup and so never reach the finder. The
 * animations all go through Play, which keeps one tagged tween of each kind on a node: starting
 * the same kind again restarts that tween, and ResetLook can stop these without touching the
 * template's.
 */
#include "game/battle/CardNode.h"

#include <typeinfo>

#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/Widget.h"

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
namespace {

// The one finder shared by all lookups, made on first use. Until SetFinder is called, or after it
// is given an empty function, Find falls back to the plain lookup.
Finder& CurrentFinder() {
    static Finder finder;
    return finder;
}

}  // namespace

void SetFinder(Finder finder) {
    CurrentFinder() = std::move(finder);
}

eng::Node* Find(eng::Node* under, std::string_view path) {
    // A null parent ends here, before the finder is asked, so callers can pass on the result of a
    // failed lookup without testing it.
    if (!under)
        return nullptr;
    return CurrentFinder() ? CurrentFinder()(under, path) : under->Find(path);
}

std::string LabelText(const eng::Node* node, std::string_view path) {
    const eng::Node* child = node ? node->Find(path) : nullptr;
    const auto* label = child ? child->GetComponent<eng::Label>() : nullptr;
    return label ? label->Text() : std::string();
}

void SetLabel(eng::Node* node, std::string_view path, std::string text) {
    eng::Node* child = Find(node, path);
    if (auto* label = child ? child->GetComponent<eng::Label>() : nullptr)
        label->SetText(std::move(text));
}

void SetShown(eng::Node* node, std::string_view path, bool shown) {
    if (eng::Node* child = Find(node, path))
        child->SetActive(shown);
}

bool IsShown(const eng::Node* node, std::string_view path) {
    const eng::Node* child = node ? node->Find(path) : nullptr;
    return child && child->ActiveSelf();
}

void ClearEffect(eng::Node* node) {
    eng::Node* effect = Find(node, "effect");
    if (!effect)
        return;
    // Takes the first child again and again, so it relies on eng::Destroy detaching the child at
    // once; were the child to stay attached, the loop would not end.
    while (effect->ChildCount() > 0) {
        eng::Node* child = effect->Child(0);
        child->SetActive(false);
        eng::Destroy(child);
    }
}

namespace {

// A tween the card's animations add, told apart from any the node's template brings.
template <typename Base>
class CardTween : public eng::Cloneable<CardTween<Base>, Base> {};

// Looks for the tagged type, so a plain tween of the same kind from the template is neither found
// nor changed. Asking again for the same kind on the same node gives back the same component.
template <typename T>
CardTween<T>& TweenOf(eng::Node& node) {
    auto* tween = node.GetComponent<CardTween<T>>();
    return tween ? *tween : *node.AddComponent<CardTween<T>>();
}

// The card's own tweens under `node`, inactive nodes too, stopped in one walk: a node taken
// over by another card is reset on every deal.
void StopCardTweens(eng::Node& node) {
    for (int i = 0; i < node.ComponentCount(); ++i) {
        eng::Component* c = node.ComponentAt(i);
        // The exact type is compared, so a plain eng::TweenScale does not match while
        // CardTween<eng::TweenScale> does. A new kind of tween used with Play must be added to
        // this list, or ResetLook would leave it running.
        const std::type_info& type = typeid(*c);
        if (type == typeid(CardTween<eng::TweenScale>) ||
            type == typeid(CardTween<eng::TweenRotation>) ||
            type == typeid(CardTween<eng::TweenPosition>) ||
            type == typeid(CardTween<eng::TweenColor>))
            static_cast<eng::Tweener*>(c)->Stop();
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        StopCardTweens(*node.Child(i));
}

template <typename T, typename V>
void Play(eng::Node& node, V from, V to, float seconds, float delay,
          eng::TweenCurve curve = eng::TweenCurve::Linear) {
    CardTween<T>& tween = TweenOf<T>(node);
    tween.from = from;
    tween.to = to;
    tween.duration = seconds;
    tween.delay = delay;
    tween.curve = curve;
    tween.style = eng::TweenStyle::Once;
    // The values have to be in place before the rewind, because that puts the node at `from`
    // straight away, even when a delay is still to pass.
    tween.ResetToBeginning();
    tween.PlayForward();
}

}  // namespace

void ResetLook(eng::Node& node) {
    // The tweens stop first: one still running would write over the resting values on its next
    // step.
    StopCardTweens(node);
    node.SetLocalScale(eng::Vec3::One());
    node.SetLocalEulerAngles({});
    if (eng::Node* info = node.Find("info")) {
        info->SetLocalScale(eng::Vec3::One());
        info->SetLocalEulerAngles({});
    }
    for (const char* label : {"info/hp", "info/att"})
        if (eng::Node* child = node.Find(label))
            child->SetLocalScale(eng::Vec3::One());
    if (eng::Node* picture = node.Find("info/Texture"))
        if (auto* widget = picture->GetComponent<eng::Widget>())
            widget->SetColor(eng::Color{1, 1, 1, widget->Alpha()});
}

void TweenNodeScale(eng::Node& node, eng::Vec3 from, eng::Vec3 to, float seconds, float delay) {
    Play<eng::TweenScale>(node, from, to, seconds, delay);
}

void TweenNodeRotation(eng::Node& node, eng::Vec3 from, eng::Vec3 to, float seconds, float delay) {
    Play<eng::TweenRotation>(node, from, to, seconds, delay);
}

void Slide(eng::Node& node, eng::Vec3 from, eng::Vec3 to, float seconds) {
    Play<eng::TweenPosition>(node, from, to, seconds, 0, eng::TweenCurve::EaseOut);
}

void FlashColor(eng::Node& node, eng::Color from, float seconds) {
    // The widget's own alpha stays: a stand-in kept unseen must not show.
    if (const auto* widget = node.GetComponent<eng::Widget>()) {
        // The alpha of the colour passed in is replaced, and both ends of the tween get the same
        // one: a widget at alpha 0 is tweened from 0 to 0.
        from.a = widget->Alpha();
        Play<eng::TweenColor>(node, from, eng::Color{1, 1, 1, from.a}, seconds, 0);
    }
}

}  // namespace card_node
}  // namespace game
