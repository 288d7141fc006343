#pragma once

#include <string_view>

#include "engine/ui/Tween.h"

namespace eng {

class Node;

// Fades the Panel on its node, or else the widget on its node.
class TweenAlpha : public Cloneable<TweenAlpha, Tweener> {
  public:
    TweenAlpha() = default;
    TweenAlpha(const TweenAlpha& other);

    float from = 1.0f;
    float to = 1.0f;

    std::string_view TypeName() const override { return "TweenAlpha"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  protected:
    void Apply(float t) override;

  private:
    bool reportedNoTarget_ = false;
};

// Moves its node's local position.
class TweenPosition : public Cloneable<TweenPosition, Tweener> {
  public:
    Vec3 from{};
    Vec3 to{};

    std::string_view TypeName() const override { return "TweenPosition"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  protected:
    void Apply(float t) override;
};

// Scales its node.
class TweenScale : public Cloneable<TweenScale, Tweener> {
  public:
    Vec3 from = Vec3::One();
    Vec3 to = Vec3::One();

    std::string_view TypeName() const override { return "TweenScale"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  protected:
    void Apply(float t) override;
};

// Turns its node between two sets of Euler angles (degrees).
class TweenRotation : public Cloneable<TweenRotation, Tweener> {
  public:
    Vec3 from{};
    Vec3 to{};

    std::string_view TypeName() const override { return "TweenRotation"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  protected:
    void Apply(float t) override;
};

// Changes the colour (alpha included) of the widget on its node.
class TweenColor : public Cloneable<TweenColor, Tweener> {
  public:
    Color from = Color::White();
    Color to = Color::White();

    std::string_view TypeName() const override { return "TweenColor"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  protected:
    void Apply(float t) override;
};

// The move that MoveTo starts; kept apart from any authored TweenPosition on the node.
class MoveTween : public Cloneable<MoveTween, Tweener> {
  public:
    Vec3 from{};
    Vec3 to{};

  protected:
    void Apply(float t) override;
};

// Moves `node` from where it is to `localPosition` over `seconds` of scaled time with an
// ease-in-out quadratic curve; a second call restarts from the current position. With seconds
// of 0 or less the node is placed at once. Gives the move (null when placed at once), which
// dies with the node.
MoveTween* MoveTo(Node& node, Vec3 localPosition, float seconds);

}  // namespace eng
