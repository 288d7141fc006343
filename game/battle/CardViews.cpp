/*
 * Keeps a pool of card nodes and applies what is reported about a card, named by serial, to the
 * node that shows it. Show takes a free node or makes one and records it under the serial; later
 * calls look it up there and change nothing when it is gone. A mark on each node names its owner
 * and the card whose look it has, so that TakeOver rests and restyles a reused node before its new
 * card is pictured, moved or animated. PlayAnim runs an animation over time, while SettleAnim goes
 * straight to its end state.
 */
#include "game/battle/CardViews.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleAccess.h"
#include "game/battle/BattleConfig.h"
#include "game/battle/BattleUI.h"
#include "game/battle/BoardLayout.h"
#include "game/battle/CardNode.h"
#include "game/battle/CardNodeMark.h"
#include "game/battle/CardRules.h"
#include "game/battle/LabelFit.h"
#include "game/battle/MoveToTarget.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {
namespace {

// Lengths of the card animations, in seconds of game time.
constexpr float kTurnSeconds = 0.3f;
// The length of one half of the shuffle; Xipai1 and Xipai2 each take this long, half a second
// together.
constexpr float kShuffleSeconds = 0.25f;
// Within the card check's quarter second, so the next check sees the card in place.
constexpr float kCardSlideSeconds = 0.2f;
constexpr float kFlashSeconds = 0.3f;
constexpr float kPulseSeconds = 0.3f;

// The card pictures at the frame's inner width.
constexpr float kPictureScale = 0.52f;
constexpr float kSkillPictureScale = 0.9f;

// Names take up to two lines between the frame's top and the picture's top edge.
struct NameRoom {
    // The range of sizes and the height that FitName hands to FitLabel, in this order.
    float largest, smallest, height;
};
constexpr NameRoom kCardName{17, 12, 50};
constexpr NameRoom kHeroName{22, 15, 52};

constexpr eng::Vec3 kSelectPulse{1.08f, 1.08f, 1.0f};
constexpr eng::Color kHitColor{1.0f, 0.25f, 0.25f, 1.0f};
// The glow of a card tapped during an animation, waiting for its turn.
constexpr eng::Color kWaitingGlow{0.45f, 0.8f, 1.0f, 1.0f};

UIShaker& ShakerOf(eng::Node& node) {
    auto* shaker = node.GetComponent<UIShaker>();
    return shaker ? *shaker : *node.AddComponent<UIShaker>();
}

// One dot for each turn: 3 gives "...". A negative count is raised to 0 first, since converted to
// an unsigned size it would ask for an enormous string.
std::string Dots(int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), '.');
}

// At rest on its board position, as a card coming onto the board starts.
void PlaceAtRest(eng::Node& node, int pos) {
    node.SetLocalPosition(GetCardPosition(pos));
    node.SetLocalScale({1, 1, 1});
    node.SetLocalEulerAngles({0, 0, 0});
    // The picture's turn is cleared here because ResetLook leaves it alone; otherwise a card would
    // start with the quarter turn of the one that had the node before.
    if (eng::Node* texture = card_node::Find(&node, "info/Texture"))
        texture->SetLocalEulerAngles({0, 0, 0});
}

}  // namespace

void CardViews::Clear(eng::Node* root) {
    // Pending delays of the run before hold only handles to these.
    for (const auto& ref : pool_)
        if (eng::Node* node = ref.Get())
            eng::Destroy(node);
    pool_.clear();
    // With the entries gone, a late call for a card of the previous run finds no node and changes
    // nothing.
    shownOn_.clear();
    root_ = eng::NodeRef(root);
    // Emptied so that the next TakeNode looks for the parent under the new root and hides that
    // layout's template.
    parent_ = eng::NodeRef();
}

