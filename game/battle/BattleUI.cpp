#include "game/battle/BattleUI.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/Widget.h"
#include "game/app/AppHooks.h"
#include "game/battle/BattleAccess.h"
#include "game/battle/BattleConfig.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardBase.h"
#include "game/battle/CardInfoUI.h"
#include "game/battle/CardNode.h"
#include "game/battle/CardNodeMark.h"
#include "game/battle/CardRules.h"
#include "game/battle/LabelFit.h"
#include "game/battle/LangPressWatcher.h"
#include "game/battle/MoveToTarget.h"
#include "game/battle/RunResume.h"
#include "game/resources/AudioTools.h"
#include "game/resources/CueList.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {
namespace {

using NodeHandler = eng::UIEventListener::NodeHandler;
using StateHandler = eng::UIEventListener::StateHandler;

BattleLogic& Logic() {
    return BattleLogic::Instance();
}

// What a node the screen wires up stands for.
enum class EWired { Card, HeroSkill, CardSkill, SpareWeapon };

// Lengths of the card animations, in seconds of game time.
constexpr float kTurnSeconds = 0.3f;
constexpr float kShuffleSeconds = 0.25f;
// Within the card check's quarter second, so the next check sees the card in place.
constexpr float kCardSlideSeconds = 0.2f;
constexpr float kHeroMoveSeconds = 0.3f;
constexpr float kHeroShakeSeconds = 0.25f;
constexpr float kFlashSeconds = 0.3f;
constexpr float kPulseSeconds = 0.3f;

// The card pictures at the frame's inner width.
constexpr float kPictureScale = 0.52f;
constexpr float kSkillPictureScale = 0.9f;

// Names take up to two lines between the frame's top and the picture's top edge.
struct NameRoom {
    float largest, smallest, height;
};
constexpr NameRoom kCardName{17, 12, 50};
constexpr NameRoom kHeroName{22, 15, 52};

constexpr eng::Vec3 kValuePulse{1.3f, 1.4f, 1.3f};
constexpr eng::Vec3 kSelectPulse{1.08f, 1.08f, 1.0f};
constexpr eng::Color kHitColor{1.0f, 0.25f, 0.25f, 1.0f};
// The glow of a card tapped during an animation, waiting for its turn.
constexpr eng::Color kWaitingGlow{0.45f, 0.8f, 1.0f, 1.0f};

MoveToTarget& MoveOf(eng::Node& node) {
    auto* move = node.GetComponent<MoveToTarget>();
    return move ? *move : *node.AddComponent<MoveToTarget>();
}

UIShaker& ShakerOf(eng::Node& node) {
    auto* shaker = node.GetComponent<UIShaker>();
    return shaker ? *shaker : *node.AddComponent<UIShaker>();
}

void Tap(UIBehaviourBase* uibase, eng::Node* node, void (*action)(eng::Node&)) {
    if (!uibase || !node)
        return;
    if (!node->GetComponent<eng::Collider>())
        node->AddComponent<eng::Collider>();
    uibase->AddClick(node, NodeHandler::Closure([action](eng::Node* n) {
                         if (n)
                             action(*n);
                     }));
}

void WatchPress(UIBehaviourBase* uibase, eng::Node* node, std::function<void(eng::Node*)> action) {
    auto* watcher = node->GetComponent<LangPressWatcher>();
    if (!watcher)
        watcher = node->AddComponent<LangPressWatcher>();
    watcher->action = std::move(action);
    eng::ComponentRef<LangPressWatcher> ref(watcher);
    uibase->AddPress(node, StateHandler::Closure([ref](eng::Node* n, bool pressed) {
                         if (LangPressWatcher* w = ref.Get())
                             w->OnPress(n, pressed);
                     }));
}

// A card-skill icon is named by its skill's id.
void PlayCardSkillOfIcon(const eng::Node& icon) {
    int id = 0;
    const std::string& name = icon.Name();
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc() || end != name.data() + name.size()) {
        eng::Log::Warning("PlayCardSkill: icon name is not a skill id: \"" + name + "\"");
        return;
    }
    Logic().PlayCardSkill(id);
}

}  // namespace

void BattleUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::BattleUI);
}

void BattleUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    BattleLogic& logic = Logic();
    logic.SetPresenter(this);
    // The rules' lookups on the board tell of a node the layout lacks.
    card_node::SetFinder(
        [this](eng::Node* under, std::string_view path) { return FindWidgetIn(under, path); });
    logic.nodeMade = [this](eng::Node& made, BattleLogic::EMadeNode kind) {
        WireNode(made, static_cast<int>(kind));
    };
    Tap(uibase, FindWidget("bottom/sell"), [](eng::Node&) { Logic().SellWeaponClick(); });
    Tap(uibase, FindWidget("bottom/back"), [](eng::Node&) { Logic().BackClick(); });
    if (eng::Node* root = transform.Get()) {
        views_.Build(*root);
        logic.UseCardNodes(root);
        logic.InitNewBattle(BattleLogic::ERunClock::Timers);
        if (eng::Node* heroNode = views_.Hero()) {
            if (!heroNode->GetComponent<eng::Collider>())
                heroNode->AddComponent<eng::Collider>();
            WatchPress(uibase, heroNode, [](eng::Node*) {
                if (BHero* hero = Logic().hero.get())
                    hero->LangPress();
            });
        }
    }
    uibase->TickAction = [] { Logic().Tick(); };
}

void BattleUI::WireNode(eng::Node& made, int kind) {
    UIBehaviourBase* uibase = behaviour.Get();
    if (!uibase)
        return;
    switch (static_cast<EWired>(kind)) {
        case EWired::Card:
            Tap(uibase, &made, [](eng::Node& n) {
                if (const int pos = PositionOfCardNode(n))
                    Logic().CardClickAt(pos);
            });
            WatchPress(uibase, &made, [](eng::Node* n) {
                if (const int pos = n ? PositionOfPressedCard(Logic(), *n) : 0)
                    Logic().LangPress(pos);
            });
            break;
        case EWired::HeroSkill:
            Tap(uibase, &made, [](eng::Node& n) {
                const int index = BattleUI::Instance().views_.SkillOfIcon(n);
                if (index >= 0)
                    Logic().SkillClick(index);
            });
            break;
        case EWired::CardSkill:
            Tap(uibase, &made, [](eng::Node& n) { PlayCardSkillOfIcon(n); });
            break;
        case EWired::SpareWeapon:
            Tap(uibase, &made, [](eng::Node& n) {
                BattleLogic& logic = Logic();
                const int index = BattleUI::Instance().views_.SpareOfButton(n);
                if (index < 0 || static_cast<std::size_t>(index) >= logic.weaponitemList.size())
                    return;
                RunResume::Input(logic, RunInput::Kind::Spare, index);
                logic.ChangeWeapon(static_cast<std::size_t>(index));
            });
            break;
    }
}

void BattleUI::Destroy() {
    if (BattleLogic::HasInstance()) {
        BattleLogic& logic = Logic();
        logic.End();
        logic.nodeMade = nullptr;
        logic.SetPresenter(nullptr);
        logic.UseCardNodes(nullptr);
    }
    views_.Drop();
    card_node::SetFinder(nullptr);
    UILogicBase::Destroy();
}

void BattleUI::Close() {
    Logic().End();
    PanelManager::Instance().ClosePanel(EUILogicType::BattleUI);
}

void BattleUI::CheckSave() {
    if (IsBound())
        Logic().CheckSave();
}

eng::Node* BattleUI::EffectPatent() const {
    eng::Node* root = transform.Get();
    if (!root)
        return nullptr;
    // The screen's own layer keeps board effects above the cards and under the other screens.
    if (eng::Node* layer = root->Find("effects"))
        return layer;
    return root->Root()->Find("Camera/EffectObject");
}

eng::Vec3 BattleUI::GoldCounterTarget() const {
    const eng::Node* parent = EffectPatent();
    const eng::Node* coin = FindWidget("AT/icon");
    if (!parent || !coin)
        return {};
    return parent->WorldToLocalMatrix().TransformPoint(coin->WorldPosition());
}

void BattleUI::PlayEffect(std::string_view name, eng::Node* target, float seconds) {
    if (!target)
        return;
    eng::Node* effects = target->Find("effect");
    BattleEffects::ShowEffect(std::string(name), effects ? effects : target, {}, {}, false,
                              seconds);
}

void BattleUI::PlayEffectAt(std::string_view name, eng::Vec3 local, float seconds, float angleZ) {
    BattleEffects::ShowEffect(std::string(name), EffectPatent(), local, {0, 0, angleZ}, false,
                              seconds);
}

