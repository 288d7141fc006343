#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITexture.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/CardNode.h"
#include "game/battle/CardRules.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/RunResume.h"
#include "game/player/GameData.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

void RepositionGrid(eng::Node* node) {
    if (auto* grid = node ? node->GetComponent<eng::Grid>() : nullptr)
        grid->Reposition();
}

// The grid `name` under root with its hidden template "item", made when missing.
eng::Node* IconGrid(eng::Node* root, const char* name, bool withLabel) {
    if (!root)
        return nullptr;
    eng::Node* grid = card_node::Find(root, name);
    if (!grid)
        grid = root->CreateChild(name);
    if (!card_node::Find(grid, "item")) {
        eng::Node* item = grid->CreateChild("item");
        item->CreateChild("Texture")->AddComponent<eng::UITexture>();
        if (withLabel) {
            item->CreateChild("Label")->AddComponent<eng::Label>();
            item->CreateChild("effect");
        }
        item->SetActive(false);
    }
    return grid;
}

// Removes every icon copied from the grid's template.
void ClearIcons(eng::Node* grid) {
    if (!grid)
        return;
    for (int i = grid->ChildCount() - 1; i >= 0; --i)
        if (eng::Node* child = grid->Child(i); child->Name() != "item")
            eng::Destroy(child);
}

eng::Node* CopyTemplate(eng::Node* grid, int id, eng::Vec3 scale) {
    eng::Node* item = card_node::Find(grid, "item");
    eng::Node* copy = grid->AddChild(item->Clone());
    copy->SetName(std::to_string(id));
    copy->SetLocalPosition({});
    copy->SetLocalScale(scale);
    copy->SetActive(true);
    return copy;
}

bool ParseId(const std::string& name, int& id) {
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    return error == std::errc() && end == name.data() + name.size();
}

}  // namespace

void BattleLogic::ResetSkillNodes() {
    eng::Node* root = transform.Get();
    ClearIcons(IconGrid(root, "skill", true));
    ClearIcons(IconGrid(root, "cardskilllist", false));
}

void BattleLogic::InitSkill() {
    GameData& player = GameData::Instance();
    DataManager& data = DataManager::Instance();
    BattleSkillList.clear();
    heroSkillCDDecNum = 0;
    for (int id : player.SelectSkillList) {
        const HeroConfig* row = data.GetSkillConfig(id);
        if (!row || row->skill_type != EBSkillType_DecSkillCD)
            continue;
        const SkillData* skill = player.GetSkillData(id);
        const int level = skill ? skill->Level : 1;
        heroSkillCDDecNum = level + (row->att_value.empty() ? 0 : row->att_value[0]) - 1;
    }
    std::sort(player.SelectSkillList.begin(), player.SelectSkillList.end());
    eng::Node* grid = IconGrid(transform.Get(), "skill", true);
    if (!grid) {
        for (int id : player.SelectSkillList)
            if (data.GetSkillConfig(id))
                BattleSkillList.push_back(std::make_unique<BattleSkill>(id, nullptr));
        return;
    }
    ClearIcons(grid);
    for (int id : player.SelectSkillList) {
        if (!data.GetSkillConfig(id)) {
            eng::Log::Error("InitSkill: no skill row " + std::to_string(id));
            continue;
        }
        eng::Node* icon = CopyTemplate(grid, id, {1, 1, 1});
        BattleSkillList.push_back(std::make_unique<BattleSkill>(id, icon));
        if (nodeMade)
            nodeMade(*icon, EMadeNode::HeroSkill);
    }
    card_node::Find(grid, "item")->SetActive(false);
    RepositionGrid(grid);
}

void BattleLogic::ChangeBattleSkillCD(int num) {
    for (const auto& skill : BattleSkillList)
        skill->DecCD(num);
}

BattleSkill* BattleLogic::SkillOfIcon(const eng::Node& node) const {
    for (const auto& skill : BattleSkillList)
        if (skill->obj.Get() == &node)
            return skill.get();
    return nullptr;
}

void BattleLogic::SkillClick(eng::Node& node) {
    ++changes_;
    if (BattleSkill* skill = SkillOfIcon(node))
        skill->SKillCilck(&node);
}

void BattleLogic::DecAllMonsterHP(BattleSkill& skill) {
    for (std::size_t i = 0; i < cardList.size(); ++i) {
        CardPtr card = cardList[i];
        if (card->cardType != ECard_monster)
            continue;
        card->Att -= skill.power;
        card->bWeaponAttack = true;
        presenter_->SendEffectToCard(cue::effect::skill_strike, skill.EffectObjBack(), *card, 0.2f);
        After(0.15f, [this, i] {
            if (i < cardList.size())
                presenter_->PlayCardEffect(*cardList[i], cue::effect::skill_strike_hit, 1.0f);
        });
        if (card->Bdie())
            GameData::Instance().AddKillMonster();
    }
}

