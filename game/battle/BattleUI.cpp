#include "game/battle/BattleUI.h"

#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/AppHooks.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardInfoUI.h"
#include "game/battle/LangPressWatcher.h"
#include "game/battle/MoveToTarget.h"
#include "game/resources/AudioTools.h"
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

// Where coins and gems fly to, local to the effect parent.
constexpr eng::Vec3 kGoldCounter{-58, 637, 0};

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

}  // namespace

void BattleUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::BattleUI);
}

void BattleUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    BattleLogic& logic = Logic();
    logic.SetPresenter(this);
    logic.nodeMade = [this](eng::Node& made, BattleLogic::EMadeNode kind) {
        WireNode(made, static_cast<int>(kind));
    };
    Tap(uibase, FindWidget("bottom/sell"), [](eng::Node&) { Logic().SellWeaponClick(); });
    Tap(uibase, FindWidget("bottom/back"), [](eng::Node&) { Logic().BackClick(); });
    if (eng::Node* root = transform.Get()) {
        logic.InitNewBattle(*root);
        if (eng::Node* heroNode = logic.hero ? logic.hero->Node() : nullptr) {
            if (!heroNode->GetComponent<eng::Collider>())
                heroNode->AddComponent<eng::Collider>();
            WatchPress(uibase, heroNode, [](eng::Node* n) {
                if (BHero* hero = Logic().hero.get())
                    hero->LangPress(n);
            });
        }
    }
    uibase->TickAction = [] { Logic().Tick(); };
}

void BattleUI::WireNode(eng::Node& made, int kind) {
    UIBehaviourBase* uibase = behaviour.Get();
    if (!uibase)
        return;
    switch (static_cast<BattleLogic::EMadeNode>(kind)) {
        case BattleLogic::EMadeNode::Card:
            Tap(uibase, &made, [](eng::Node& n) { Logic().CardClick(n); });
            WatchPress(uibase, &made, [](eng::Node* n) {
                if (n)
                    Logic().LangPress(*n);
            });
            break;
        case BattleLogic::EMadeNode::HeroSkill:
            Tap(uibase, &made, [](eng::Node& n) { Logic().SkillClick(n); });
            break;
        case BattleLogic::EMadeNode::CardSkill:
            Tap(uibase, &made, [](eng::Node& n) { Logic().PlayCardSkill(n); });
            break;
        case BattleLogic::EMadeNode::SpareWeapon:
            Tap(uibase, &made, [](eng::Node& n) {
                BattleLogic& logic = Logic();
                for (std::size_t i = 0; i < logic.weaponitemList.size(); ++i)
                    if (logic.weaponitemList[i].wobj.Get() == &n) {
                        logic.ChangeWeapon(i);
                        return;
                    }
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
    }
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
    return root ? root->Root()->Find("Camera/EffectObject") : nullptr;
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

void BattleUI::SendEffect(std::string_view name, eng::Vec3 from, eng::Node* target,
                          float moveSeconds) {
    eng::NodeRef onto(target);
    BattleEffects::ShowEffect(std::string(name), EffectPatent(), from, {}, false, 2.0f,
                              [onto, moveSeconds](eng::Node* effect) {
                                  MoveOf(*effect).StartMove(onto.Get(), moveSeconds);
                              });
}

void BattleUI::FlyCoin(bool gem, eng::Vec3 from, float seconds) {
    const char* name = gem ? "hongbaoshi_feixing_effectpkg" : "jinbi_feixing_effectpkg";
    BattleEffects::ShowEffect(
        name, EffectPatent(), from, {}, false, seconds,
        [seconds](eng::Node* effect) { MoveOf(*effect).StartMoveTo(kGoldCounter, seconds); });
}

void BattleUI::FlySkillIcon(eng::Vec3 from, eng::Vec3 to) {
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
    // The rules pass a shake's length where other animations take their delay.
    if (anim == ECardAnim::Shake)
        ShakerOf(*cardNode).StartShake(delay);
}

void BattleUI::PlayHeroAnim(ECardAnim anim) {
    const BattleLogic& logic = Logic();
    eng::Node* heroNode = logic.hero ? logic.hero->Node() : nullptr;
    eng::Node* info = heroNode ? heroNode->Find("info") : nullptr;
    if (anim == ECardAnim::Shake && info)
        ShakerOf(*info).StartShake(0.25f);
}

void BattleUI::PulseNode(eng::Node*) {}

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
    if (UIBehaviourBase* uibase = behaviour.Get(); uibase && image)
        uibase->SetWidgetTexture(image, std::string(name));
}

void BattleUI::RefreshSellArea(bool armed, std::string_view weaponmodel) {
    if (eng::Node* weapon = FindWidget("bottom/weapon")) {
        weapon->SetActive(armed);
        if (armed)
            SetPicture(weapon, weaponmodel);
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

}  // namespace game
