#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace game {

// The battle screen's nodes for the hero, the hero-skill and card-skill icons and the spare
// weapons: made under the screen's root and written as the rules tell the presenter.
class BattleViews {
  public:
    // The hero's card, wider than a board card, keeps this far from the screen's edges.
    static constexpr float kEdgeMargin = 4.0f;
    // Spare-weapon buttons stand this far apart.
    static constexpr float kSpareSpacing = 90.0f;

    // The hero card, the icon grids with their hidden templates and the spare-weapon list under
    // `root`, each made when the layout lacks it.
    void Build(eng::Node& root);
    void Drop();
    eng::Node* Root() const { return root_.Get(); }

    eng::Node* Hero() const { return hero_.Get(); }
    void ShowHeroName(std::string_view name) const;
    void PlaceHero() const;
    // The health label, and the weapon value with its picture, hidden for 0.
    void ShowHeroValues(int hp, int maxHp, int att) const;
    // The weapon picture's node, shown.
    eng::Node* ShowHeroWeapon() const;
    // Puts the hero over board position `pos`; answers where it stood.
    eng::Vec3 MoveHero(int pos) const;
    // `x` moved in just enough for the hero's card to stay whole on the screen.
    static float OnScreenX(const eng::Node& hero, float x);

    void ClearSkillIcons();
    // A copy of the skill template for hero skill `index` (named by its id), for its picture.
    eng::Node* AddSkillIcon(int index, int id);
    void ArrangeSkillIcons() const;
    eng::Node* SkillIcon(int index) const;
    eng::Node* SkillCharge(int index) const;
    void ShowSkillCharge(int index, std::string_view text) const;
    void HideSkillCharge(int index) const;
    // The hero skill whose icon is `node`, or -1.
    int SkillOfIcon(const eng::Node& node) const;
    // Where effects sent from a skill's icon start, and where its coins start, local to the
    // effect parent.
    eng::Vec3 SkillEffectFrom(int index) const;
    eng::Vec3 SkillCoinFrom(int index) const;

    // A copy of the card-skill template named by `id`, grown from nothing by its pulse.
    eng::Node* AddCardSkillIcon(int id) const;
    void RemoveCardSkillIcon(int id) const;
    eng::Vec3 CardSkillGridPosition() const;

    // A button copied from the layout's "weaponitem" showing `att`, at the end of the list.
    eng::Node* AddSpareWeapon(int att);
    void RemoveSpareWeapon(int index);
    void ClearSpareWeapons();
    // The spare weapon whose button is `node`, or -1.
    int SpareOfButton(const eng::Node& node) const;
    // Where the coins of a sold weapon start.
    eng::Vec3 SellAreaFrom() const;

  private:
    void ArrangeSpares() const;

    eng::NodeRef root_;
    eng::NodeRef hero_;
    eng::NodeRef skillGrid_;
    eng::NodeRef cardSkillGrid_;
    eng::NodeRef spareList_;
    std::vector<eng::NodeRef> skills_;
    std::vector<eng::NodeRef> spares_;
};

}  // namespace game
