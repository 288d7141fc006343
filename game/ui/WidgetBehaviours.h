#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
}

namespace game {

// Hides its node when created and shows it again WaitTime seconds later.
class ShowWaitTime : public eng::Cloneable<ShowWaitTime> {
  public:
    float WaitTime = 1.0f;
    std::string_view TypeName() const override { return "ShowWaitTime"; }
    void WriteFields(eng::FieldWriter& out) const override;

  protected:
    void Awake() override;
};

// Hides its node once it has been enabled for more than WaitTime seconds.
class HideWaitTime : public eng::Cloneable<HideWaitTime> {
  public:
    float WaitTime = 3.0f;
    double enableTime = 0.0;
    std::string_view TypeName() const override { return "HideWaitTime"; }
    void WriteFields(eng::FieldWriter& out) const override;

  protected:
    void OnEnable() override;
    void Update() override;
};

// Whenever its node is enabled, hides `obj` and shows it WaitTime seconds later.
class DelayShowNode : public eng::Cloneable<DelayShowNode> {
  public:
    float WaitTime = 1.0f;
    eng::NodeRef obj;
    std::string_view TypeName() const override { return "DelayShowNode"; }
    void RemapNodes(const eng::NodeRemap& remap) override;

  protected:
    void OnEnable() override;
};

// Shows the nodes of its list one after another, changeTime seconds each.
class UIBlinker : public eng::Cloneable<UIBlinker> {
  public:
    std::vector<eng::NodeRef> objList;
    float changeTime = 0.2f;
    float lTime = 0.0f;
    int index = 0;
    std::string_view TypeName() const override { return "UIBlinker"; }
    void RemapNodes(const eng::NodeRemap& remap) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool ListUsable() const;
};

// Moves the whole number its label shows toward AimNum, at most Speed a frame.
class LabelCountTo : public eng::Cloneable<LabelCountTo> {
  public:
    int AimNum = 0;
    int Speed = 1;
    std::string_view TypeName() const override { return "LabelCountTo"; }

  protected:
    void Update() override;
};

// "Loading" followed by a growing row of dots.
class LabelLoadingDots : public eng::Cloneable<LabelLoadingDots> {
  public:
    int counter = 0;
    std::string_view TypeName() const override { return "LabelLoadingDots"; }
    // The text shown after `frames` frames.
    static std::string TextAfter(int frames);

  protected:
    void Update() override;
};

// A minutes:seconds clock that counts up, or down with a red and white flash at the end.
class LabelTimeCounter : public eng::Cloneable<LabelTimeCounter> {
  public:
    bool bstart = false;
    bool bUp = true;
    float updateTime = 5.0f;
    float startTime = 0.0f;
    float downTime = 0.0f;
    int flash = 0;
    std::string_view TypeName() const override { return "LabelTimeCounter"; }

    void CountDownStart(float num);
    void CountStart();
    void CountStop() { bstart = false; }
    void CountResume() { bstart = true; }
    // "mm:ss" of whole seconds.
    static std::string Format(int seconds);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Refresh();
    float sinceRefresh_ = 0.0f;
};

// A clock against the game's whole seconds, up from a time or down to 0; either the seconds
// (or minutes) alone after a tip text, or "hh:mm:ss".
class LabelTimeUpDownCounter : public eng::Cloneable<LabelTimeUpDownCounter> {
  public:
    bool isUp = true;
    bool isRun = false;
    int startTime = 0;
    int countTime = 0;
    int maxNum = 0;
    std::string tipStr;
    bool bOnlySecond = false;
    bool bOnlyMinute = false;
    float updateTime = 5.0f;
    std::string_view TypeName() const override { return "LabelTimeUpDownCounter"; }

    void SetTimeUp(int time);
    void SetTimeDown(int time);
    void AddTime(int time) { countTime += time; }
    // The text for `seconds` counted (already up or down).
    std::string TextFor(int seconds) const;

  protected:
    void Update() override;

  private:
    int Counted() const;
    float sinceRefresh_ = 1.0f;
};

// A broadcast line: a plain label runs right to left once; a rich one waits, then rises.
class UIBroadcastScroller : public eng::Cloneable<UIBroadcastScroller> {
  public:
    float speed = 70.0f;
    float startx = 340.0f;
    bool bMove = false;
    float width = 0.0f;
    std::string_view TypeName() const override { return "UIBroadcastScroller"; }
    void ReStart();

  protected:
    void Update() override;

  private:
    bool rich_ = false;
    float waited_ = 0.0f;
};

// A bullet comment: runs left from its start point and is destroyed once past `to_x`.
class UIBulletScroller : public eng::Cloneable<UIBulletScroller> {
  public:
    float speed = 80.0f;
    float from_x = 0.0f;
    float from_y = 0.0f;
    float from_z = 0.0f;
    float to_x = 0.0f;
    std::string_view TypeName() const override { return "UIBulletScroller"; }
    void Init();

  protected:
    void Start() override;
    void Update() override;

  private:
    bool running_ = false;
};

void RegisterWidgetBehaviours();

}  // namespace game
