/*
 * Shows the battle and passes the player's input to BattleLogic. OnCreate makes the screen the
 * presenter of the rules, starts a run and puts its clock on a timer; from then on the rules send
 * events to Play, which moves cards, icons, effects and counters through cards_ and views_. Taps
 * and long presses go the other way, with a node turned back into a position, an index or an id
 * when it is touched. Close and Destroy both stop the clock and end the run, and Destroy also cuts
 * the links to the rules.
 */
#include "game/battle/BattleUI.h"

#include <charconv>

#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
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
#include "game/battle/LangPressWatcher.h"
#include "game/battle/MoveToTarget.h"
#include "game/battle/RunResume.h"
#include "game/core/TimerManager.h"
#include "game/player/GameData.h"
#include "game/resources/AudioTools.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"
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
enum class EWired { HeroSkill, CardSkill, SpareWeapon };

// Lengths of the hero's animations, in seconds of game time.
constexpr float kHeroMoveSeconds = 0.3f;
constexpr float kHeroShakeSeconds = 0.25f;
constexpr float kFlashSeconds = 0.3f;
constexpr float kPulseSeconds = 0.3f;

// The scale a pulse starts from; PulseNode eases it back to normal size.
constexpr eng::Vec3 kValuePulse{1.3f, 1.4f, 1.3f};
constexpr eng::Color kHitColor{1.0f, 0.25f, 0.25f, 1.0f};

// Reuses the node's mover if it has one, so repeated flights do not pile up components.
MoveToTarget& MoveOf(eng::Node& node) {
    auto* move = node.GetComponent<MoveToTarget>();
    return move ? *move : *node.AddComponent<MoveToTarget>();
}

UIShaker& ShakerOf(eng::Node& node) {
    auto* shaker = node.GetComponent<UIShaker>();
    return shaker ? *shaker : *node.AddComponent<UIShaker>();
}

// Accepts null, so a FindWidget result can be passed straight in. The action is a plain function
// pointer and can capture nothing, which is why handlers reach the screen through
// BattleUI::Instance.
void Tap(UIBehaviourBase* uibase, eng::Node* node, void (*action)(eng::Node&)) {
    if (!uibase || !node)
        return;
    // A node without a collider cannot be hit by a touch.
    if (!node->GetComponent<eng::Collider>())
        node->AddComponent<eng::Collider>();
    uibase->AddClick(node, NodeHandler::Closure([action](eng::Node* n) {
                         if (n)
                             action(*n);
                     }));
}