void BattleLogic::AddGoodItemAtt(int num) {
    for (const auto& card : cardList) {
        if (card->cardType == ECard_cure_addHP) {
            card->Att += num;
        } else if (card->cardType == ECard_weapon) {
            card->Att = std::min(card->Att + num, 2 * (hero ? hero->MaxHp : 0));
        } else {
            continue;
        }
        presenter_->PlayCardEffect(*card, cue::effect::skill_boost, 1.0f);
    }
}

void BattleLogic::baozhao(CardBase* card1, int attack) {
    if (!card1 || card1->Att <= 0)
        return;
    if (!IsHostileCard(card1->cardType))
        return;
    card1->Att -= attack;
    presenter_->PlayCardAnim(*card1, ECardAnim::HitFlash, 0);
    card1->RefreshInfo();
    presenter_->PlayCardEffect(*card1, cue::effect::potion_hit, 1.0f);
}

BattleSkill* BattleLogic::ArmedPotionBlast() const {
    for (const auto& skill : BattleSkillList)
        if (skill->SkillType == EBSkillType_yaoshuiBaozhao && skill->CD == 0)
            return skill.get();
    return nullptr;
}

void BattleLogic::PotionBlast(CardBase& potion, BattleSkill& skill) {
    skill.ClearEffect();
    skill.Reinit();
    const int value = potion.Att;
    potion.Att = 0;
    potion.RefreshInfo();
    presenter_->PlayCardEffect(potion, cue::effect::potion_blast, 2.0f);
    const int p = potion.Pos;
    std::vector<int> targets;
    if (p == 5 || p == 10) {
        targets.push_back(p - 1);
    } else {
        targets.push_back(p + 1);
        if (p != 1 && p != 6)
            targets.push_back(p - 1);
    }
    targets.push_back(p <= 5 ? p + 5 : p - 5);
    for (int pos : targets)
        baozhao(GetCardBase(pos), value);
    ChangeState(EBattle_choice_effect);
}

void BattleLogic::LangPressAt(int pos) {
    ++changes_;
    CardPtr card = GetCardPtr(pos);
    if (!card)
        return;
    const bool potion = card->cardType == ECard_cure_addHP || card->cardType == ECard_poison_decHP;
    if (BattleSkill* skill = potion ? ArmedPotionBlast() : nullptr) {
        RunResume::Input(*this, RunInput::Kind::Blast, card->Pos);
        PotionBlast(*card, *skill);
        return;
    }
    presenter_->OpenCardInfo(*card);
}

void BattleLogic::AddCardSkill(int id, CardBase* skillcard) {
    if (CardSkillList.size() >= 3)
        return;
    CardSkillList.push_back(id);
    eng::Node* grid = IconGrid(transform.Get(), "cardskilllist", false);
    if (!grid)
        return;
    eng::Node* icon = CopyTemplate(grid, id, {0, 0, 0});
    RepositionGrid(grid);
    if (nodeMade)
        nodeMade(*icon, EMadeNode::CardSkill);
    if (const HeroConfig* row = DataManager::Instance().GetSkillConfig(id))
        presenter_->SetPicture(card_node::Find(icon, "Texture"), row->icon);
    presenter_->PulseNode(icon);
    if (skillcard)
        presenter_->FlySkillIconFrom(*skillcard, grid->LocalPosition());
}

void BattleLogic::PlayCardSkill(eng::Node& node) {
    int id = 0;
    if (!ParseId(node.Name(), id)) {
        ++changes_;
        eng::Log::Warning("PlayCardSkill: icon name is not a skill id: \"" + node.Name() + "\"");
        return;
    }
    PlayHeldCardSkill(id, &node);
}

bool BattleLogic::PlayCardSkillId(int id) {
    if (std::find(CardSkillList.begin(), CardSkillList.end(), id) == CardSkillList.end())
        return false;
    eng::Node* root = transform.Get();
    PlayHeldCardSkill(id, root ? root->Find("cardskilllist/" + std::to_string(id)) : nullptr);
    return true;
}

void BattleLogic::PlayHeldCardSkill(int id, eng::Node* icon) {
    ++changes_;
    if (battleState != EBattle_choice)
        return;
    const auto held = std::find(CardSkillList.begin(), CardSkillList.end(), id);
    // An icon whose skill is no longer held plays nothing.
    if (held == CardSkillList.end())
        return;
    RunResume::Input(*this, RunInput::Kind::CardSkill, id);
    CardSkillList.erase(held);
    if (icon) {
        eng::Node* grid = icon->Parent();
        eng::Destroy(icon);
        RepositionGrid(grid);
    }
    GameData::Instance().AddChengjiuCardSkill();
    PlayCardSkillEffect(id);
}

