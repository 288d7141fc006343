#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/ui/UIComponent.h"

namespace eng {

class ComponentFields;
class Node;

enum class TweenCurve {
    Linear,
    EaseIn,     // quadratic
    EaseOut,    // quadratic
    EaseInOut,  // quadratic in, then out
    // Piecewise linear through `keys`: (time, value) pairs with times 0..1 in order.
    Custom,
};

enum class TweenStyle { Once, Loop, PingPong };

// The value of `curve` at progress t (0..1); 0 at 0 and 1 at 1 for the built-in curves.
float EvaluateTweenCurve(TweenCurve curve, const std::vector<Vec2>& keys, float t);

// Base of the tweens: moves a value from `from` to `to` over `duration` seconds after `delay`,
// shaped by `curve`. It runs only while played and its node is active; it dies with its node.
// Time is the scaled frame time unless ignoreTimeScale is set.
class Tweener : public UIComponent {
  public:
    Kind UIKind() const override { return Kind::Tween; }

    float duration = 1.0f;
    float delay = 0.0f;
    TweenCurve curve = TweenCurve::Linear;
    std::vector<Vec2> keys;
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = false;
    // Plays forward from the start when the component starts (templates).
    bool playOnStart = false;

    // Progress 0..1 of the last sample (before the curve).
    float Factor() const { return factor_; }
    bool IsPlaying() const { return playing_; }
    // Plays toward `to` from the current progress; the delay applies once after a reset.
    void PlayForward();
    // Plays back toward `from`.
    void PlayReverse();
    // Stops without changing the value.
    void Stop();
    // Back to the start of the current direction, applied at once; the delay will apply again.
    void ResetToBeginning();
    // Applies progress `factor` (0..1) now.
    void Sample(float factor);
    // Takes over another tween's duration, curve and keys (panel fades copy a template's).
    void CopyTimingFrom(const Tweener& other);

    // Called each time a Once tween reaches its end.
    void AddOnFinished(const Callback<void()>& callback);
    bool RemoveOnFinished(const Callback<void()>& callback);
    void ClearOnFinished() { onFinished_.clear(); }

    // The timing fields every tween shares, for the template factories.
    void ReadTweenFields(ComponentFields& fields);
    void WriteTweenFields(FieldWriter& out) const;

  protected:
    Tweener();
    // A copy keeps the settings and progress; it is not playing and has no finish callbacks.
    Tweener(const Tweener& other);

    // Applies the value at curve output `t` (0..1, may overshoot for custom curves).
    virtual void Apply(float t) = 0;
    void Start() override;
    void Update() override;

  private:
    void Play(bool forward);
    void Finish();
    // Only a playing tween has anything to update.
    void SetPlaying(bool playing);
    // Tells FrameDemand when a playing tween that ends will end.
    void TellFrameDemand() const;

    float factor_ = 0.0f;
    float direction_ = 1.0f;
    bool playing_ = false;
    bool started_ = false;
    float delayLeft_ = 0.0f;
    long playFrame_ = -1;
    std::vector<Callback<void()>> onFinished_;
};

// Plays a pooled copy shown again as a fresh copy plays at its start: every tween of `root`
// and its children (inactive ones too) that plays on start is reset and played forward.
void RestartStartTweens(Node& root);

}  // namespace eng