eng::Node* CardViews::TakeNode() {
    // Being inactive is what marks a node as free, so the node of a card still in play must stay
    // active or another card could take it. Handles whose node no longer exists are passed over.
    for (const auto& ref : pool_)
        if (eng::Node* node = ref.Get(); node && !node->ActiveSelf())
            return node;
    eng::Node* root = root_.Get();
    if (!root)
        return nullptr;
    // The layout's own card stays hidden; its copies are shown.
    if (!parent_.Get()) {
        card_node::SetShown(root, "item", false);
        eng::Node* cards = card_node::Find(root, "cards");
        parent_ = eng::NodeRef(cards ? cards : root->CreateChild("cards"));
    }
    eng::Node* parent = parent_.Get();
    // The screen's card template gives the look; without one the node is built bare.
    const eng::Node* look = card_node::Find(root, "item");
    eng::Node* node = parent->AddChild(look ? look->Clone() : BuildCardNode("item"));
    // Made active whatever state the template was in, since the template itself is kept hidden.
    node->SetActive(true);
    node->SetLocalScale({1, 1, 1});
    pool_.emplace_back(node);
    // Runs once for each node, when it is made and not when it is reused, so whatever it attaches
    // has to serve every card the node shows later.
    if (wire_)
        wire_(*node);
    return node;
}

const CardViews::Shown* CardViews::Find(std::uint64_t serial) const {
    const auto found = shownOn_.find(serial);
    return found == shownOn_.end() ? nullptr : &found->second;
}

// Null for an unknown serial and also for a card whose node has been destroyed. The card_node
// helpers take null, so most callers pass the result straight on.
eng::Node* CardViews::NodeOf(std::uint64_t serial) const {
    const Shown* shown = Find(serial);
    return shown ? shown->node.Get() : nullptr;
}

// Reads the board position back from the node's name, which Show, Move, Place and the second half
// of a shuffle write. The whole name has to be a number: "7" gives 7, while "hero" or "7a" logs a
// warning and gives 0.
int CardViews::PositionOf(const eng::Node& node) {
    int pos = 0;
    const std::string& name = node.Name();
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pos);
    if (error != std::errc() || end != name.data() + name.size()) {
        eng::Log::Warning("CardClick: card node name is not a position: \"" + name + "\"");
        return 0;
    }
    return pos;
}

// For a card that is sliding this is the point it has reached, not its slot; the slot's own
// position is used only when the card has no node.
eng::Vec3 CardViews::PlaceOf(std::uint64_t serial, int pos) const {
    const eng::Node* node = NodeOf(serial);
    return node ? node->LocalPosition() : GetCardPosition(pos);
}

void CardViews::Show(std::uint64_t serial, int pos, ECardType type) {
    eng::Node* node = TakeNode();
    if (!node)
        return;
    shownOn_[serial] = Shown{eng::NodeRef(node), type};
    // Only the owner changes here. The mark's shownBy still names the card before, and that
    // difference is how TakeOver knows the look has to be renewed.
    CardNodeMark::Of(*node).owner = serial;
    node->SetName(std::to_string(pos));
    node->SetActive(true);
    card_node::SetShown(node, "info/select", false);
    card_node::SetShown(node, "info/zhizhu", false);
    card_node::SetShown(node, "info/Texture", true);
    card_node::SetLabel(node, "info/cd", "");
    card_node::ClearEffect(node);
    PlaceAtRest(*node, pos);
}

void CardViews::Hide(std::uint64_t serial) {
    // A node handed on to a newer card since must stay shown.
    eng::Node* node = NodeOf(serial);
    // Hiding leaves the serial's entry in place, so an old serial can still lead to a node that
    // has moved on. If card 4's node now belongs to card 9, a second Hide for 4 finds owner 9 and
    // leaves the node showing.
    if (node && CardNodeMark::OwnerOf(*node) == serial)
        node->SetActive(false);
}

void CardViews::ShowName(std::uint64_t serial, std::string_view name) {
    card_node::SetLabel(NodeOf(serial), "info/name", std::string(name));
}

void CardViews::ShowValue(std::uint64_t serial, int value) {
    eng::Node* node = NodeOf(serial);
    if (!node)
        return;
    // Both labels get the text, though ShowValueLabel shows at most one of them, so switching
    // labels later needs no new value.
    const std::string text = std::to_string(value);
    card_node::SetLabel(node, "info/hp", text);
    card_node::SetLabel(node, "info/att", text);
}

void CardViews::ShowValueLabel(std::uint64_t serial, ECardValueLabel label) {
    eng::Node* node = NodeOf(serial);
    card_node::SetShown(node, "info/att", label == ECardValueLabel::Att);
    card_node::SetShown(node, "info/hp", label == ECardValueLabel::Hp);
}

