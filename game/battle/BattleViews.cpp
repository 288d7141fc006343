/*
 * Holds references to the battle screen's hero card, icon grids and spare-weapon list, and finds,
 * copies, moves and relabels nodes through them. Build has to run first, because it fills the
 * references that the other methods read, and Drop empties them again. Icons are clones of a
 * template child named "item" that stays in its grid. Skill icons and spare-weapon buttons are
 * also kept in vectors, so an index from the caller leads to a node, and a tapped node leads back
 * to its index by comparing addresses.
 */
#include "game/battle/BattleViews.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/Widget.h"
#include "game/battle/BHero.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardNode.h"

namespace game {
namespace {

void RepositionGrid(eng::Node* node) {
    if (auto* grid = node ? node->GetComponent<eng::Grid>() : nullptr)
        grid->Reposition();
}

// The grid `name` under root with its hidden template "item", made when missing.
eng::Node* IconGrid(eng::Node& root, const char* name, bool withLabel) {
    eng::Node* grid = card_node::Find(&root, name);
    if (!grid)
        grid = root.CreateChild(name);
    // An item supplied by the layout is used as it is. One made here gets a Label only on request,
    // and SkillCharge later looks for that child on the copies.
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
    // Counts down so that a child leaving the list at once could not shift those still to be
    // visited. The template survives for later copies.
    for (int i = grid->ChildCount() - 1; i >= 0; --i)
        if (eng::Node* child = grid->Child(i); child->Name() != "item")
            eng::Destroy(child);
}

// Returns null when the grid has no template. The copy takes the id as its name, which is how
// RemoveCardSkillIcon finds it again, and it is switched on because the template it comes from is
// kept hidden.
eng::Node* CopyTemplate(eng::Node* grid, int id, eng::Vec3 scale) {
    eng::Node* item = card_node::Find(grid, "item");
    if (!item)
        return nullptr;
    eng::Node* copy = grid->AddChild(item->Clone());
    copy->SetName(std::to_string(id));
    copy->SetLocalPosition({});
    copy->SetLocalScale(scale);
    copy->SetActive(true);
    return copy;
}

// An index outside the list gives null just like an emptied entry, so one null check in the caller
// covers both.
eng::Node* At(const std::vector<eng::NodeRef>& nodes, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= nodes.size())
        return nullptr;
    return nodes[static_cast<std::size_t>(index)].Get();
}

int IndexOf(const std::vector<eng::NodeRef>& nodes, const eng::Node& node) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].Get() == &node)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

void BattleViews::Build(eng::Node& root) {
    root_ = eng::NodeRef(&root);
    eng::Node* hero = card_node::Find(&root, "hero");
    if (!hero)
        hero = root.AddChild(BuildCardNode("hero"));
    hero_ = eng::NodeRef(hero);
    skillGrid_ = eng::NodeRef(IconGrid(root, "skill", true));
    cardSkillGrid_ = eng::NodeRef(IconGrid(root, "cardskilllist", false));
    eng::Node* list = card_node::Find(&root, "weaponlist");
    spareList_ = eng::NodeRef(list ? list : root.CreateChild("weaponlist"));
    // The layout's spare-weapon template stays hidden; its copies are shown.
    if (eng::Node* spare = root.Find("weaponitem"))
        spare->SetActive(false);
}

// Forgets the nodes by taking over a fresh object's members; it does not destroy them.
void BattleViews::Drop() {
    *this = BattleViews();
}

void BattleViews::ShowHeroName(std::string_view name) const {
    card_node::SetLabel(Hero(), "info/name", std::string(name));
}

// x 0 is the middle column, where GetCardPosition puts positions 3 and 8.
void BattleViews::PlaceHero() const {
    if (eng::Node* hero = Hero())
        hero->SetLocalPosition({0, BHero::heroY, 0});
}

void BattleViews::ShowHeroValues(int hp, int maxHp, int att) const {
    eng::Node* hero = Hero();
    if (!hero)
        return;
    card_node::SetLabel(hero, "info/hp", std::to_string(hp) + "/" + std::to_string(maxHp));
    // A positive value only sets the label; the weapon picture is switched on separately by
    // ShowHeroWeapon. At 0 or below both disappear.
    if (att > 0) {
        card_node::SetLabel(hero, "info/att", std::to_string(att));
        return;
    }
    card_node::SetLabel(hero, "info/att", "");
    card_node::SetShown(hero, "info/weapon", false);
}

eng::Node* BattleViews::ShowHeroWeapon() const {
    card_node::SetShown(Hero(), "info/weapon", true);
    return card_node::Find(Hero(), "info/weapon");
}

float BattleViews::OnScreenX(const eng::Node& hero, float x) {
    const eng::Node* card = hero.Find("info");
    const auto* widget = card ? card->GetComponent<eng::Widget>() : nullptr;
    if (!widget)
        return x;
    // The farthest the card's centre may stand from the middle. With a design width of 720 and a
    // card 180 wide it would be 360 - 90 - 4 = 266, so column 1 at -276 would move in to -266. The
    // card and its margins must fit the design width, since clamp needs a limit that is not
    // negative.
    const float limit = eng::UIRoot::kDesignWidth * 0.5f - widget->Width() * 0.5f - kEdgeMargin;
    return std::clamp(x, -limit, limit);
}

eng::Vec3 BattleViews::MoveHero(int pos) const {
    eng::Node* hero = Hero();
    if (!hero)
        return {};
    // Read before the move, because the node jumps to its new place at once and the caller needs
    // the old one to show a walk.
    const eng::Vec3 from = hero->LocalPosition();
    hero->SetLocalPosition({OnScreenX(*hero, GetCardPosition(pos).x), BHero::heroY, 0});
    return from;
}