// Unlike Tap, this needs a node that is not null and adds no collider: OnCreate adds one for the
// hero, and WireCard calls Tap first. Wiring a node again replaces the watcher's action.
void WatchPress(UIBehaviourBase* uibase, eng::Node* node, std::function<void(eng::Node*)> action) {
    auto* watcher = node->GetComponent<LangPressWatcher>();
    if (!watcher)
        watcher = node->AddComponent<LangPressWatcher>();
    watcher->action = std::move(action);
    // The handler may outlive the watcher, so it holds a reference that turns null with the
    // component instead of a raw pointer.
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
    // The whole name has to be a number: \"517\" is accepted, \"517x\" stops before the end, and
    // an empty name is a parse error.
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

// Everything the run needs comes before InitNewBattle: the presenter and the sources, because
// starting a run reads tables and shows icons, and the finder, the card wiring and the views,
// because those events need nodes to act on. Without a root node no run is started.
void BattleUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    BattleLogic& logic = Logic();
    logic.SetPresenter(this);
    // The run the screen starts reads the loaded game's tables and player data.
    logic.SetSources(&DataManager::Instance(), &GameData::Instance());
    // The screen's lookups on the board tell of a node the layout lacks.
    card_node::SetFinder(
        [this](eng::Node* under, std::string_view path) { return FindWidgetIn(under, path); });
    // Set before the run starts, so that the cards of the first deal can be tapped too.
    cards_.SetWiring([this](eng::Node& cardNode) { WireCard(cardNode); });
    Tap(uibase, FindWidget("bottom/sell"), [](eng::Node&) { Logic().SellWeaponClick(); });
    Tap(uibase, FindWidget("bottom/back"), [](eng::Node&) { Logic().BackClick(); });
    if (eng::Node* root = transform.Get()) {
        views_.Build(*root);
        RunResume::Started(logic);
        // With its own clock the run moves on only as OnRunClock calls Step.
        logic.InitNewBattle(BattleLogic::ERunClock::Own);
        // The run's clock is one timer of the screen, so the rules' delays keep their place
        // among the other timers of a frame and die with the screen.
        TimerManager& timers = TimerManager::Instance();
        timers.Init();
        // Repeats with no interval, so it fires every frame. StopRunClock finds this timer by the
        // same object and method, so the two callbacks must stay alike.
        timers.Schedule(0.0f, TimerTickCallback(this, &BattleUI::OnRunClock), true);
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

// The kind travels as an int because EWired is known only inside this source file. Nothing is
// wired while the screen has no behaviour.
void BattleUI::WireNode(eng::Node& made, int kind) {
    UIBehaviourBase* uibase = behaviour.Get();
    if (!uibase)
        return;
    switch (static_cast<EWired>(kind)) {
        case EWired::HeroSkill:
            Tap(uibase, &made, [](eng::Node& n) {
                // The index is looked up at the moment of the tap instead of being stored with the
                // icon; a negative one means that the icon is not in the views.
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
                // Removing a spare shifts the ones after it, so the button's place is found afresh
                // and checked against the rules' own list before it is used.
                if (index < 0 || static_cast<std::size_t>(index) >= logic.weaponitemList.size())
                    return;
                // Handed over before ChangeWeapon alters the list that the index refers to.
                RunResume::Input(logic, RunInput::Kind::Spare, index);
                logic.ChangeWeapon(static_cast<std::size_t>(index));
            });
            break;
    }
}

void BattleUI::WireCard(eng::Node& cardNode) {
    UIBehaviourBase* uibase = behaviour.Get();
    if (!uibase)
        return;
    Tap(uibase, &cardNode, [](eng::Node& n) {
        // Board positions start at 1, so 0 stands for a node with no card.
        if (const int pos = CardViews::PositionOf(n))
            Logic().CardClickAt(pos);
    });
    WatchPress(uibase, &cardNode, [this](eng::Node* n) {
        // The card shown on the node: the last on the board whose node it is.
        const BattleLogic& logic = Logic();
        // Stays 0 when no card on the board is shown on this node, and the press is then ignored.
        // Searching by node keeps the press right after a card has moved or been replaced.
        int pos = 0;
        for (const auto& card : logic.cardList)
            if (n && cards_.NodeOf(card->Serial()) == n)
                pos = card->Pos;
        if (pos)
            Logic().LangPressAt(pos);
    });
}

// Advances the rules by the frame's time, then reports when they next have something due. When
// nothing is due no frame is asked for.
void BattleUI::OnRunClock(Timer&) {
    BattleLogic& logic = Logic();
    logic.Step(eng::Time::DeltaTime());
    // A clock firing every frame tells a headless frame loop only what the run waits for.
    if (const std::optional<float> due = logic.DueWithin())
        eng::FrameDemand::Within(*due);
}

// Runs from Close and again from Destroy, so it has to bear being called twice. The instance check
// keeps a late teardown from touching a timer manager that is gone.
void BattleUI::StopRunClock() {
    if (TimerManager::HasInstance())
        TimerManager::Instance().Dispose(TimerTickCallback(this, &BattleUI::OnRunClock));
}

// End runs while the presenter and sources are still set, because ending a run may use them; only
// then are they taken away. The logic outlives the screen and must not keep a pointer to it.
void BattleUI::Destroy() {
    StopRunClock();
    if (BattleLogic::HasInstance()) {
        BattleLogic& logic = Logic();
        logic.End();
        logic.SetPresenter(nullptr);
        logic.SetSources(nullptr, nullptr);
    }
    views_.Drop();
    // The finder captured this screen, so it has to go before the screen does.
    card_node::SetFinder(nullptr);
    UILogicBase::Destroy();
}

void BattleUI::Close() {
    // A closing panel may fade out for a while: an ended run must not go on stepping its phases.
    StopRunClock();
    Logic().End();
    PanelManager::Instance().ClosePanel(EUILogicType::BattleUI);
}

void BattleUI::CheckSave() {
    // Without a bound panel there is no screen to save a run for.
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

// Flights move in the local space of the effects layer, so the coin icon's world position is
// converted into it. If either node is missing the target is the layer's origin.
eng::Vec3 BattleUI::GoldCounterTarget() const {
    const eng::Node* parent = EffectPatent();
    const eng::Node* coin = FindWidget("AT/icon");
    if (!parent || !coin)
        return {};
    return parent->WorldToLocalMatrix().TransformPoint(coin->WorldPosition());
}

// Carries out one event of the rules. Cards are named by serial and looked up in cards_, so an
// event holds no node. The fields change meaning with the kind: `value` may be a number, an index,
// an id, an enum or a yes/no tested against 0. A settled event asks for the end state at once,
// without animation. The switch has no default, so compilers that check enum switches can point
// out a kind left unhandled.
void BattleUI::Play(const BattleEvent& e) {
    using K = BattleEvent::Kind;
    switch (e.kind) {
        case K::Sound:
            AudioTools::PlaySound(e.name, 1, 1);
            break;
        case K::Music:
            AudioTools::PlayMusic(e.name, e.volume, e.value != 0);
            break;
        case K::Effect:
            PlayEffect(e.name, cards_.NodeOf(e.card), e.seconds);
            break;
        case K::EffectSent:
            SendEffectFrom(e.name, e.from, e.card, e.seconds);
            break;
        case K::HeroEffect:
            PlayEffect(e.name, views_.Hero(), e.seconds);
            break;
        case K::EffectAt:
            // With a card the effect goes where that card stands, without rotation; otherwise the
            // event brings its own place and angle.
            if (e.card)
                PlayEffectAtPlace(e.name, cards_.PlaceOf(e.card, e.pos), e.seconds, 0);
            else
                PlayEffectAtPlace(e.name, e.where, e.seconds, e.angle);
            break;
        case K::Word:
            PopWordIn(e.name, e.color);
            break;
        case K::TopTip:
            PopWordUI::Instance().ShowTopTip(e.name);
            break;
        case K::CardAnim:
            if (e.settled)
                cards_.SettleAnim(e.card, e.pos, e.anim);
            else
                cards_.PlayAnim(e.card, e.pos, e.anim, e.seconds);
            break;
        case K::HeroAnim:
            // Every one of the hero's ends at rest.
            if (!e.settled)
                AnimateHero(e.anim);
            break;
        case K::CardMoved:
            if (e.settled)
                cards_.Place(e.card, e.pos);
            else
                cards_.Move(e.card, e.pos);
            break;
        case K::HeroMoved:
            if (e.settled)
                views_.MoveHero(e.pos);
            else
                SlideHero(views_.MoveHero(e.pos));
            break;
        case K::CardValue:
            cards_.ShowValue(e.card, e.value);
            break;
        case K::CardLook:
            cards_.SetPicture(e.card, e.name);
            break;
        case K::CardTurns:
            cards_.ShowTurns(e.card, e.value);
            break;
        case K::CardHidden:
            cards_.Hide(e.card);
            break;
        case K::HeroValues:
            views_.ShowHeroValues(e.value, e.max, e.att);
            break;
        case K::Gold:
            ShowGoldCounter(e.value);
            break;
        case K::Coin:
            // A nonzero value sends a gem instead of a coin.
            FlyCoinFrom(e.value != 0, e.where, e.seconds);
            break;
        case K::SkillCoin:
            FlyCoinFrom(false, views_.SkillCoinFrom(e.from), e.seconds);
            break;
        case K::SellCoin:
            FlyCoinFrom(false, views_.SellAreaFrom(), e.seconds);
            break;
        case K::LowHealth:
            if (eng::Node* tip = FindWidget("Paneltip"))
                tip->SetActive(e.value != 0);
            break;
        case K::ChoiceTip:
            ShowChoiceMarkers(e.pos);
            break;
        case K::SellArea:
            ShowSellArea(e.value != 0, e.name, e.att);
            break;
        case K::RunLost:
            BattleEndUI::Instance().Open(e.value);
            break;
        case K::Teach:
            // The tutorial hooks are optional; one that is not set is passed over.
            if (e.name == "open" && BattleHooks::openTeach)
                BattleHooks::openTeach();
            else if (e.name == "start" && BattleHooks::startTeach)
                BattleHooks::startTeach(views_.Hero());
            break;
        case K::Tip:
            MessageBoxUI::Instance().OpenMassageTip(e.name, {});
            break;
        case K::Confirm:
            MessageBoxUI::Instance().OpenMassageConfim(e.name, e.answer);
            break;
        case K::Fade:
            ChangeDayEffectUI::Instance().Open(1);
            break;
        case K::Leave:
            // The battle is closed first, so its run has ended before the start menu opens.
            Close();
            RunHook(AppHooks::Current().openStartMenu, "openStartMenu");
            break;
        case K::CardInfo:
            if (e.info)
                CardInfoUI::Instance().Open(*e.info);
            break;
        case K::SkillIcon:
            FlySkillIconAt(e.card, e.pos);
            break;
        case K::CardShown:
            cards_.Show(e.card, e.pos, static_cast<ECardType>(e.value));
            break;
        case K::CardsCleared:
            cards_.Clear(transform.Get());
            break;
        case K::CardName:
            cards_.ShowName(e.card, e.name);
            break;
        case K::CardValueLabel:
            cards_.ShowValueLabel(e.card, static_cast<ECardValueLabel>(e.value));
            break;
        case K::CardPictureShown:
            cards_.ShowPicture(e.card, e.value != 0);
            break;
        case K::CardTurned:
            cards_.TurnPicture(e.card, e.angle);
            break;
        case K::CardOverlay:
            cards_.SetOverlay(e.card, e.name);
            break;
        case K::CardOverlayShown:
            cards_.ShowOverlay(e.card, e.value != 0);
            break;
        case K::CardSelect:
            cards_.ShowSelect(e.card, e.value != 0);
            break;
        case K::CardEffectsCleared:
            cards_.ClearEffects(e.card);
            break;
        case K::HeroName:
            views_.ShowHeroName(e.name);
            break;
        case K::HeroPicture:
            SetPicture(card_node::Find(views_.Hero(), "info/Texture"), e.name);
            break;
        case K::HeroWeapon:
            SetPicture(views_.ShowHeroWeapon(), e.name);
            break;
        case K::HeroPlaced:
            views_.PlaceHero();
            break;
        case K::HeroEffectsCleared:
            card_node::ClearEffect(views_.Hero());
            break;
        case K::SkillIconsCleared:
            views_.ClearSkillIcons();
            break;
        case K::SkillAdded:
            AddSkillIconOf(e.value, e.pos, e.name);
            break;
        case K::SkillsArranged:
            views_.ArrangeSkillIcons();
            break;
        case K::SkillCharge:
            views_.ShowSkillCharge(e.value, e.name);
            break;
        case K::SkillChargeHidden:
            views_.HideSkillCharge(e.value);
            break;
        case K::SkillChargePulse:
            PulseNode(views_.SkillCharge(e.value));
            break;
        case K::SkillPulse:
            PulseNode(views_.SkillIcon(e.value));
            break;
        case K::SkillEffect:
            PlayEffect(e.name, views_.SkillIcon(e.value), e.seconds);
            break;
        case K::SkillEffectsCleared:
            card_node::ClearEffect(views_.SkillIcon(e.value));
            break;
        case K::CardSkillAdded:
            AddCardSkillIconOf(e.value, e.name);
            break;
        case K::CardSkillRemoved:
            views_.RemoveCardSkillIcon(e.value);
            break;
        case K::SpareAdded:
            AddSpareWeaponOf(e.value, e.name);
            break;
        case K::SpareRemoved:
            views_.RemoveSpareWeapon(e.value);
            break;
        case K::SparesCleared:
            views_.ClearSpareWeapons();
            break;
    }
}

// Puts the effect under the target's \"effect\" child if there is one, otherwise under the target
// itself. A card with no node gives null, and the effect is dropped.
void BattleUI::PlayEffect(std::string_view name, eng::Node* target, float seconds) {
    if (!target)
        return;
    eng::Node* effects = target->Find("effect");
    BattleEffects::ShowEffect(std::string(name), effects ? effects : target, {}, {}, false,
                              seconds);
}

void BattleUI::PlayEffectAtPlace(std::string_view name, eng::Vec3 local, float seconds,
                                 float angleZ) {
    BattleEffects::ShowEffect(std::string(name), EffectPatent(), local, {0, 0, angleZ}, false,
                              seconds);
}

void BattleUI::SendEffectFrom(std::string_view name, int skill, std::uint64_t target,
                              float moveSeconds) {
    // Serial 0 means the hero. The target is held by reference and resolved only when the effect
    // object is handed over, since the node may be gone by then.
    eng::NodeRef onto(target ? cards_.NodeOf(target) : views_.Hero());
    BattleEffects::ShowEffect(std::string(name), EffectPatent(), views_.SkillEffectFrom(skill), {},
                              false, 2.0f, [onto, moveSeconds](eng::Node* effect) {
                                  MoveOf(*effect).StartMove(onto.Get(), moveSeconds);
                              });
}

// Does nothing when flying coins are switched off; the gold counter is updated by its own event
// and does not depend on the flight.
void BattleUI::FlyCoinFrom(bool gem, eng::Vec3 from, float seconds) {
    if (!battle_access::CoinsFly())
        return;
    const char* name = gem ? cue::effect::gem_flight : cue::effect::coin_flight;
    // The effect lives exactly as long as the flight, so it disappears on reaching the counter.
    // The target is worked out now, not when the effect object arrives.
    BattleEffects::ShowEffect(name, EffectPatent(), from, {}, false, seconds,
                              [seconds, to = GoldCounterTarget()](eng::Node* effect) {
                                  MoveOf(*effect).StartMoveTo(to, seconds);
                              });
}

// Uses the one \"skilleffect\" node of the layout for each flight: it is shown at the card's
// place, moved to the card-skill grid and hidden again after the 0.3 seconds the move takes.
void BattleUI::FlySkillIconAt(std::uint64_t serial, int pos) {
    const eng::Vec3 from = cards_.PlaceOf(serial, pos);
    const eng::Vec3 to = views_.CardSkillGridPosition();
    eng::Node* flying = FindWidget("skilleffect");
    UIBehaviourBase* uibase = behaviour.Get();
    if (!flying || !uibase)
        return;
    flying->SetActive(true);
    flying->SetLocalPosition(from);
    MoveOf(*flying).StartMoveTo(to, 0.3f);
    // The screen may be torn down before the delayed hide runs, so the node is held by a reference
    // that can turn null.
    eng::NodeRef ref(flying);
    uibase->BehaviourInvoke(
        [ref] {
            if (eng::Node* shown = ref.Get())
                shown->SetActive(false);
        },
        0.3f);
}

// Covers the four animations the hero has; other values are ignored. Only the \"info\" child
// shakes, so a shake does not disturb a slide of the hero's node itself.
void BattleUI::AnimateHero(ECardAnim anim) {
    eng::Node* heroNode = views_.Hero();
    if (!heroNode)
        return;
    switch (anim) {
        case ECardAnim::Shake:
            // Shaking can be switched off, and then the event has no visible result.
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

// Call it after MoveHero: the end of the slide is read from where the node stands now.
void BattleUI::SlideHero(eng::Vec3 from) {
    if (eng::Node* heroNode = views_.Hero())
        card_node::Slide(*heroNode, from, heroNode->LocalPosition(), kHeroMoveSeconds);
}

void BattleUI::PulseNode(eng::Node* target) {
    // A hidden node is left alone, as is null, so lookups can be passed in unchecked.
    if (target && target->ActiveSelf())
        card_node::TweenNodeScale(*target, kValuePulse, eng::Vec3::One(), kPulseSeconds);
}

void BattleUI::PopWordIn(std::string_view text, std::string_view color) {
    // Only this exact text gives green; every other colour, empty included, falls back to the
    // default look of the pop-up.
    if (color == "#00ff00")
        PopWordUI::Instance().Pop(std::string(text), eng::Color{0, 1, 0, 1});
    else
        PopWordUI::Instance().Pop(std::string(text));
}

void BattleUI::SetPicture(eng::Node* image, std::string_view name) {
    UIBehaviourBase* uibase = behaviour.Get();
    if (!uibase || !image)
        return;
    // The name of a card or the hero was set with the picture: it is fitted now.
    eng::Node* info = image->Name() == "Texture" ? image->Parent() : nullptr;
    // Only an image at info/Texture leads up to a card or the hero. The Texture of a skill icon
    // sits directly under the icon, so no name is fitted there.
    if (eng::Node* cardNode = info && info->Name() == "info" ? info->Parent() : nullptr)
        CardViews::FitName(*cardNode);
    uibase->SetWidgetTexture(image, std::string(name));
    // The template's stand-in stays unseen; a picture shows once it has loaded.
    if (auto* picture = image->GetComponent<eng::UITexture>(); picture && !name.empty())
        picture->SetAlpha(1);
}

// With a weapon worth 7, both labels read 7 and the button works. Unarmed, the weapon picture is
// hidden, its label is empty, the sell label reads 0 and the button is disabled.
void BattleUI::ShowSellArea(bool armed, std::string_view weaponmodel, int price) {
    // Selling gives the gold of the weapon's durability left: nothing in hand sells for 0.
    const std::string value = armed ? std::to_string(price) : "";
    if (eng::Node* weapon = FindWidget("bottom/weapon")) {
        weapon->SetActive(armed);
        if (armed)
            SetPicture(weapon, weaponmodel);
        card_node::SetLabel(weapon, "Label", value);
    }
    if (eng::Node* sell = FindWidget("bottom/sell")) {
        if (auto* button = sell->GetComponent<eng::Button>())
            button->SetIsEnabled(armed);
        card_node::SetLabel(sell, "value", value.empty() ? "0" : value);
        card_node::SetShown(sell, "coin", true);
    }
}

void BattleUI::ShowChoiceMarkers(int heroPos) {
    for (int pos = 1; pos <= 5; ++pos) {
        eng::Node* marker = FindWidget("tip/" + std::to_string(pos));
        if (!marker)
            continue;
        // Marks the positions within one step of the hero: at 3 these are 2, 3 and 4, at 1 only 1
        // and 2. A position of 0 hides all the markers.
        marker->SetActive(heroPos != 0 && pos >= heroPos - 1 && pos <= heroPos + 1);
    }
}

void BattleUI::ShowGoldCounter(int gold) {
    eng::Node* counter = FindWidget("AT/Label");
    if (auto* label = counter ? counter->GetComponent<eng::Label>() : nullptr)
        label->SetText(std::to_string(gold));
}

// The icon is wired when it is added, since icons come and go with the run and OnCreate cannot
// know them.
void BattleUI::AddSkillIconOf(int index, int id, std::string_view picture) {
    eng::Node* icon = views_.AddSkillIcon(index, id);
    if (!icon)
        return;
    SetPicture(card_node::Find(icon, "Texture"), picture);
    WireNode(*icon, static_cast<int>(EWired::HeroSkill));
}

void BattleUI::AddCardSkillIconOf(int id, std::string_view picture) {
    eng::Node* icon = views_.AddCardSkillIcon(id);
    if (!icon)
        return;
    WireNode(*icon, static_cast<int>(EWired::CardSkill));
    // An empty name means that the skill has no row; the icon then keeps the picture of its
    // template and can still be tapped.
    if (!picture.empty())
        SetPicture(card_node::Find(icon, "Texture"), picture);
    PulseNode(icon);
}

// The button stores no index for its tap: WireNode's handler asks the views for its place each
// time.
void BattleUI::AddSpareWeaponOf(int att, std::string_view picture) {
    if (eng::Node* button = views_.AddSpareWeapon(att)) {
        SetPicture(card_node::Find(button, "info/Texture"), picture);
        WireNode(*button, static_cast<int>(EWired::SpareWeapon));
    }
}

}  // namespace game