void CardViews::SetPicture(std::uint64_t serial, std::string_view name) {
    const Shown* shown = Find(serial);
    eng::Node* node = shown ? shown->node.Get() : nullptr;
    eng::Node* texture = card_node::Find(node, "info/Texture");
    if (!texture)
        return;
    // `shown` cannot be null here: without an entry there is no node, hence no texture, and the
    // method has already returned.
    const ECardType type = shown->type;
    auto p = texture->LocalPosition();
    p.y = type == ECard_monster ? -15.0f : -11.0f;
    texture->SetLocalPosition(p);
    if (auto* widget = texture->GetComponent<eng::UITexture>())
        widget->SetWidth(type == ECard_monster ? 205.0f : type == ECard_Skill ? 106.0f : 190.0f);
    // A card's picture is set as the card takes its node: the node's look follows the card.
    if (screen_.behaviour.Get())
        TakeOver(*node, serial, type, false);
    screen_.SetPicture(texture, name);
}

void CardViews::ShowPicture(std::uint64_t serial, bool shown) {
    card_node::SetShown(NodeOf(serial), "info/Texture", shown);
}

// The turn takes effect at once. The TurnFace animation takes this angle as its end, so it has to
// be started after this call.
void CardViews::TurnPicture(std::uint64_t serial, float degrees) {
    if (eng::Node* texture = card_node::Find(NodeOf(serial), "info/Texture"))
        texture->SetLocalEulerAngles({0, 0, degrees});
}

void CardViews::SetOverlay(std::uint64_t serial, std::string_view name) {
    if (eng::Node* overlay = card_node::Find(NodeOf(serial), "info/zhizhu")) {
        overlay->SetLocalPosition({0, 0, 0});
        overlay->SetActive(true);
        screen_.SetPicture(overlay, name);
    }
}

void CardViews::ShowOverlay(std::uint64_t serial, bool shown) {
    card_node::SetShown(NodeOf(serial), "info/zhizhu", shown);
}

void CardViews::ShowSelect(std::uint64_t serial, bool shown) {
    card_node::SetShown(NodeOf(serial), "info/select", shown);
}

void CardViews::ShowTurns(std::uint64_t serial, int turns) {
    card_node::SetLabel(NodeOf(serial), "info/cd", Dots(turns));
}

void CardViews::Move(std::uint64_t serial, int pos) {
    const Shown* shown = Find(serial);
    eng::Node* node = shown ? shown->node.Get() : nullptr;
    if (!node)
        return;
    // Where the card is seen now, also part way through an earlier slide.
    const eng::Vec3 from = node->LocalPosition();
    node->SetName(std::to_string(pos));
    // The node is put in its slot first and the slide then reads its end from there; `from` had to
    // be saved before this line.
    node->SetLocalPosition(GetCardPosition(pos));
    // Has to come before the slide: for a card new to this node it stops the card tweens, and
    // would stop the slide as well.
    TakeOver(*node, serial, shown->type, false);
    card_node::Slide(*node, from, node->LocalPosition(), kCardSlideSeconds);
}

void CardViews::ClearEffects(std::uint64_t serial) {
    card_node::ClearEffect(NodeOf(serial));
}

// The common first step of PlayAnim and SettleAnim: finds the node and makes sure it has this
// card's look. Null tells the caller that there is nothing to animate.
eng::Node* CardViews::StartAnim(std::uint64_t serial, int pos, ECardAnim anim) {
    const Shown* shown = Find(serial);
    eng::Node* cardNode = shown ? shown->node.Get() : nullptr;
    if (!cardNode)
        return nullptr;
    // The shuffle's second half shows the card where the shuffle put it.
    if (anim == ECardAnim::Xipai2) {
        cardNode->SetLocalPosition(GetCardPosition(pos));
        cardNode->SetName(std::to_string(pos));
    }
    // Born and BoxOpen bring the card into view anew, so they reset the look even if the node
    // already shows this card. The others leave a card's running tweens alone, so a pulse does not
    // cut off a slide.
    TakeOver(*cardNode, serial, shown->type, anim == ECardAnim::Born || anim == ECardAnim::BoxOpen);
    return cardNode;
}

