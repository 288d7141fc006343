/*
 * Turns the accessibility settings into choices for the battle: which frame and badge to draw,
 * whether things move, and whether to run another step in the same frame. The settings are read on
 * each call and not cached here, so a change counts from the next call on. The badge node stays on
 * its card and is reused.
 */
#include "game/battle/BattleAccess.h"

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleUI.h"
#include "game/battle/CardRules.h"
#include "game/ui/AccessSettings.h"

namespace game::battle_access {
namespace {

constexpr const char* kBadgeNode = "kind";
// Between the countdown and the value badge, under the picture.
constexpr eng::Vec3 kBadgePosition{0, -72, 0};
constexpr float kBadgeSize = 32;

}  // namespace

const char* FrameSprite(ECardType type) {
    const bool shaped = AccessSettings::ColourBlind();
    if (type == ECard_monster)
        return shaped ? "ui_card_monster_shaped" : "ui_card_monster";
    return shaped ? "ui_card_item_shaped" : "ui_card_item";
}

const char* KindSprite(ECardType type) {
    // Tested before IsHostileCard, so a monster keeps its own badge whatever that function says of
    // it.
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
        // Hidden rather than destroyed, so switching the setting back on finds the same node.
        if (badge)
            badge->SetActive(false);
        return;
    }
    // Position, size and depth are set once at creation, while the sprite name is set on each call
    // because the type may differ.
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

bool StepAgain(int stepsThisFrame) {
    // HasInstance is asked first because Instance would create the missing object.
    if (!BattleUI::HasInstance() || !BattleUI::Instance().IsBound() || !BattleLogic::HasInstance())
        return false;
    switch (AccessSettings::Speed()) {
        case EGameSpeed::Normal:
            return false;
        case EGameSpeed::Fast:
            // Counts of 0 and 1 allow another step and 2 does not, so a caller that counts each
            // finished step gets two per frame.
            return stepsThisFrame < 2;
        case EGameSpeed::Instant:
            break;
    }
    const EBattleState state = BattleLogic::Instance().battleState;
    // Instant speed has no step limit: it goes on until the battle reaches the choice or null
    // state, so a caller's loop relies on the battle getting there.
    return state != EBattle_choice && state != EBattle_null;
}

}  // namespace game::battle_access