void BattleUI::SendEffect(std::string_view name, int skill, const CardBase* target,
                          float moveSeconds) {
    eng::NodeRef onto(target ? NodeOfCard(*target) : views_.Hero());
    BattleEffects::ShowEffect(std::string(name), EffectPatent(), views_.SkillEffectFrom(skill), {},
                              false, 2.0f, [onto, moveSeconds](eng::Node* effect) {
                                  MoveOf(*effect).StartMove(onto.Get(), moveSeconds);
                              });
}

void BattleUI::FlyCoin(bool gem, eng::Vec3 from, float seconds) {
    if (!battle_access::CoinsFly())
        return;
    const char* name = gem ? cue::effect::gem_flight : cue::effect::coin_flight;
    BattleEffects::ShowEffect(name, EffectPatent(), from, {}, false, seconds,
                              [seconds, to = GoldCounterTarget()](eng::Node* effect) {
                                  MoveOf(*effect).StartMoveTo(to, seconds);
                              });
}

void BattleUI::FlySkillIcon(const CardBase& card) {
    const eng::Node* cardNode = NodeOfCard(card);
    const eng::Vec3 from = cardNode ? cardNode->LocalPosition() : GetCardPosition(card.Pos);
    const eng::Vec3 to = views_.CardSkillGridPosition();
    eng::Node* flying = FindWidget("skilleffect");
    UIBehaviourBase* uibase = behaviour.Get();
    if (!flying || !uibase)
        return;
    flying->SetActive(true);
    flying->SetLocalPosition(from);
    MoveOf(*flying).StartMoveTo(to, 0.3f);
    eng::NodeRef ref(flying);
    uibase->BehaviourInvoke(
        [ref] {
            if (eng::Node* shown = ref.Get())
                shown->SetActive(false);
        },
        0.3f);
}