void CardViews::PlayAnim(std::uint64_t serial, int pos, ECardAnim anim, float delay) {
    eng::Node* cardNode = StartAnim(serial, pos, anim);
    if (!cardNode)
        return;
    constexpr eng::Vec3 one = eng::Vec3::One();
    // Width 0 at full height looks like a card turned edge-on, so tweening to it and back from it
    // makes a flip without rotating the node. Animations that take a card away end on it, and
    // BoxOpen and Xipai2 start from it.
    constexpr eng::Vec3 edgeOn{0, 1, 1};
    switch (anim) {
        case ECardAnim::Born:
            card_node::TweenNodeRotation(*cardNode, {0, 90, 0}, {}, kTurnSeconds, delay);
            break;
        case ECardAnim::Die:
            card_node::TweenNodeScale(*cardNode, one, {}, BattleConfig::DieCardScaleEffectTime,
                                      delay);
            break;
        case ECardAnim::DieChange:
            card_node::TweenNodeScale(*cardNode, one, edgeOn, kTurnSeconds, delay);
            break;
        case ECardAnim::BoxOpen:
            card_node::TweenNodeScale(*cardNode, edgeOn, one, kTurnSeconds, delay);
            break;
        case ECardAnim::Xipai1:
            card_node::TweenNodeScale(*cardNode, one, edgeOn, kShuffleSeconds, delay);
            break;
        case ECardAnim::Xipai2:
            card_node::TweenNodeScale(*cardNode, edgeOn, one, kShuffleSeconds, delay);
            break;
        case ECardAnim::FlipAway:
            card_node::TweenNodeScale(*cardNode, one, edgeOn, kTurnSeconds, delay);
            break;
        case ECardAnim::Select:
            ShowSelectGlow(*cardNode, eng::Color::White(), false);
            break;
        case ECardAnim::SelectPulse:
            ShowSelectGlow(*cardNode, eng::Color::White(), true);
            break;
        case ECardAnim::SelectBlue:
            ShowSelectGlow(*cardNode, kWaitingGlow, true);
            break;
        case ECardAnim::HideSelect:
            card_node::SetShown(cardNode, "info/select", false);
            break;
        case ECardAnim::HitFlash:
            if (eng::Node* picture = cardNode->Find("info/Texture"))
                card_node::FlashColor(*picture, kHitColor, kFlashSeconds);
            break;
        // Either kind pulses both labels; which one the player sees was settled by ShowValueLabel.
        case ECardAnim::AttPulse:
        case ECardAnim::HpPulse:
            for (const char* label : {"info/hp", "info/att"})
                screen_.PulseNode(cardNode->Find(label));
            break;
        case ECardAnim::TurnFace:
            // The rules have turned the picture on by a quarter; it swings there.
            if (eng::Node* picture = cardNode->Find("info/Texture")) {
                // The picture is already at its final angle, so the swing starts a quarter turn
                // before it: for an end of 0 it runs from 90 to 0.
                const eng::Vec3 to = picture->LocalEulerAngles();
                card_node::TweenNodeRotation(*picture, to + eng::Vec3{0, 0, 90}, to, kTurnSeconds);
            }
            break;
        case ECardAnim::Shake:
            // The rules pass a shake's length where other animations take their delay.
            if (battle_access::Shakes())
                ShakerOf(*cardNode).StartShake(delay);
            break;
    }
}

void CardViews::SettleAnim(std::uint64_t serial, int pos, ECardAnim anim) {
    eng::Node* cardNode = StartAnim(serial, pos, anim);
    if (!cardNode)
        return;
    constexpr eng::Vec3 edgeOn{0, 1, 1};
    switch (anim) {
        case ECardAnim::Die:
            // Shrunk to nothing but still active, so the pool does not count the node as free
            // until it is hidden.
            cardNode->SetLocalScale({});
            break;
        case ECardAnim::DieChange:
        case ECardAnim::Xipai1:
        case ECardAnim::FlipAway:
            cardNode->SetLocalScale(edgeOn);
            break;
        case ECardAnim::Select:
        case ECardAnim::SelectPulse:
            // A pulse ends at scale 1, so its end state is just the steady glow.
            ShowSelectGlow(*cardNode, eng::Color::White(), false);
            break;
        case ECardAnim::SelectBlue:
            ShowSelectGlow(*cardNode, kWaitingGlow, false);
            break;
        case ECardAnim::HideSelect:
            card_node::SetShown(cardNode, "info/select", false);
            break;
        // The rest end where they started: at rest, the picture at its quarter.
        default:
            break;
    }
}

