#include "game/battle/BattleAccess.h"

#include <optional>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Sprite.h"
#include "game/battle/CardRules.h"
#include "game/ui/AccessSettings.h"

namespace game::battle_access {
namespace {

constexpr const char* kBadgeNode = "kind";
// Between the countdown and the value badge, under the picture.
constexpr eng::Vec3 kBadgePosition{0, -72, 0};
constexpr float kBadgeSize = 32;

// The time scale outside the battle while the battle runs at its own speed.
std::optional<float> g_outsideScale;

}  // namespace

const char* FrameSprite(ECardType type) {
    const bool shaped = AccessSettings::ColourBlind();
    if (type == ECard_monster)
        return shaped ? "ui_card_monster_shaped" : "ui_card_monster";
    return shaped ? "ui_card_item_shaped" : "ui_card_item";
}

const char* KindSprite(ECardType type) {
    if (type == ECard_monster)
        return "ui_kind_monster";
    if (IsHostileCard(type))
        return "ui_kind_hazard";
    if (type == ECard_cure_addHP)
        return "ui_kind_heal";
    return "ui_kind_other";
}

void ShowKindBadge(eng::Node& cardNode, ECardType type) {
    eng::Node* info = cardNode.Find("info");
    if (!info)
        return;
    eng::Node* badge = info->Find(kBadgeNode);
    if (!AccessSettings::ColourBlind()) {
        if (badge)
            badge->SetActive(false);
        return;
    }
    if (!badge) {
        badge = info->CreateChild(kBadgeNode);
        badge->SetLocalPosition(kBadgePosition);
        auto* sprite = badge->AddComponent<eng::Sprite>();
        sprite->SetWidth(kBadgeSize);
        sprite->SetHeight(kBadgeSize);
        sprite->SetDepth(3);
    }
    badge->SetActive(true);
    if (auto* sprite = badge->GetComponent<eng::Sprite>())
        sprite->SetSpriteName(KindSprite(type));
}

bool Shakes() {
    return !AccessSettings::ReducedMotion();
}

bool CoinsFly() {
    return !AccessSettings::ReducedMotion();
}

void EnterSpeed() {
    const float factor = AccessSettings::SpeedScale(AccessSettings::Speed());
    if (g_outsideScale || factor == 1.0f)
        return;
    g_outsideScale = eng::Time::TimeScale();
    eng::Time::SetTimeScale(*g_outsideScale * factor);
}

void LeaveSpeed() {
    if (!g_outsideScale)
        return;
    eng::Time::SetTimeScale(*g_outsideScale);
    g_outsideScale.reset();
}

}  // namespace game::battle_access