void BattleUI::PlayCardAnim(const CardBase& card, ECardAnim anim, float delay) {
    eng::Node* cardNode = card.Node();
    if (!cardNode)
        return;
    TakeOver(*cardNode, card, anim == ECardAnim::Born || anim == ECardAnim::BoxOpen);
    constexpr eng::Vec3 one = eng::Vec3::One();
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
        case ECardAnim::AttPulse:
        case ECardAnim::HpPulse:
            for (const char* label : {"info/hp", "info/att"})
                PulseNode(cardNode->Find(label));
            break;
        case ECardAnim::TurnFace:
            // The rules have turned the picture on by a quarter; it swings there.
            if (eng::Node* picture = cardNode->Find("info/Texture")) {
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

void BattleUI::TakeOver(eng::Node& cardNode, const CardBase& card, bool fresh) {
    // A node handed to another card starts from rest, whatever its last card left playing.
    CardNodeMark& mark = CardNodeMark::Of(cardNode);
    if (mark.shownBy == card.Serial() && !fresh)
        return;
    mark.shownBy = card.Serial();
    RestCard(cardNode);
    StyleCard(cardNode, card.cardType);
    FitName(cardNode);
}

void BattleUI::FitName(eng::Node& cardNode) {
    eng::Node* name = cardNode.Find("info/name");
    if (auto* label = name ? name->GetComponent<eng::Label>() : nullptr) {
        const NameRoom room = cardNode.Name() == "hero" ? kHeroName : kCardName;
        FitLabel(*label, room.largest, room.smallest, room.height);
    }
}

void BattleUI::RestCard(eng::Node& cardNode) {
    if (auto* shaker = cardNode.GetComponent<UIShaker>())
        shaker->SetEnabled(false);
    card_node::ResetLook(cardNode);
}

void BattleUI::ShowSelectGlow(eng::Node& cardNode, eng::Color color, bool pulse) {
    if (eng::Node* glow = cardNode.Find("info/select")) {
        glow->SetActive(true);
        if (auto* widget = glow->GetComponent<eng::Widget>())
            widget->SetColor(color);
    }
    if (eng::Node* info = pulse ? cardNode.Find("info") : nullptr)
        card_node::TweenNodeScale(*info, kSelectPulse, eng::Vec3::One(), kPulseSeconds);
}

void BattleUI::StyleCard(eng::Node& cardNode, ECardType type) {
    if (eng::Node* info = cardNode.Find("info"))
        if (auto* frame = info->GetComponent<eng::Sprite>())
            frame->SetSpriteName(battle_access::FrameSprite(type));
    battle_access::ShowKindBadge(cardNode, type);
    // The rules size pictures for a larger card; a card skill's small one is brought up to size.
    if (eng::Node* picture = cardNode.Find("info/Texture")) {
        const float scale = type == ECard_Skill ? kSkillPictureScale : kPictureScale;
        picture->SetLocalScale({scale, scale, 1});
    }
    const char* badge = type == ECard_cure_addHP ? "ui_button_green"
                        : IsHostileCard(type)    ? "ui_button_red"
                                                 : "ui_button_gold";
    for (const char* path : {"info/hp/badge", "info/att/badge"})
        if (eng::Node* node = cardNode.Find(path))
            if (auto* sprite = node->GetComponent<eng::Sprite>())
                sprite->SetSpriteName(badge);
}

void BattleUI::PlayHeroAnim(ECardAnim anim) {
    eng::Node* heroNode = views_.Hero();
    if (!heroNode)
        return;
    switch (anim) {
        case ECardAnim::Shake:
            if (eng::Node* info = heroNode->Find("info"); info && battle_access::Shakes())
                ShakerOf(*info).StartShake(kHeroShakeSeconds);
            break;
        case ECardAnim::AttPulse:
            PulseNode(heroNode->Find("info/att"));
            break;
        case ECardAnim::HpPulse:
            PulseNode(heroNode->Find("info/hp"));
            break;
        case ECardAnim::HitFlash:
            if (eng::Node* picture = heroNode->Find("info/Texture"))
                card_node::FlashColor(*picture, kHitColor, kFlashSeconds);
            break;
        default:
            break;
    }
}

void BattleUI::SlideCard(const CardBase& card, eng::Vec3 from) {
    if (eng::Node* cardNode = card.Node()) {
        TakeOver(*cardNode, card, false);
        card_node::Slide(*cardNode, from, cardNode->LocalPosition(), kCardSlideSeconds);
    }
}

void BattleUI::SlideHero(eng::Vec3 from) {
    if (eng::Node* heroNode = views_.Hero())
        card_node::Slide(*heroNode, from, heroNode->LocalPosition(), kHeroMoveSeconds);
}

void BattleUI::PulseNode(eng::Node* target) {
    if (target && target->ActiveSelf())
        card_node::TweenNodeScale(*target, kValuePulse, eng::Vec3::One(), kPulseSeconds);
}

void BattleUI::PlaySound(std::string_view name) {
    AudioTools::PlaySound(std::string(name), 1, 1);
}

void BattleUI::PlayMusic(std::string_view name, float volume, bool loop) {
    AudioTools::PlayMusic(std::string(name), volume, loop);
}

void BattleUI::PopWord(std::string_view text, std::string_view color) {
    if (color == "#00ff00")
        PopWordUI::Instance().Pop(std::string(text), eng::Color{0, 1, 0, 1});
    else
        PopWordUI::Instance().Pop(std::string(text));
}

void BattleUI::ShowTopTip(std::string_view text) {
    PopWordUI::Instance().ShowTopTip(std::string(text));
}

void BattleUI::SetPicture(eng::Node* image, std::string_view name) {
    UIBehaviourBase* uibase = behaviour.Get();
    if (!uibase || !image)
        return;
    // The name of a card or the hero was set with the picture: it is fitted now.
    eng::Node* info = image->Name() == "Texture" ? image->Parent() : nullptr;
    if (eng::Node* cardNode = info && info->Name() == "info" ? info->Parent() : nullptr)
        FitName(*cardNode);
    uibase->SetWidgetTexture(image, std::string(name));
    // The template's stand-in stays unseen; a picture shows once it has loaded.
    if (auto* picture = image->GetComponent<eng::UITexture>(); picture && !name.empty())
        picture->SetAlpha(1);
}

void BattleUI::SetCardPicture(const CardBase& card, eng::Node* image, std::string_view name) {
    // A card's picture is set as the card takes its node: the node's look follows the card.
    if (eng::Node* cardNode = card.Node(); cardNode && behaviour.Get())
        TakeOver(*cardNode, card, false);
    SetPicture(image, name);
}

void BattleUI::RefreshSellArea(bool armed, std::string_view weaponmodel) {
    const BattleLogic& logic = Logic();
    // Selling gives the gold of the weapon's durability left: nothing in hand sells for 0.
    const std::string value = armed && logic.hero ? std::to_string(logic.hero->Att) : "";
    const std::string price = value.empty() ? "0" : value;
    if (eng::Node* weapon = FindWidget("bottom/weapon")) {
        weapon->SetActive(armed);
        if (armed)
            SetPicture(weapon, weaponmodel);
        card_node::SetLabel(weapon, "Label", value);
    }
    if (eng::Node* sell = FindWidget("bottom/sell")) {
        if (auto* button = sell->GetComponent<eng::Button>())
            button->SetIsEnabled(armed);
        card_node::SetLabel(sell, "value", price);
        card_node::SetShown(sell, "coin", true);
    }
}

void BattleUI::SetLowHealthWarning(bool shown) {
    if (eng::Node* tip = FindWidget("Paneltip"))
        tip->SetActive(shown);
}

void BattleUI::ShowChoiceTip(int heroPos) {
    for (int pos = 1; pos <= 5; ++pos) {
        eng::Node* marker = FindWidget("tip/" + std::to_string(pos));
        if (!marker)
            continue;
        marker->SetActive(heroPos != 0 && pos >= heroPos - 1 && pos <= heroPos + 1);
    }
}

void BattleUI::ShowGold(int gold) {
    eng::Node* counter = FindWidget("AT/Label");
    if (auto* label = counter ? counter->GetComponent<eng::Label>() : nullptr)
        label->SetText(std::to_string(gold));
}

void BattleUI::RunLost(int gold) {
    BattleEndUI::Instance().Open(gold);
}

void BattleUI::OpenTip(std::string_view text) {
    MessageBoxUI::Instance().OpenMassageTip(std::string(text), {});
}

void BattleUI::Confirm(std::string_view text, std::function<void(bool)> answer) {
    MessageBoxUI::Instance().OpenMassageConfim(std::string(text), std::move(answer));
}

void BattleUI::OpenFade() {
    ChangeDayEffectUI::Instance().Open(1);
}

void BattleUI::LeaveBattle() {
    Close();
    RunHook(AppHooks::Current().openStartMenu, "openStartMenu");
}

void BattleUI::OpenCardInfo(const CardBase& card) {
    CardInfoUI::Instance().Open(card);
}

void BattleUI::PlayHeroEffect(std::string_view name, float seconds) {
    PlayEffect(name, views_.Hero(), seconds);
}

void BattleUI::ClearHeroEffects() {
    card_node::ClearEffect(views_.Hero());
}

void BattleUI::SetHeroPicture(std::string_view name) {
    SetPicture(card_node::Find(views_.Hero(), "info/Texture"), name);
}

void BattleUI::ShowHeroWeapon(std::string_view picture) {
    SetPicture(views_.ShowHeroWeapon(), picture);
}

void BattleUI::AddSkillIcon(int index, int id, std::string_view picture) {
    eng::Node* icon = views_.AddSkillIcon(index, id);
    if (!icon)
        return;
    SetPicture(card_node::Find(icon, "Texture"), picture);
    WireNode(*icon, static_cast<int>(EWired::HeroSkill));
}

void BattleUI::ClearSkillEffects(int index) {
    card_node::ClearEffect(views_.SkillIcon(index));
}

void BattleUI::AddCardSkillIcon(int id, std::string_view picture) {
    eng::Node* icon = views_.AddCardSkillIcon(id);
    if (!icon)
        return;
    WireNode(*icon, static_cast<int>(EWired::CardSkill));
    if (!picture.empty())
        SetPicture(card_node::Find(icon, "Texture"), picture);
    PulseNode(icon);
}

void BattleUI::AddSpareWeapon(int att, std::string_view picture) {
    if (eng::Node* button = views_.AddSpareWeapon(att)) {
        SetPicture(card_node::Find(button, "info/Texture"), picture);
        WireNode(*button, static_cast<int>(EWired::SpareWeapon));
    }
}

void BattleUI::PlayEffectOver(const CardBase& card, std::string_view name, float seconds) {
    const eng::Node* cardNode = NodeOfCard(card);
    PlayEffectAt(name, cardNode ? cardNode->LocalPosition() : GetCardPosition(card.Pos), seconds,
                 0);
}

}  // namespace game
