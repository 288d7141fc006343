/*
 * Moves a factor between 0 and 1 over time, bends it through a curve and hands the result to
 * Apply. Play sets the direction and wakes the component, Update advances the factor each frame,
 * and Finish stops a Once tween and calls its handlers. Updates stay paused while nothing plays.
 * While a Once tween with handlers runs, it also tells FrameDemand how soon its end is due.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/Time.h"
#include "engine/ui/FieldEnums.h"
#include "engine/ui/UIChanges.h"

namespace eng {
namespace {

// Used for both reading and writing; renaming an entry makes data saved under the old name
// unreadable.
const EnumNames<TweenCurve> kCurveNames = {
    {"Linear", TweenCurve::Linear},   {"EaseIn", TweenCurve::EaseIn},
    {"EaseOut", TweenCurve::EaseOut}, {"EaseInOut", TweenCurve::EaseInOut},
    {"Custom", TweenCurve::Custom},
};

const EnumNames<TweenStyle> kStyleNames = {
    {"Once", TweenStyle::Once},
    {"Loop", TweenStyle::Loop},
    {"PingPong", TweenStyle::PingPong},
};

// Needs keys in order of time. With keys (0, 0), (0.5, 1), (1, 0), t = 0.25 gives 0.5; before the
// first and after the last key their values hold. Two keys at one time make a jump: at that time
// the earlier value counts, just after it the later.
float EvaluateKeys(const std::vector<Vec2>& keys, float t) {
    if (keys.empty())
        return t;
    if (t <= keys.front().x)
        return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Vec2 a = keys[i - 1];
        const Vec2 b = keys[i];
        if (t <= b.x) {
            const float span = b.x - a.x;
            return span <= 0.0f ? b.y : a.y + (b.y - a.y) * (t - a.x) / span;
        }
    }
    return keys.back().y;
}

}  // namespace

float EvaluateTweenCurve(TweenCurve curve, const std::vector<Vec2>& keys, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case TweenCurve::Linear:
            return t;
        case TweenCurve::EaseIn:
            return t * t;
        case TweenCurve::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case TweenCurve::EaseInOut:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump; t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case TweenCurve::Custom:
            // Key values are not clamped, so a custom curve may overshoot 0..1.
            return EvaluateKeys(keys, t);
    }
    return t;
}

Tweener::Tweener() {
    PauseUpdates(true);
}

// Playing state, remaining delay and finish handlers are not copied: the copy stands still at the
// same factor until played and calls none of the original's handlers.
Tweener::Tweener(const Tweener& other)
    : UIComponent(other),
      duration(other.duration),
      delay(other.delay),
      curve(other.curve),
      keys(other.keys),
      style(other.style),
      ignoreTimeScale(other.ignoreTimeScale),
      playOnStart(other.playOnStart),
      factor_(other.factor_),
      direction_(other.direction_) {
    PauseUpdates(true);
}

void Tweener::SetPlaying(bool playing) {
    playing_ = playing;
    PauseUpdates(!playing);
}

void Tweener::Play(bool forward) {
    direction_ = forward ? 1.0f : -1.0f;
    // The delay is loaded only on the first play or after ResetToBeginning; turning round midway
    // goes on from the current factor without a new wait.
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    SetPlaying(true);
    // Update skips this frame, so the starting value is shown before time begins to count.
    playFrame_ = Time::FrameCount();
    SetEnabled(true);
    Sample(factor_);
    TellFrameDemand();
}

void Tweener::TellFrameDemand() const {
    // Only a finish that calls someone is waited on: the frames in between only look, and a
    // looping tween never ends.
    if (!playing_ || style != TweenStyle::Once || onFinished_.empty())
        return;
    const float left = direction_ > 0.0f ? 1.0f - factor_ : factor_;
    // With 0.5 of delay left, duration 2 and factor 0.25 going forward, the finish is due in 0.5 +
    // 2 * 0.75 = 2 seconds.
    const double seconds = delayLeft_ + duration * left;
    if (ignoreTimeScale)
        FrameDemand::WithinUnscaled(seconds);
    else
        FrameDemand::Within(seconds);
}

void Tweener::PlayForward() {
    Play(true);
}

void Tweener::PlayReverse() {
    Play(false);
}

// Keeps the factor and any remaining delay, so a later Play resumes from here; the finish handlers
// are not called.
void Tweener::Stop() {
    SetPlaying(false);
}

void Tweener::ResetToBeginning() {
    started_ = false;
    // Rewinds to the end from which the current direction starts, so the direction last played
    // decides between 0 and 1.
    factor_ = direction_ > 0.0f ? 0.0f : 1.0f;
    Sample(factor_);
}

void Tweener::Sample(float factor) {
    factor_ = std::clamp(factor, 0.0f, 1.0f);
    Apply(EvaluateTweenCurve(curve, keys, factor_));
    UIChanges::Mark();
}

// Delay, style and time scale choice stay this tween's own.
void Tweener::CopyTimingFrom(const Tweener& other) {
    duration = other.duration;
    curve = other.curve;
    keys = other.keys;
}

void Tweener::AddOnFinished(const Callback<void()>& callback) {
    if (callback)
        onFinished_.push_back(callback);
}

// Removes one entry only; a callback added twice still runs once per finish.
bool Tweener::RemoveOnFinished(const Callback<void()>& callback) {
    auto it = std::find(onFinished_.begin(), onFinished_.end(), callback);
    if (it == onFinished_.end())
        return false;
    onFinished_.erase(it);
    return true;
}

void Tweener::Start() {
    if (playOnStart) {
        ResetToBeginning();
        PlayForward();
    }
}

void Tweener::Update() {
    if (!playing_ || Time::FrameCount() == playFrame_)
        return;
    float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Needed for duration 0, where the step below is a whole 1 whatever dt is: without this return
    // such a tween would finish while time stands still.
    if (dt <= 0.0f)
        return;
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) {
            TellFrameDemand();
            return;
        }
        // The part of the frame after the delay counts toward the tween.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    float factor = factor_ + direction_ * (duration > 0.0f ? dt / duration : 1.0f);
    switch (style) {
        case TweenStyle::Once:
            if ((direction_ > 0.0f && factor >= 1.0f) || (direction_ < 0.0f && factor <= 0.0f)) {
                // Clamps to exactly 0 or 1 and applies it first, so handlers find the end value in
                // place.
                Sample(factor);
                Finish();
                return;
            }
            break;
        case TweenStyle::Loop:
            // 1.25 becomes 0.25, and in reverse -0.25 becomes 0.75.
            factor -= std::floor(factor);
            break;
        case TweenStyle::PingPong:
            // Reflects at the ends: 1.3 going up becomes 0.7 going down.
            while (factor > 1.0f || factor < 0.0f) {
                if (factor > 1.0f)
                    factor = 2.0f - factor;
                if (factor < 0.0f)
                    factor = -factor;
                direction_ = -direction_;
            }
            break;
    }
    Sample(factor);
    TellFrameDemand();
}

void Tweener::Finish() {
    // Comes before the handlers, so one that calls Play leaves the tween running.
    SetPlaying(false);
    // What the finish handlers set going tells its need only next frame.
    if (!onFinished_.empty())
        FrameDemand::Now();
    // Handlers may add or remove handlers, or destroy this tween.
    const std::vector<Callback<void()>> handlers = onFinished_;
    const ComponentRef<Tweener> self(this);
    // Walks the copy: a handler removed meanwhile still runs this time, one added waits for the
    // next finish.
    for (const auto& handler : handlers) {
        try {
            // A std::exception from one handler is logged and the remaining ones still run.
            handler();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        // Once a handler has destroyed the tween, the remaining handlers are skipped.
        if (!self)
            return;
    }
}

void Tweener::ReadTweenFields(ComponentFields& f) {
    f.Read("duration", duration);
    if (duration < 0.0f)
        f.Fail("duration", "must be 0 or more");
    f.Read("delay", delay);
    if (delay < 0.0f)
        f.Fail("delay", "must be 0 or more");
    ReadEnum(f, "curve", curve, kCurveNames);
    std::vector<float> flat;
    f.Read("keys", flat);
    // Keys are replaced only when the field is present. [0, 0, 0.5, 1.2, 1, 1] makes three keys,
    // the middle one overshooting.
    if (f.Has("keys")) {
        if (flat.size() < 2 || flat.size() % 2 != 0) {
            f.Fail("keys", "expects pairs of numbers [time, value, time, value, ...]");
        }
        keys.clear();
        for (std::size_t i = 0; i < flat.size(); i += 2) {
            // EvaluateKeys relies on this order; equal times are allowed.
            if (!keys.empty() && flat[i] < keys.back().x) {
                f.Fail("keys", "times must not go down");
            }
            keys.push_back({flat[i], flat[i + 1]});
        }
    }
    // Checked only after both fields are read, as the keys come later than the curve.
    if (curve == TweenCurve::Custom && keys.empty())
        f.Fail("curve", "Custom needs keys");
    ReadEnum(f, "style", style, kStyleNames);
    f.Read("ignoreTimeScale", ignoreTimeScale);
    f.Read("playOnStart", playOnStart);
}

void Tweener::WriteTweenFields(FieldWriter& out) const {
    // The values compared here must match the member defaults, since a field left out says nothing
    // about its value.
    if (duration != 1.0f)
        out.Write("duration", duration);
    if (delay != 0.0f)
        out.Write("delay", delay);
    if (curve != TweenCurve::Linear)
        WriteEnum(out, "curve", curve, kCurveNames);
    // Written for any curve, so keys survive while another curve is chosen.
    if (!keys.empty()) {
        std::vector<float> flat;
        for (const Vec2& k : keys) {
            flat.push_back(k.x);
            flat.push_back(k.y);
        }
        out.Write("keys", flat);
    }
    if (style != TweenStyle::Once)
        WriteEnum(out, "style", style, kStyleNames);
    if (ignoreTimeScale)
        out.Write("ignoreTimeScale", true);
    if (playOnStart)
        out.Write("playOnStart", true);
}

void RestartStartTweens(Node& root) {
    for (Tweener* tween : root.GetComponentsInChildren<Tweener>(true))
        if (tween->playOnStart) {
            // The same pair of calls as in Start: the reset must come first, so that the delay
            // runs again.
            tween->ResetToBeginning();
            tween->PlayForward();
        }
}

}  // namespace eng