void CardViews::Place(std::uint64_t serial, int pos) {
    const Shown* shown = Find(serial);
    eng::Node* node = shown ? shown->node.Get() : nullptr;
    if (!node)
        return;
    node->SetName(std::to_string(pos));
    node->SetLocalPosition(GetCardPosition(pos));
    TakeOver(*node, serial, shown->type, false);
}

// Gives the node this card's look, once for each card: the kind is recorded with the serial in
// Show, so styling again would change nothing. `fresh` forces the reset for a card that already
// has the node.
void CardViews::TakeOver(eng::Node& cardNode, std::uint64_t serial, ECardType type, bool fresh) {
    // A node handed to another card starts from rest, whatever its last card left playing.
    CardNodeMark& mark = CardNodeMark::Of(cardNode);
    if (mark.shownBy == serial && !fresh)
        return;
    mark.shownBy = serial;
    RestCard(cardNode);
    StyleCard(cardNode, type);
    FitName(cardNode);
}

void CardViews::FitName(eng::Node& cardNode) {
    eng::Node* name = cardNode.Find("info/name");
    if (auto* label = name ? name->GetComponent<eng::Label>() : nullptr) {
        // Cards on the board are named by their position, so the name "hero" picks out the hero's
        // node, which has room for larger text.
        const NameRoom room = cardNode.Name() == "hero" ? kHeroName : kCardName;
        FitLabel(*label, room.largest, room.smallest, room.height);
    }
}

void CardViews::RestCard(eng::Node& cardNode) {
    // The shaker is not one of the card tweens, so ResetLook does not reach it and it has to be
    // switched off here.
    if (auto* shaker = cardNode.GetComponent<UIShaker>())
        shaker->SetEnabled(false);
    card_node::ResetLook(cardNode);
}

void CardViews::ShowSelectGlow(eng::Node& cardNode, eng::Color color, bool pulse) {
    if (eng::Node* glow = cardNode.Find("info/select")) {
        glow->SetActive(true);
        if (auto* widget = glow->GetComponent<eng::Widget>())
            widget->SetColor(color);
    }
    // The pulse scales "info" rather than the card node, so it does not compete with a flip or a
    // shrink, which scale the node itself. The glow lies under "info" and pulses with it.
    if (eng::Node* info = pulse ? cardNode.Find("info") : nullptr)
        card_node::TweenNodeScale(*info, kSelectPulse, eng::Vec3::One(), kPulseSeconds);
}

void CardViews::StyleCard(eng::Node& cardNode, ECardType type) {
    if (eng::Node* info = cardNode.Find("info"))
        if (auto* frame = info->GetComponent<eng::Sprite>())
            frame->SetSpriteName(battle_access::FrameSprite(type));
    battle_access::ShowKindBadge(cardNode, type);
    // The rules size pictures for a larger card; a card skill's small one is brought up to size.
    if (eng::Node* picture = cardNode.Find("info/Texture")) {
        // Multiplied by the widths from SetPicture, a monster's 205 comes to about 107, a card
        // skill's 106 to about 95 and the 190 of other kinds to about 99.
        const float scale = type == ECard_Skill ? kSkillPictureScale : kPictureScale;
        picture->SetLocalScale({scale, scale, 1});
    }
    // The cure is tested first and gets green; IsHostileCard then gives red to monsters and
    // hazards such as ECard_zhadan, and what is left, such as ECard_goodBox, gets gold.
    const char* badge = type == ECard_cure_addHP ? "ui_button_green"
                        : IsHostileCard(type)    ? "ui_button_red"
                                                 : "ui_button_gold";
    // A node made by BuildCardNode has no badge under its labels, so a missing one is passed over
    // without a word to the finder.
    for (const char* path : {"info/hp/badge", "info/att/badge"})
        if (eng::Node* node = cardNode.Find(path))
            if (auto* sprite = node->GetComponent<eng::Sprite>())
                sprite->SetSpriteName(badge);
}

}  // namespace game