void BattleViews::ClearSkillIcons() {
    ClearIcons(skillGrid_.Get());
    ClearIcons(cardSkillGrid_.Get());
    skills_.clear();
}

eng::Node* BattleViews::AddSkillIcon(int index, int id) {
    eng::Node* icon = CopyTemplate(skillGrid_.Get(), id, {1, 1, 1});
    // Icons may arrive in any order: index 2 on an empty list grows it to 3 entries and leaves 0
    // and 1 empty. A negative index still makes an icon, but it is not recorded and SkillOfIcon
    // will not find it.
    if (index >= 0 && static_cast<std::size_t>(index) >= skills_.size())
        skills_.resize(static_cast<std::size_t>(index) + 1);
    if (index >= 0)
        skills_[static_cast<std::size_t>(index)] = eng::NodeRef(icon);
    return icon;
}

void BattleViews::ArrangeSkillIcons() const {
    eng::Node* grid = skillGrid_.Get();
    card_node::SetShown(grid, "item", false);
    RepositionGrid(grid);
}

eng::Node* BattleViews::SkillIcon(int index) const {
    return At(skills_, index);
}

eng::Node* BattleViews::SkillCharge(int index) const {
    return card_node::Find(SkillIcon(index), "Label");
}

void BattleViews::ShowSkillCharge(int index, std::string_view text) const {
    if (eng::Node* label = SkillCharge(index))
        card_node::SetLabel(label, "", std::string(text));
}

void BattleViews::HideSkillCharge(int index) const {
    if (eng::Node* label = SkillCharge(index))
        label->SetActive(false);
}

int BattleViews::SkillOfIcon(const eng::Node& node) const {
    return IndexOf(skills_, node);
}

// Takes x from the icon and y from its grid: an icon at (50, 10) in a grid at (20, -300) gives
// (50, -300).
eng::Vec3 BattleViews::SkillEffectFrom(int index) const {
    const eng::Node* icon = SkillIcon(index);
    if (!icon)
        return {};
    const eng::Node* parent = icon->Parent();
    return {icon->LocalPosition().x, parent ? parent->LocalPosition().y : 0.0f, 0.0f};
}

eng::Vec3 BattleViews::SkillCoinFrom(int index) const {
    const eng::Node* icon = SkillIcon(index);
    if (!icon)
        return {};
    // Adds the grid's offset to the icon's on both axes, so the same icon at (50, 10) in a grid at
    // (20, -300) gives (70, -290).
    eng::Vec3 from = icon->LocalPosition();
    if (const eng::Node* parent = icon->Parent())
        from = from + parent->LocalPosition();
    return from;
}

// Unlike AddSkillIcon, this lays out the grid at once and keeps no entry of its own; the id in the
// node's name is the only way back to the icon.
eng::Node* BattleViews::AddCardSkillIcon(int id) const {
    eng::Node* grid = cardSkillGrid_.Get();
    eng::Node* icon = CopyTemplate(grid, id, {0, 0, 0});
    RepositionGrid(grid);
    return icon;
}

void BattleViews::RemoveCardSkillIcon(int id) const {
    eng::Node* grid = cardSkillGrid_.Get();
    if (eng::Node* icon = grid ? grid->Find(std::to_string(id)) : nullptr) {
        eng::Destroy(icon);
        RepositionGrid(grid);
    }
}

eng::Vec3 BattleViews::CardSkillGridPosition() const {
    const eng::Node* grid = cardSkillGrid_.Get();
    return grid ? grid->LocalPosition() : eng::Vec3{};
}

eng::Node* BattleViews::AddSpareWeapon(int att) {
    eng::Node* list = spareList_.Get();
    eng::Node* root = Root();
    if (!list || !root)
        return nullptr;
    // The screen's spare-weapon template gives the look; without one the button is bare.
    const eng::Node* look = root->Find("weaponitem");
    std::unique_ptr<eng::Node> button = look ? look->Clone() : BuildCardNode("weaponitem");
    // The bare button needs its own Label child for the value written below.
    if (!look)
        button->CreateChild("Label")->AddComponent<eng::Label>();
    eng::Node* node = list->AddChild(std::move(button));
    node->SetActive(true);
    card_node::SetLabel(node, "Label", std::to_string(att));
    // Recorded before arranging, so that the new button gets its place at the end of the row.
    spares_.emplace_back(node);
    ArrangeSpares();
    return node;
}

void BattleViews::RemoveSpareWeapon(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= spares_.size())
        return;
    if (eng::Node* node = spares_[static_cast<std::size_t>(index)].Get())
        eng::Destroy(node);
    // Later buttons move down one index and one place: after removing 1 of three, the old 2
    // becomes 1 and stands at x 90. Indexes held by a caller must follow the same shift.
    spares_.erase(spares_.begin() + index);
    ArrangeSpares();
}

void BattleViews::ClearSpareWeapons() {
    for (const eng::NodeRef& ref : spares_)
        if (eng::Node* node = ref.Get())
            eng::Destroy(node);
    spares_.clear();
}

void BattleViews::ArrangeSpares() const {
    float x = 0;
    for (const eng::NodeRef& ref : spares_) {
        if (eng::Node* node = ref.Get())
            node->SetLocalPosition({x, 0, 0});
        // Advances for an emptied entry too, so each button's place depends only on its index.
        x += kSpareSpacing;
    }
}

int BattleViews::SpareOfButton(const eng::Node& node) const {
    return IndexOf(spares_, node);
}

eng::Vec3 BattleViews::SellAreaFrom() const {
    const eng::Node* from = card_node::Find(Root(), "sellweaponeffect");
    return from ? from->LocalPosition() : eng::Vec3{};
}

}  // namespace game
