/*
 * Turns the progress that the Tweener base computes into changes on a node: Apply blends between
 * from and to and writes the result to the node's transform, or to a panel or widget beside it.
 * MoveTo starts such a tween from code and reuses the node's existing MoveTween, while the
 * template tweens share one pair of helpers, so writing and reading use the same keys.
 */
#include "engine/ui/Tweens.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace {

// Exact at both ends, so a finished tween lands on its target.
float Lerp(float a, float b, float t) {
    // The value t is not clamped, so a custom curve can overshoot: from 2 to 10, t = 0.25 gives
    // 1.5 + 2.5 = 4 and t = 1.5 gives -1 + 15 = 14.
    return a * (1.0f - t) + b * t;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

template <typename T>
void WriteFromTo(const T& tween, FieldWriter& out) {
    out.Write("from", tween.from);
    out.Write("to", tween.to);
    tween.WriteTweenFields(out);
}

template <typename T>
void RegisterFromTo(std::string typeName) {
    ComponentRegistry::Register(std::move(typeName), [](ComponentFields& f) {
        auto tween = std::make_unique<T>();
        f.Read("from", tween->from);
        f.Read("to", tween->to);
        tween->ReadTweenFields(f);
        return tween;
    });
}

}  // namespace

// The warning flag is left out, so a copy placed on another node can report its own missing
// target.
TweenAlpha::TweenAlpha(const TweenAlpha& other)
    : Cloneable(other), from(other.from), to(other.to) {}

void TweenAlpha::Apply(float t) {
    Node* self = node();
    if (!self)
        return;
    const float alpha = Lerp(from, to, t);
    // A Panel takes precedence: with both on the node, the widget's own alpha stays as it is.
    if (auto* panel = self->GetComponent<Panel>()) {
        panel->SetAlpha(alpha);
    } else if (auto* widget = self->GetComponent<Widget>()) {
        widget->SetAlpha(alpha);
    } else if (!reportedNoTarget_) {
        // Set before logging, so a tween applied frame after frame warns once.
        reportedNoTarget_ = true;
        Log::Warning("TweenAlpha on \"" + self->Path() + "\": no Panel or widget to fade");
    }
}

void TweenPosition::Apply(float t) {
    if (Node* self = node())
        self->SetLocalPosition(Lerp(from, to, t));
}

void TweenScale::Apply(float t) {
    if (Node* self = node())
        self->SetLocalScale(Lerp(from, to, t));
}

// Blends each angle as a plain number, without taking the shorter way round: from 350 to 10 passes
// through 180, not 0.
void TweenRotation::Apply(float t) {
    if (Node* self = node())
        self->SetLocalEulerAngles(Lerp(from, to, t));
}

// Without a widget this does nothing and logs nothing, unlike TweenAlpha.
void TweenColor::Apply(float t) {
    if (Node* self = node()) {
        if (auto* widget = self->GetComponent<Widget>())
            widget->SetColor(Lerp(from, to, t));
    }
}

void MoveTween::Apply(float t) {
    if (Node* self = node())
        self->SetLocalPosition(Lerp(from, to, t));
}

MoveTween* MoveTo(Node& node, Vec3 localPosition, float seconds) {
    MoveTween* move = node.GetComponent<MoveTween>();
    if (seconds <= 0.0f) {
        // A move still playing would overwrite the new position at its next update.
        if (move)
            move->Stop();
        node.SetLocalPosition(localPosition);
        return nullptr;
    }
    if (!move)
        move = node.AddComponent<MoveTween>();
    if (!move)
        return nullptr;
    // Read before ResetToBeginning, which applies the start value at once: a stale from would make
    // the node jump.
    move->from = node.LocalPosition();
    move->to = localPosition;
    move->duration = seconds;
    move->curve = TweenCurve::EaseInOut;
    // A reused move drops the callbacks of the earlier call, so callers add theirs after MoveTo
    // returns.
    move->ClearOnFinished();
    move->ResetToBeginning();
    move->PlayForward();
    return move;
}

void TweenAlpha::WriteFields(FieldWriter& out) const {
    WriteFromTo(*this, out);
}
void TweenAlpha::Register() {
    RegisterFromTo<TweenAlpha>("TweenAlpha");
}

void TweenPosition::WriteFields(FieldWriter& out) const {
    WriteFromTo(*this, out);
}
void TweenPosition::Register() {
    RegisterFromTo<TweenPosition>("TweenPosition");
}

void TweenScale::WriteFields(FieldWriter& out) const {
    WriteFromTo(*this, out);
}
void TweenScale::Register() {
    RegisterFromTo<TweenScale>("TweenScale");
}

void TweenRotation::WriteFields(FieldWriter& out) const {
    WriteFromTo(*this, out);
}
void TweenRotation::Register() {
    RegisterFromTo<TweenRotation>("TweenRotation");
}

void TweenColor::WriteFields(FieldWriter& out) const {
    WriteFromTo(*this, out);
}
void TweenColor::Register() {
    RegisterFromTo<TweenColor>("TweenColor");
}

}  // namespace eng
