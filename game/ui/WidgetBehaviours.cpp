/*
 * Small behaviours that animate the node they sit on: delayed showing and hiding, blinking,
 * counting and timing labels, and scrolling texts. Most work in Update from the frame time or the
 * app clock and write to the Label on their own node; the delayed ones leave a callback with
 * Invoke. RegisterWidgetBehaviours at the end supplies the factories that create them from stored
 * fields.
 */
#include "game/ui/WidgetBehaviours.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "game/ui/ELabel.h"

namespace game {
namespace {

// Null when the component has no node or the node has no Label, so callers check before use.
eng::Label* LabelOf(const eng::Component& c) {
    return c.node() ? c.node()->GetComponent<eng::Label>() : nullptr;
}

}  // namespace

// Hides its own node at once and shows it after WaitTime, which relies on Invoke firing while the
// node is inactive. The closure holds a NodeRef because the node may be destroyed before then.
void ShowWaitTime::Awake() {
    node()->SetActive(false);
    eng::NodeRef self(node());
    Invoke(
        [self] {
            if (eng::Node* n = self.Get())
                n->SetActive(true);
        },
        WaitTime);
}

void ShowWaitTime::WriteFields(eng::FieldWriter& out) const {
    out.Write("WaitTime", WaitTime);
}

void HideWaitTime::OnEnable() {
    // Taken anew on each enable, so a node shown again gets its full WaitTime.
    enableTime = eng::Time::TimeSinceStart();
}

void HideWaitTime::Update() {
    const double shown = eng::Time::TimeSinceStart() - enableTime;
    if (shown > WaitTime)
        node()->SetActive(false);
    else
        eng::FrameDemand::Within(WaitTime - shown);
}

void HideWaitTime::WriteFields(eng::FieldWriter& out) const {
    out.Write("WaitTime", WaitTime);
}

// Runs on each enable, so the target is hidden again and a new delay starts every time.
void DelayShowNode::OnEnable() {
    eng::Node* target = obj.Get();
    if (!target)
        return;
    target->SetActive(false);
    eng::NodeRef ref = obj;
    Invoke(
        [ref] {
            if (eng::Node* n = ref.Get())
                n->SetActive(true);
        },
        WaitTime);
}

void DelayShowNode::RemapNodes(const eng::NodeRemap& remap) {
    obj = remap.Map(obj);
}

// An empty list or a single dead node makes the whole list unusable, and the blinker then destroys
// its own node. A usable list also guarantees a count above zero for the modulo in Update.
bool UIBlinker::ListUsable() const {
    if (objList.empty())
        return false;
    return std::all_of(objList.begin(), objList.end(),
                       [](const eng::NodeRef& n) { return n.IsAlive(); });
}

void UIBlinker::Awake() {
    if (!ListUsable()) {
        eng::Destroy(node());
        return;
    }
    // All nodes stay hidden until the first switch in Update.
    for (const auto& n : objList)
        n->SetActive(false);
}

void UIBlinker::Update() {
    if (!ListUsable()) {
        eng::Destroy(node());
        return;
    }
    lTime -= eng::Time::DeltaTime();
    // Frame times add up with round-off; a switch due now must not slip to the next frame.
    if (lTime > 1e-4f)
        return;
    // Starts a full interval again; time by which the last one was overrun is dropped.
    lTime = changeTime;
    const int count = static_cast<int>(objList.size());
    // Brings any index into 0 to count - 1, negative ones too: -1 with three nodes gives -1, then
    // 2, then 2.
    index = ((index % count) + count) % count;
    objList[static_cast<std::size_t>(index)]->SetActive(false);
    // From index 0 of three, node 0 is hidden and node 1 shown; after node 2 it returns to node 0.
    // A single node is hidden and shown again within the same frame.
    index = (index + 1) % count;
    objList[static_cast<std::size_t>(index)]->SetActive(true);
}

void UIBlinker::RemapNodes(const eng::NodeRemap& remap) {
    for (auto& n : objList)
        n = remap.Map(n);
}

// The label's text is the counter's state, so setting the text from outside moves the count. Text
// that does not start with a number counts as 0.
void LabelCountTo::Update() {
    eng::Label* label = LabelOf(*this);
    if (!label)
        return;
    const std::string& text = label->Text();
    int shown = 0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    // An empty label is still written when AimNum is 0, so that it shows "0".
    if (shown == AimNum && !text.empty())
        return;
    // Moves at most Speed per frame and lands exactly on the aim: with Speed 10 and AimNum 100, 95
    // takes a step of 5. Speed must not be negative, since clamp needs its lower bound not above
    // the upper.
    const int step = std::clamp(AimNum - shown, -Speed, Speed);
    label->SetText(std::to_string(shown + step));
}

std::string LabelLoadingDots::TextAfter(int frames) {
    static const std::string kFull = "Loading.......";
    // A dot is added every 10 frames, from none to six. Frame 25 gives n = 2 and length 9,
    // "Loading.."; frames 60 to 99 hold six dots, and frame 100 starts over.
    const int n = (frames / 10) % 10;
    const std::size_t length = n < 6 ? static_cast<std::size_t>(n + 7) : 13;
    return kFull.substr(0, length);
}

void LabelLoadingDots::Update() {
    ++counter;
    if (eng::Label* label = LabelOf(*this))
        label->SetText(TextAfter(counter));
}

std::string LabelTimeCounter::Format(int seconds) {
    // Negative times show as 00:00. Minutes are not wrapped into hours: 75 gives "01:15" and 3600
    // gives "60:00".
    seconds = std::max(seconds, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void LabelTimeCounter::Awake() {
    if (eng::Label* label = LabelOf(*this))
        label->SetText("00:00");
}

void LabelTimeCounter::CountDownStart(float num) {
    bUp = false;
    downTime = num + 1.0f;
    startTime = 0.0f;
    // Above the 0.5 second limit in Update, so the first frame refreshes the text at once.
    sinceRefresh_ = 1.0f;
    flash = 0;
    bstart = true;
    // Removes the red that the end of an earlier countdown may have left.
    if (eng::Label* label = LabelOf(*this))
        label->SetColor(eng::Color::White());
}

void LabelTimeCounter::CountStart() {
    bUp = true;
    startTime = 0.0f;
    sinceRefresh_ = 1.0f;
    bstart = true;
}

void LabelTimeCounter::Update() {
    if (!bstart)
        return;
    const float dt = eng::Time::DeltaTime();
    startTime += dt;
    sinceRefresh_ += dt;
    // Time adds up every frame, but the text is rewritten only after more than half a second.
    if (sinceRefresh_ > 0.5f) {
        sinceRefresh_ = 0.0f;
        Refresh();
    }
}

void LabelTimeCounter::Refresh() {
    eng::Label* label = LabelOf(*this);
    if (!label)
        return;
    if (bUp) {
        label->SetText(Format(static_cast<int>(startTime)));
        return;
    }
    // Rounds to the nearest second and stops at zero: downTime 11 and startTime 3 give 8.5, shown
    // as 8.
    const int left = std::max(0, static_cast<int>(downTime - startTime + 0.5f));
    label->SetText(Format(left));
    // From 9 seconds down the colour changes on each refresh, red on odd counts of flash and white
    // on even ones.
    if (left <= 9) {
        ++flash;
        label->SetColor(flash % 2 ? eng::Color{1.0f, 0.0f, 0.0f, 1.0f} : eng::Color::White());
    }
}

void LabelTimeUpDownCounter::SetTimeUp(int time) {
    isUp = true;
    isRun = true;
    // A moment on the app clock in whole seconds, whereas LabelTimeCounter's startTime is the time
    // elapsed.
    startTime = static_cast<int>(eng::Time::TimeSinceStart());
    countTime = time;
    sinceRefresh_ = 1.0f;
}

void LabelTimeUpDownCounter::SetTimeDown(int time) {
    SetTimeUp(time);
    // Must come after SetTimeUp, which sets the flag to true.
    isUp = false;
}

int LabelTimeUpDownCounter::Counted() const {
    const int passed = static_cast<int>(eng::Time::TimeSinceStart()) - startTime;
    // With countTime 30 and 5 seconds passed, counting up gives 35 and counting down 25, never
    // below zero.
    return isUp ? countTime + passed : std::max(0, countTime - passed);
}

std::string LabelTimeUpDownCounter::TextFor(int seconds) const {
    if (bOnlySecond || bOnlyMinute) {
        // bOnlyMinute wins when both flags are set. Minutes count the one begun, so 75 seconds
        // give 2 and 59 give 1; a maxNum of 0 or less means no cap.
        int value = bOnlyMinute ? seconds / 60 + 1 : seconds;
        if (maxNum > 0)
            value = std::min(value, maxNum);
        return tipStr + std::to_string(value);
    }
    if (seconds <= 0)
        return tipStr + "00:00:00";
    char text[48];
    // 3725 seconds give "01:02:05".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return tipStr + text;
}

void LabelTimeUpDownCounter::Update() {
    if (!isRun)
        return;
    sinceRefresh_ += eng::Time::DeltaTime();
    if (sinceRefresh_ <= 0.5f)
        return;
    sinceRefresh_ = 0.0f;
    if (eng::Label* label = LabelOf(*this))
        label->SetText(TextFor(Counted()));
}

// Measures the text and puts the node at its starting x, so the text has to be set before this
// call. A node with an ELabel will rise, one with a plain label will run to the left.
void UIBroadcastScroller::ReStart() {
    eng::Label* label = LabelOf(*this);
    const ELabel* richLabel = node()->GetComponent<ELabel>();
    rich_ = richLabel != nullptr;
    width = richLabel ? richLabel->Width() : (label ? label->PrintedSize().x : 0.0f);
    waited_ = 0.0f;
    const eng::Vec3 at = node()->LocalPosition();
    node()->SetLocalPosition({rich_ ? -350.0f : startx, at.y, at.z});
    bMove = true;
}

void UIBroadcastScroller::Update() {
    if (!bMove)
        return;
    const float dt = eng::Time::DeltaTime();
    eng::Vec3 at = node()->LocalPosition();
    if (rich_) {
        // Rich text rests for 3 seconds, then climbs until y passes 50.
        waited_ += dt;
        if (waited_ < 3.0f)
            return;
        at.y += speed * dt;
        bMove = at.y <= 50.0f;
    } else {
        at.x -= speed * dt;
        // The text's own width is added to the way, so a 200 wide text runs until x is below -550.
        // The node then stays there until ReStart.
        bMove = at.x >= -350.0f - width;
    }
    node()->SetLocalPosition(at);
}

void UIBulletScroller::Start() {
    const ELabel* richLabel = node()->GetComponent<ELabel>();
    const bool narrowRich = richLabel && richLabel->Width() <= 400.0f;
    // A random extra on top of the set speed makes bullets move apart. Rich texts up to 400 wide
    // draw from the lower range, all others from the higher one.
    speed +=
        static_cast<float>(narrowRich ? eng::Random::Range(0, 10) : eng::Random::Range(10, 30));
}

void UIBulletScroller::Init() {
    node()->SetLocalPosition({from_x, from_y, from_z});
    // Update does nothing until this flag is set, so a bullet has to be started with Init.
    running_ = true;
}

void UIBulletScroller::Update() {
    if (!running_)
        return;
    eng::Vec3 at = node()->LocalPosition();
    at.x -= speed * eng::Time::DeltaTime();
    node()->SetLocalPosition(at);
    const ELabel* richLabel = node()->GetComponent<ELabel>();
    eng::Label* label = LabelOf(*this);
    const float ownWidth = richLabel ? richLabel->Width() : (label ? label->PrintedSize().x : 0.0f);
    // Gone only when its whole width has passed to_x: with to_x -400 and width 120, once x is
    // below -520.
    if (at.x < to_x - ownWidth)
        eng::Destroy(node());
}

// The registered names and field keys are what stored layouts refer to, so they must stay as they
// are even if a class or member is renamed.
void RegisterWidgetBehaviours() {
    eng::ComponentRegistry::Register("LabelTimeUpDownCounter", [](eng::ComponentFields& f) {
        auto c = std::make_unique<LabelTimeUpDownCounter>();
        f.Read("maxNum", c->maxNum);
        f.Read("tipStr", c->tipStr);
        f.Read("bOnlySecond", c->bOnlySecond);
        f.Read("bOnlyMinute", c->bOnlyMinute);
        f.Read("updateTime", c->updateTime);
        return c;
    });
    eng::ComponentRegistry::Register("UIBroadcastScroller", [](eng::ComponentFields& f) {
        auto c = std::make_unique<UIBroadcastScroller>();
        f.Read("speed", c->speed);
        f.Read("startx", c->startx);
        return c;
    });
    eng::ComponentRegistry::Register("UIBulletScroller", [](eng::ComponentFields& f) {
        auto c = std::make_unique<UIBulletScroller>();
        f.Read("speed", c->speed);
        f.Read("from_x", c->from_x);
        f.Read("from_y", c->from_y);
        f.Read("from_z", c->from_z);
        f.Read("to_x", c->to_x);
        return c;
    });
    using eng::ComponentFields;
    eng::ComponentRegistry::Register("ShowWaitTime", [](ComponentFields& f) {
        auto c = std::make_unique<ShowWaitTime>();
        f.Read("WaitTime", c->WaitTime);
        return c;
    });
    eng::ComponentRegistry::Register("HideWaitTime", [](ComponentFields& f) {
        auto c = std::make_unique<HideWaitTime>();
        f.Read("WaitTime", c->WaitTime);
        return c;
    });
    eng::ComponentRegistry::Register("DelayShowNode", [](ComponentFields& f) {
        auto c = std::make_unique<DelayShowNode>();
        f.Read("WaitTime", c->WaitTime);
        f.Read("obj", c->obj);
        return c;
    });
    eng::ComponentRegistry::Register("UIBlinker", [](ComponentFields& f) {
        auto c = std::make_unique<UIBlinker>();
        f.Read("objList", c->objList);
        f.Read("changeTime", c->changeTime);
        return c;
    });
    eng::ComponentRegistry::Register("LabelCountTo", [](ComponentFields& f) {
        auto c = std::make_unique<LabelCountTo>();
        f.Read("AimNum", c->AimNum);
        f.Read("Speed", c->Speed);
        return c;
    });
    eng::ComponentRegistry::Register(
        "LabelLoadingDots", [](ComponentFields&) { return std::make_unique<LabelLoadingDots>(); });
    eng::ComponentRegistry::Register("LabelTimeCounter", [](ComponentFields& f) {
        auto c = std::make_unique<LabelTimeCounter>();
        f.Read("bUp", c->bUp);
        f.Read("updateTime", c->updateTime);
        return c;
    });
}

}  // namespace game
