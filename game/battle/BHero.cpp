#include "game/battle/BHero.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardNode.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

BattleLogic& Logic() {
    return BattleLogic::Instance();
}

}  // namespace

BHero::BHero(eng::Node* obj) : heroobj(obj) {
    GameData& player = GameData::Instance();
    hconfig = DataManager::Instance().GetHeroConfig(player.BattleHeroID);
    heroID = player.BattleHeroID;
    const HeroData* owned = player.GetHeroData(heroID);
    if (!owned)
        eng::Log::Warning("BHero: the player does not own hero " + std::to_string(heroID));
    const HeroData record = owned ? *owned : HeroData::Make(heroID, 1, 0);
    SkillType = record.SkillType;
    if (hconfig)
        card_node::SetLabel(obj, "info/name", hconfig->name);
    MaxHp = record.GetMaxHp() + (Logic().CurrentStage == 307 ? 5 : 0);
    HP = MaxHp;
    if (hconfig && hconfig->start_weapon > 0) {
        auto start = std::make_shared<Weapon>(Logic(), hconfig->start_weapon);
        start->ReSetAtt(HP);
        ShowWeapon(start);
    } else {
        ShowWeapon(nullptr);
    }
    if (obj) {
        if (hconfig)
            Logic().Presenter().SetPicture(card_node::Find(obj, "info/Texture"), hconfig->icon);
        obj->SetLocalPosition({0, heroY, 0});
    }
    AiState = AState_noraml;
}

void BHero::ChangeHp(int num) {
    HP = std::min(MaxHp, HP + num);
    if (num > 0) {
        AiState = AState_noraml;
        ClearEffect();
    }
    HP = std::max(HP, 0);
    RefreshInfo();
    Logic().Presenter().PlayHeroAnim(ECardAnim::HpPulse);
    if (num < 0)
        Logic().Presenter().PlayHeroAnim(ECardAnim::HitFlash);
}

void BHero::RefreshInfo() {
    const bool armed = weapon && Att >= 1;
    if (!weapon)
        Att = 0;
    Logic().Presenter().ShowHeroValues(HP, MaxHp, armed ? Att : 0);
    eng::Node* node = Node();
    if (!node)
        return;
    card_node::SetLabel(node, "info/hp", std::to_string(HP) + "/" + std::to_string(MaxHp));
    if (armed) {
        card_node::SetLabel(node, "info/att", std::to_string(Att));
        return;
    }
    card_node::SetLabel(node, "info/att", "");
    card_node::SetShown(node, "info/weapon", false);
}

void BHero::ShowWeapon(std::shared_ptr<Weapon> w) {
    weapon = std::move(w);
    if (weapon) {
        weaponmodel = weapon->modelTexture;
        const bool doubled =
            SkillType == EHSkill_lieren && weapon->WeaponType == EWeaponType_gongjian;
        Att = doubled ? 2 * weapon->Att : weapon->Att;
        card_node::SetShown(Node(), "info/weapon", true);
        Logic().Presenter().SetPicture(card_node::Find(Node(), "info/weapon"), weaponmodel);
        RefreshInfo();
        ShowAttEffect();
        return;
    }
    Att = 0;
    weaponmodel.clear();
    RefreshInfo();
}

void BHero::ShowAttEffect() {
    Logic().Presenter().PlayHeroAnim(ECardAnim::AttPulse);
}

void BHero::DecWeaponAtt(int num) {
    Att = std::max(0, Att - num);
    ShowAttEffect();
}

float BHero::OnScreenX(const eng::Node& hero, float x) {
    const eng::Node* card = hero.Find("info");
    const auto* widget = card ? card->GetComponent<eng::Widget>() : nullptr;
    if (!widget)
        return x;
    const float limit = eng::UIRoot::kDesignWidth * 0.5f - widget->Width() * 0.5f - kEdgeMargin;
    return std::clamp(x, -limit, limit);
}

void BHero::MoveTo(int pos) {
    Logic().Presenter().MoveHero(pos);
    eng::Node* node = Node();
    if (!node)
        return;
    const eng::Vec3 from = node->LocalPosition();
    node->SetLocalPosition({OnScreenX(*node, GetCardPosition(pos).x), heroY, 0});
    Logic().Presenter().SlideHero(from);
}

void BHero::ClearEffect() {
    card_node::ClearEffect(Node());
}

void BHero::ChangeZhongdu() {
    if (HP <= 1)
        return;
    AiState = AState_poison;
    ClearEffect();
    bfirstPoison = true;
    Logic().Presenter().PlayHeroEffect(cue::effect::poisoned, card_node::Find(Node(), "effect"), 0);
}

bool BHero::RoundEffect() {
    if (HP <= 0)
        return false;
    bool result = false;
    if (AiState == AState_poison) {
        if (bfirstPoison) {
            bfirstPoison = false;
        } else if (HP < 2) {
            AiState = AState_noraml;
            ClearEffect();
        } else {
            ChangeHp(-1);
            if (HP <= 1) {
                AiState = AState_noraml;
                ClearEffect();
            }
            Logic().Presenter().PlayHeroEffect(cue::effect::poison_hit,
                                               card_node::Find(Node(), "effect"), 1.0f);
            result = true;
        }
    }
    if (SkillType != EHSkill_jianci)
        return result;
    const std::string icon = hconfig ? hconfig->icon : std::string();
    if (HP <= (MaxHp + 1) / 2) {
        if (!BBianshen) {
            BBianshen = true;
            std::string frenzy = icon;
            if (const auto at = frenzy.rfind("_iconpkg"); at != std::string::npos)
                frenzy.replace(at, 8, "a_iconpkg");
            Logic().Presenter().SetPicture(card_node::Find(Node(), "info/Texture"), frenzy);
            Logic().Presenter().PlayHeroEffect(cue::effect::frenzy, Node(), 1.0f);
        }
        Logic().JingjiKuangbao();
        return true;
    }
    if (BBianshen) {
        BBianshen = false;
        Logic().Presenter().SetPicture(card_node::Find(Node(), "info/Texture"), icon);
    }
    return result;
}

void BHero::LangPress(eng::Node*) {
    if (weapon && Att > 0)
        Logic().Presenter().OpenCardInfo(*weapon);
}

}  // namespace game
