/*
 * Holds the skill side of BattleLogic: the hero's charged skills, and the card skills collected
 * during a run and spent by the player. InitSkill builds BattleSkillList, ChangeBattleSkillCD
 * charges it, and fired skills call back here to change cardList. Card skills pass from
 * AddCardSkill through PlayCardSkill to PlayCardSkillEffect, which changes cards or the hero and
 * sets an effect phase. Parts of an effect run later through After, so cardList may have changed
 * between a step and its delayed end.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/CardRules.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/RunResume.h"
#include "game/player/GameData.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"

namespace game {

// Works in two passes, because the BattleSkill constructor reads heroSkillCDDecNum: the cut must
// be known before the first skill is built, wherever the cutting skill stands in the list.
void BattleLogic::InitSkill() {
    GameData& player = Player();
    const DataManager& data = Tables();
    BattleSkillList.clear();
    heroSkillCDDecNum = 0;
    for (int id : player.SelectSkillList) {
        const HeroConfig* row = data.GetSkillConfig(id);
        if (!row || row->skill_type != EBSkillType_DecSkillCD)
            continue;
        const SkillData* skill = player.GetSkillData(id);
        const int level = skill ? skill->Level : 1;
        // A level of 2 with a row value of 1 gives a cut of 2 + 1 - 1 = 2.
        heroSkillCDDecNum = level + (row->att_value.empty() ? 0 : row->att_value[0]) - 1;
    }
    // Sorts the player's own list, not a copy, so the new order stays in the player data.
    std::sort(player.SelectSkillList.begin(), player.SelectSkillList.end());
    for (int id : player.SelectSkillList) {
        if (!data.GetSkillConfig(id)) {
            eng::Log::Error("InitSkill: no skill row " + std::to_string(id));
            continue;
        }
        // Counts the skills built so far, so a skipped row leaves no gap and the index always
        // matches the place in BattleSkillList that SkillClick looks up.
        const int index = static_cast<int>(BattleSkillList.size());
        BattleSkillList.push_back(std::make_unique<BattleSkill>(*this, index, id));
    }
    presenter_->ArrangeSkillIcons();
}

void BattleLogic::ChangeBattleSkillCD(int num) {
    for (const auto& skill : BattleSkillList)
        skill->DecCD(num);
}

void BattleLogic::SkillClick(int index) {
    ++changes_;
    if (index >= 0 && static_cast<std::size_t>(index) < BattleSkillList.size())
        BattleSkillList[static_cast<std::size_t>(index)]->SKillCilck();
}

void BattleLogic::DecAllMonsterHP(BattleSkill& skill) {
    for (std::size_t i = 0; i < cardList.size(); ++i) {
        // Holds its own pointer, so the card stays alive through Bdie even if that takes it off
        // the board.
        CardPtr card = cardList[i];
        if (card->cardType != ECard_monster)
            continue;
        card->Att -= skill.power;
        card->bWeaponAttack = true;
        presenter_->SendEffect(cue::effect::skill_strike, skill.index, card.get(), 0.2f);
        After(0.15f, [this, i] {
            // The list may have become shorter during the delay, so the index is checked again.
            if (i < cardList.size())
                presenter_->PlayCardEffect(*cardList[i], cue::effect::skill_strike_hit, 1.0f);
        });
        if (card->Bdie())
            Player().AddKillMonster();
    }
}

// Raises healing potions without a limit but weapons only to twice the hero's MaxHp: with MaxHp 10
// and a gain of 5, a potion of 18 becomes 23 and a weapon of 18 becomes 20.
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

// Accepts null, so PotionBlast can pass whatever it finds at a position. Cards already at 0 or
// below and cards that are not hostile are left alone. Att may drop below 0: 3 less 8 leaves -5.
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

// A CD of 0 lasts only for this skill type, since DecCD books no refill for it, and MAXCD is at
// least 1, so a freshly built skill is not armed.
BattleSkill* BattleLogic::ArmedPotionBlast() const {
    for (const auto& skill : BattleSkillList)
        if (skill->SkillType == EBSkillType_yaoshuiBaozhao && skill->CD == 0)
            return skill.get();
    return nullptr;
}

void BattleLogic::PotionBlast(CardBase& potion, BattleSkill& skill) {
    skill.ClearEffect();
    skill.Reinit();
    // The potion's value is read before it is emptied, since that value is the damage each target
    // takes.
    const int value = potion.Att;
    potion.Att = 0;
    potion.RefreshInfo();
    presenter_->PlayCardEffect(potion, cue::effect::potion_blast, 2.0f);
    const int p = potion.Pos;
    std::vector<int> targets;
    // The board is two rows of five, 1 to 5 over 6 to 10. Neighbours in the same row and the card
    // in the other row are hit, without wrapping round an edge: 7 hits 8, 6 and 2, while 5 hits 4
    // and 10, and 1 hits 2 and 6.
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

// A long press on a healing or poison potion sets off the blast when a skill is armed; in every
// other case it opens the card's info.
void BattleLogic::LangPressAt(int pos) {
    ++changes_;
    CardPtr card = GetCardPtr(pos);
    if (!card)
        return;
    const bool potion = card->cardType == ECard_cure_addHP || card->cardType == ECard_poison_decHP;
    if (BattleSkill* skill = potion ? ArmedPotionBlast() : nullptr) {
        // Handed over before the blast changes the run; the same order is kept in PlayCardSkill.
        RunResume::Input(*this, RunInput::Kind::Blast, card->Pos);
        PotionBlast(*card, *skill);
        return;
    }
    presenter_->OpenCardInfo(*card);
}

void BattleLogic::AddCardSkill(int id, CardBase* skillcard) {
    // At most three card skills are held; a further one is dropped without a message.
    if (CardSkillList.size() >= 3)
        return;
    CardSkillList.push_back(id);
    const HeroConfig* row = Tables().GetSkillConfig(id);
    presenter_->AddCardSkillIcon(id, row ? row->icon : std::string());
    if (skillcard)
        presenter_->FlySkillIcon(*skillcard);
}

// True means only that the skill was held: outside the choice phase PlayCardSkill still returns
// without spending it.
bool BattleLogic::PlayCardSkillId(int id) {
    if (std::find(CardSkillList.begin(), CardSkillList.end(), id) == CardSkillList.end())
        return false;
    PlayCardSkill(id);
    return true;
}

void BattleLogic::PlayCardSkill(int id) {
    ++changes_;
    if (battleState != EBattle_choice)
        return;
    const auto held = std::find(CardSkillList.begin(), CardSkillList.end(), id);
    // An icon whose skill is no longer held plays nothing.
    if (held == CardSkillList.end())
        return;
    RunResume::Input(*this, RunInput::Kind::CardSkill, id);
    // `held` was found before the input was handed on, so nothing in between may change
    // CardSkillList. One copy goes if the same id is held twice.
    CardSkillList.erase(held);
    presenter_->RemoveCardSkillIcon(id);
    Player().AddChengjiuCardSkill();
    PlayCardSkillEffect(id);
}

// Leaving EBattle_choice is what makes PlayCardSkill refuse another skill while this effect runs.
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
            // Walks a copy, so a change to cardList during the loop cannot invalidate it.
            for (const auto& card : std::vector<CardPtr>(cardList)) {
                if (card->cardType != ECard_monster || card->Att <= 0)
                    continue;
                // A monster with 1 left is not poisoned and only shows the hit.
                if (card->Att > 1)
                    static_cast<Monster&>(*card).ChangeZhongdu();
                presenter_->PlayEffectAtCard(*card, cue::effect::poison_hit, 1.0f);
            }
            SetEffectPhase(0.3f);
            return;
        case 518:
            if (hero)
                AddHeroHp(hero->MaxHp);
            presenter_->PlayHeroEffect(cue::effect::heal, 1.0f);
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
                // At 5 or less the strike takes a flat 5, so 3 becomes -2. Above that the roll
                // runs from 5 up to the monster's own Att, so 12 is left with 7 or less.
                card->Att -= card->Att <= 5 ? 5 : BattleFuncion::GetRandom(5, card->Att);
                card->bWeaponAttack = true;
                presenter_->PlayCardAnim(*card, ECardAnim::AttPulse, 0);
                presenter_->PlayCardAnim(*card, ECardAnim::HitFlash, 0);
                ShakeEffect(*card, 0.25f);
                presenter_->PlayEffectAtCard(*card, cue::effect::meteor, 1.0f);
                // A struck card leaves the candidates, so two strikes never hit the same one.
                candidates.erase(candidates.begin() + pick);
            }
            presenter_->PlaySound(cue::sound::fireball);
            SetEffectPhase(0.6f);
            return;
        }
        case 520: {
            std::vector<CardPtr> candidates;
            // Boxes, gold and hongbaoshi cards are passed over; anything else with a value left
            // can turn into gold, weapons and potions included.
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
    // The card leaves the board at once and its position stays empty for 0.25 seconds. `card` must
    // be the caller's own pointer, not a reference into cardList, because erasing shifts the
    // elements it is compared with.
    std::erase(cardList, card);
    presenter_->PlayEffectAtCard(*card, effect, 1.0f);
    const int pos = card->Pos;
    // The captured pointer keeps the removed card alive until finish() has run. Both callers set a
    // phase of 0.5 seconds, longer than this delay.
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