void BattleLogic::SetEffectPhase(float seconds) {
    effectTime = seconds;
    battleState = EBattle_choice_effect;
}

void BattleLogic::PlayCardSkillEffect(int id) {
    switch (id) {
        case 516: {
            CardPtr target;
            for (const auto& card : cardList)
                if (card->cardType == ECard_monster && card->Att > 0 &&
                    (!target || card->Att > target->Att))
                    target = card;
            if (!target)
                return;
            ReplaceBySkill(target, cue::effect::polymorph, ECard_monster);
            presenter_->PlaySound(cue::sound::polymorph);
            SetEffectPhase(0.5f);
            return;
        }
        case 517:
            for (const auto& card : std::vector<CardPtr>(cardList)) {
                if (card->cardType != ECard_monster || card->Att <= 0)
                    continue;
                if (card->Att > 1)
                    static_cast<Monster&>(*card).ChangeZhongdu();
                presenter_->PlayEffectAtCard(*card, cue::effect::poison_hit, 1.0f);
            }
            SetEffectPhase(0.3f);
            return;
        case 518:
            if (hero)
                AddHeroHp(hero->MaxHp);
            presenter_->PlayHeroEffect(cue::effect::heal, hero ? hero->Node() : nullptr, 1.0f);
            presenter_->PlaySound(cue::sound::potion);
            SetEffectPhase(0.25f);
            return;
        case 519: {
            std::vector<CardPtr> candidates;
            for (const auto& card : cardList)
                if (card->cardType == ECard_monster && card->Att > 0)
                    candidates.push_back(card);
            for (int strike = 0; strike < 2 && !candidates.empty(); ++strike) {
                const int pick =
                    BattleFuncion::GetRandom(0, static_cast<int>(candidates.size()) - 1);
                CardPtr card = candidates[static_cast<std::size_t>(pick)];
                card->Att -= card->Att <= 5 ? 5 : BattleFuncion::GetRandom(5, card->Att);
                card->bWeaponAttack = true;
                presenter_->PlayCardAnim(*card, ECardAnim::AttPulse, 0);
                presenter_->PlayCardAnim(*card, ECardAnim::HitFlash, 0);
                ShakeEffect(*card, 0.25f);
                presenter_->PlayEffectAtCard(*card, cue::effect::meteor, 1.0f);
                candidates.erase(candidates.begin() + pick);
            }
            presenter_->PlaySound(cue::sound::fireball);
            SetEffectPhase(0.6f);
            return;
        }
        case 520: {
            std::vector<CardPtr> candidates;
            for (const auto& card : cardList)
                if (card->Att > 0 && card->cardType != ECard_goodBox &&
                    card->cardType != ECard_gold && card->cardType != ECard_hongbaoshi)
                    candidates.push_back(card);
            for (int strike = 0; strike < 2 && !candidates.empty(); ++strike) {
                const int pick =
                    BattleFuncion::GetRandom(0, static_cast<int>(candidates.size()) - 1);
                CardPtr card = candidates[static_cast<std::size_t>(pick)];
                ShakeEffect(*card, 0.25f);
                ReplaceBySkill(card, cue::effect::gold_touch, ECard_gold);
                candidates.erase(candidates.begin() + pick);
            }
            presenter_->PlaySound(cue::sound::gem);
            SetEffectPhase(0.5f);
            return;
        }
        default:
            eng::Log::Warning("PlayCardSkill: no card skill " + std::to_string(id));
            return;
    }
}

void BattleLogic::ReplaceBySkill(const CardPtr& card, const char* effect, ECardType into) {
    card->Att = 0;
    presenter_->PlayCardAnim(*card, ECardAnim::DieChange, 0);
    std::erase(cardList, card);
    presenter_->PlayEffectAtCard(*card, effect, 1.0f);
    const int pos = card->Pos;
    After(0.25f, [this, card, pos, into] {
        card->finish();
        CardPtr made;
        try {
            if (into == ECard_monster)
                made = std::make_shared<Monster>(*this, 623, pos);
            else
                made = std::make_shared<Gold>(*this, pos);
        } catch (const std::invalid_argument&) {
            // A missing sheep row: an empty card keeps the board whole.
            made = std::make_shared<NullCald>(*this, pos);
        }
        made->RefreshInfo();
        made->BoxOpenEffect();
        cardList.push_back(std::move(made));
    });
}

}  // namespace game
