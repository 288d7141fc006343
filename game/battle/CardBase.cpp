#include "game/battle/CardBase.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/UITexture.h"
#include "game/battle/BattleConfig.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardNode.h"
#include "game/battle/CardNodeMark.h"
#include "game/tables/TableTypes.h"

namespace game {

eng::Vec3 GetCardPosition(int pos) {
    const int column = pos <= 5 ? pos : pos - 5;
    const float x = -276.0f + 138.0f * static_cast<float>(column - 1);
    return {x, pos <= 5 ? 18.0f : 262.0f, 0.0f};
}

int RightOf(int pos) {
    return (pos == 5 || pos >= 10 || pos < 1) ? 0 : pos + 1;
}
int LeftOf(int pos) {
    return (pos == 1 || pos == 6 || pos < 1 || pos > 10) ? 0 : pos - 1;
}
int Across(int pos) {
    if (pos >= 1 && pos <= 5)
        return pos + 5;
    return (pos >= 6 && pos <= 10) ? pos - 5 : 0;
}

namespace {

std::uint64_t NextSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

CardBase::CardBase(ECardType type, int pos) : cardType(type), Pos(pos), serial_(NextSerial()) {
    BaseInstance();
}

CardBase::CardBase(ECardType type, NoNode) : cardType(type), serial_(NextSerial()) {}

bool CardBase::OwnsNode() const {
    const eng::Node* node = Node();
    return node && CardNodeMark::OwnerOf(*node) == serial_;
}

void CardBase::BaseInstance() {
    bChangHongbaoshi = false;
    eng::Node* node = BattleLogic::Instance().GetCardItem();
    cardobj = eng::NodeRef(node);
    if (!node)
        return;
    CardNodeMark::Of(*node).owner = serial_;
    node->SetName(std::to_string(Pos));
    node->SetActive(true);
    card_node::SetShown(node, "info/select", false);
    card_node::SetShown(node, "info/zhizhu", false);
    card_node::SetShown(node, "info/Texture", true);
    card_node::SetLabel(node, "info/cd", "");
    ClearEffect();
    InitPos();
}

void CardBase::ReSetAtt(int num) {
    MaxAtt = num;
    Att = num;
}

void CardBase::RefreshInfo() {
    Att = std::max(Att, 0);
    ReportValue(Att);
    eng::Node* node = Node();
    if (!node)
        return;
    const std::string value = std::to_string(Att);
    card_node::SetLabel(node, "info/hp", value);
    card_node::SetLabel(node, "info/att", value);
}

void CardBase::ReportValue(int shown) {
    if (shown == reportedValue_)
        return;
    reportedValue_ = shown;
    BattleLogic::Instance().Presenter().ShowCardValue(*this, shown);
}

void CardBase::Changefinish() {
    const ECardType type =
        cardType == ECard_monster ? (bChangHongbaoshi ? ECard_hongbaoshi : ECard_gold) : ECard_null;
    BattleLogic::Instance().ChangeCard(Pos, type);
    FinishAfter(0.29f);
}

void CardBase::InitPos() {
    eng::Node* node = Node();
    if (!node)
        return;
    node->SetLocalPosition(GetCardPosition(Pos));
    node->SetLocalScale({1, 1, 1});
    node->SetLocalEulerAngles({0, 0, 0});
    if (eng::Node* texture = card_node::Find(node, "info/Texture"))
        texture->SetLocalEulerAngles({0, 0, 0});
}

void CardBase::SetTexture() {
    BattleLogic::Instance().Presenter().ShowCardLook(*this);
    eng::Node* texture = card_node::Find(Node(), "info/Texture");
    if (!texture)
        return;
    auto p = texture->LocalPosition();
    p.y = cardType == ECard_monster ? -15.0f : -11.0f;
    texture->SetLocalPosition(p);
    if (auto* widget = texture->GetComponent<eng::UITexture>())
        widget->SetWidth(cardType == ECard_monster ? 205.0f
                         : cardType == ECard_Skill ? 106.0f
                                                   : 190.0f);
    BattleLogic::Instance().Presenter().SetCardPicture(*this, texture, modelTexture);
}

void CardBase::ApplyRow(const HeroConfig* row) {
    if (!row)
        return;
    rowId = row->id;
    CardName = row->name;
    CardDesc = row->desc;
    modelTexture = row->icon;
    card_node::SetLabel(Node(), "info/name", CardName);
    SetTexture();
}

void CardBase::ShowValueLabel(EValueLabel label) {
    card_node::SetShown(Node(), "info/att", label == EValueLabel::Att);
    card_node::SetShown(Node(), "info/hp", label == EValueLabel::Hp);
}

void CardBase::BornEffect(float delaytime) {
    const int column = Pos <= 5 ? Pos : Pos - 5;
    const float delay =
        delaytime > 0 ? delaytime + 0.1f + 0.15f * static_cast<float>(column) : delaytime;
    BattleLogic::Instance().Presenter().PlayCardAnim(*this, ECardAnim::Born, delay);
}

void CardBase::DieEffect() {
    if (bWeaponAttack) {
        DieChangeCard();
        return;
    }
    BattleLogic::Instance().Presenter().PlayCardAnim(*this, ECardAnim::Die, 0);
    FinishAfter(1.0f);
}

void CardBase::DieChangeCard() {
    bReplacing = true;
    BattleLogic::Instance().Presenter().PlayCardAnim(*this, ECardAnim::DieChange, 0);
    auto self = shared_from_this();
    BattleLogic::Instance().After(0.29f, [self] { self->Changefinish(); });
}

void CardBase::BoxOpenEffect() {
    BattleLogic::Instance().Presenter().PlayCardAnim(*this, ECardAnim::BoxOpen, 0);
}

void CardBase::XipaiEffect1() {
    BattleLogic::Instance().Presenter().PlayCardAnim(*this, ECardAnim::Xipai1, 0);
}

void CardBase::XipaiEffect2() {
    if (eng::Node* node = Node()) {
        node->SetLocalPosition(GetCardPosition(Pos));
        node->SetName(std::to_string(Pos));
    }
    BattleLogic::Instance().Presenter().PlayCardAnim(*this, ECardAnim::Xipai2, 0);
}

void CardBase::ChangePos(int newpos) {
    const int oldPos = Pos;
    Pos = newpos;
    BattleLogic::Instance().Presenter().MoveCard(*this, oldPos);
    eng::Node* node = Node();
    if (!node)
        return;
    // Where the card is seen now, also part way through an earlier slide.
    const eng::Vec3 from = node->LocalPosition();
    node->SetName(std::to_string(Pos));
    node->SetLocalPosition(GetCardPosition(Pos));
    BattleLogic::Instance().Presenter().SlideCard(*this, from);
}

void CardBase::ShowSelect(bool bshowEffect) {
    card_node::SetShown(Node(), "info/select", true);
    BattleLogic::Instance().Presenter().PlayCardAnim(
        *this, bshowEffect ? ECardAnim::SelectPulse : ECardAnim::Select, 0);
    eng::NodeRef node = cardobj;
    BattleLogic::Instance().After(0.3f, [node] {
        if (eng::Node* n = node.Get())
            card_node::SetShown(n, "info/select", false);
    });
}

void CardBase::ShowSeleveBlue() {
    card_node::SetShown(Node(), "info/select", true);
    BattleLogic::Instance().Presenter().PlayCardAnim(*this, ECardAnim::SelectBlue, 0);
}

void CardBase::HideSelect() {
    card_node::SetShown(Node(), "info/select", false);
}

void CardBase::finish() {
    // A node handed on to a newer card since must stay shown.
    if (OwnsNode())
        Node()->SetActive(false);
    else if (Node())
        return;
    BattleLogic::Instance().Presenter().HideCard(*this);
}

void CardBase::FinishAfter(float seconds) {
    auto self = shared_from_this();
    BattleLogic::Instance().After(seconds, [self] { self->finish(); });
}

void CardBase::ClearEffect() {
    card_node::ClearEffect(Node());
}

}  // namespace game
