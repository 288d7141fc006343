/*
 * Lets tests play battles without a screen and read back what the battle logic asked to show.
 * RecordingPresenter turns sounds, effects and animations into text lines in events, and keeps the
 * latest look of each card in views, keyed by serial. BattleFixture resets the shared game
 * instances, attaches the presenter, installs tables and advances time in fixed frames. A typical
 * test calls StartRun, replaces the cards with SetBoard, plays turns with Take and then asks the
 * presenter what it saw. Tables must be installed before a run starts, since the run draws its
 * cards from them.
 */
#include "tests/game/battle/BattleFixture.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/core/Time.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/core/GameEventMgr.h"
#include "game/core/TimerManager.h"
#include "game/player/GameData.h"
#include "game/tables/ThriftSerialize.h"
#include "tests/game/tables/TestTables.h"
#include "tools/tablec/SourceFolder.h"
#include "tools/tablec/TableCompiler.h"

namespace testing_battle {

using namespace game;

namespace {

// These words end up inside the recorded lines, which Saw and Count compare whole, so changing one
// breaks each test that expects it. A value outside the switch becomes a question mark.
const char* AnimName(ECardAnim anim) {
    switch (anim) {
        case ECardAnim::Born:
            return "born";
        case ECardAnim::Die:
            return "die";
        case ECardAnim::DieChange:
            return "diechange";
        case ECardAnim::BoxOpen:
            return "boxopen";
        case ECardAnim::Xipai1:
            return "xipai1";
        case ECardAnim::Xipai2:
            return "xipai2";
        case ECardAnim::Select:
            return "select";
        case ECardAnim::SelectPulse:
            return "select pulse";
        case ECardAnim::SelectBlue:
            return "select blue";
        case ECardAnim::HideSelect:
            return "hideselect";
        case ECardAnim::HitFlash:
            return "hit";
        case ECardAnim::Shake:
            return "shake";
        case ECardAnim::AttPulse:
            return "att pulse";
        case ECardAnim::HpPulse:
            return "hp pulse";
        case ECardAnim::FlipAway:
            return "flipaway";
        case ECardAnim::TurnFace:
            return "turnface";
    }
    return "?";
}

}  // namespace

// Records the card by its position at the time of the call, so a Die on position 3 reads "card 3
// die". The float argument is not recorded.
void RecordingPresenter::PlayCardAnim(const game::CardBase& card, ECardAnim anim, float) {
    events.push_back("card " + std::to_string(card.Pos) + " " + AnimName(anim));
}
void RecordingPresenter::PlayHeroAnim(ECardAnim anim) {
    events.push_back(std::string("hero ") + AnimName(anim));
}

// Place and timing are dropped. The card and hero effect methods write the same "effect" prefix,
// so a line tells which effect played but not where.
void RecordingPresenter::PlayEffectAt(std::string_view name, eng::Vec3, float, float) {
    events.push_back("effect " + std::string(name));
}
void RecordingPresenter::PlaySound(std::string_view name) {
    events.push_back("sound " + std::string(name));
}
void RecordingPresenter::PlayMusic(std::string_view name, float, bool) {
    events.push_back("music " + std::string(name));
}
void RecordingPresenter::PopWord(std::string_view text, std::string_view color) {
    events.push_back("word " + std::string(text) + " " + std::string(color));
}
void RecordingPresenter::ShowTopTip(std::string_view text) {
    events.push_back("toptip " + std::string(text));
}
void RecordingPresenter::RefreshSellArea(bool armed, std::string_view, int) {
    events.push_back(armed ? "sell armed" : "sell unarmed");
}
// tipShownFor follows each call, including the 0 that stands for no tip, while a line is recorded
// only for a real position. Tests can thus check the current tip without extra lines in events.
void RecordingPresenter::ShowChoiceTip(int heroPos) {
    tipShownFor = heroPos;
    if (heroPos)
        events.push_back("choicetip " + std::to_string(heroPos));
}
void RecordingPresenter::RunLost(int gold) {
    events.push_back("lost " + std::to_string(gold));
}

void RecordingPresenter::SendEffect(std::string_view name, int, const game::CardBase*, float) {
    events.push_back("send " + std::string(name));
}
void RecordingPresenter::OpenTip(std::string_view text) {
    events.push_back("tip " + std::string(text));
}
void RecordingPresenter::Confirm(std::string_view text, std::function<void(bool)> answer) {
    events.push_back("confirm " + std::string(text));
    // The callback is kept, not answered, so the test decides when and how the player replies. A
    // second question replaces the first one's callback.
    confirmAnswer = std::move(answer);
}
void RecordingPresenter::OpenCardInfo(const game::CardBase& card) {
    events.push_back("cardinfo " + std::to_string(card.Pos));
}

// Uses find so that asking about an unknown card does not add an entry, as the index operator in
// the setters would. Such a card gets a shared default view, and the returned reference is good
// only while its entry stays in views.
const RecordingPresenter::CardView& RecordingPresenter::ViewOf(const game::CardBase& card) const {
    static const CardView none;
    const auto found = views.find(card.Serial());
    return found == views.end() ? none : found->second;
}
void RecordingPresenter::ShowCard(const game::CardBase& card) {
    // Starting from a fresh view wipes what an earlier showing of the same serial left, such as a
    // hidden mark or an overlay.
    CardView view;
    view.shown = true;
    views[card.Serial()] = view;
}
void RecordingPresenter::ShowCardName(const game::CardBase& card) {
    views[card.Serial()].name = card.Name();
}
void RecordingPresenter::ShowCardValue(const game::CardBase& card, int value) {
    views[card.Serial()].value = std::to_string(value);
}
void RecordingPresenter::ShowCardTurns(const game::CardBase& card, int turns) {
    views[card.Serial()].turns = turns;
}
void RecordingPresenter::ShowCardPicture(const game::CardBase& card, bool shown) {
    views[card.Serial()].picture = shown;
}
void RecordingPresenter::TurnCardPicture(const game::CardBase& card, float degrees) {
    views[card.Serial()].turned = degrees;
}
// Only the presence of an overlay is tracked. Setting one also counts as showing it, until
// ShowCardOverlay turns it off.
void RecordingPresenter::SetCardOverlay(const game::CardBase& card, std::string_view) {
    views[card.Serial()].overlay = true;
}
void RecordingPresenter::ShowCardOverlay(const game::CardBase& card, bool shown) {
    views[card.Serial()].overlay = shown;
}
void RecordingPresenter::ShowCardSelect(const game::CardBase& card, bool shown) {
    views[card.Serial()].select = shown;
}
void RecordingPresenter::MoveCard(const game::CardBase& card, int from) {
    events.push_back("card " + std::to_string(card.Pos) + " moved from " + std::to_string(from));
}
// The entry stays in the map with its last name and value, so a test can still inspect a card
// after it has been hidden.
void RecordingPresenter::HideCard(const game::CardBase& card) {
    views[card.Serial()].hidden = true;
}
// Applies the same changes as the direct card methods, but from event data, where e.card is the
// serial used as key and a non-zero value means shown. Both routes write to views, so a change to
// one setter usually needs the matching case here.
void RecordingPresenter::PresentEvent(const game::BattleEvent& e) {
    using K = game::BattleEvent::Kind;
    switch (e.kind) {
        case K::CardShown:
            views[e.card] = CardView();
            views[e.card].shown = true;
            break;
        case K::CardsCleared:
            // Drops the views of all cards, after which ViewOf gives the default view until a card
            // is shown again.
            views.clear();
            break;
        case K::CardName:
            views[e.card].name = e.name;
            break;
        case K::CardValue:
            views[e.card].value = std::to_string(e.value);
            break;
        case K::CardTurns:
            views[e.card].turns = e.value;
            break;
        case K::CardPictureShown:
            views[e.card].picture = e.value != 0;
            break;
        case K::CardTurned:
            views[e.card].turned = e.angle;
            break;
        case K::CardOverlay:
            views[e.card].overlay = true;
            break;
        case K::CardOverlayShown:
            views[e.card].overlay = e.value != 0;
            break;
        case K::CardSelect:
            views[e.card].select = e.value != 0;
            break;
        case K::CardHidden:
            views[e.card].hidden = true;
            break;
        // Other kinds leave no trace, neither in views nor in events.
        default:
            break;
    }
}
void RecordingPresenter::PlayCardEffect(const game::CardBase&, std::string_view name, float) {
    events.push_back("effect " + std::string(name));
}
void RecordingPresenter::PlayEffectAtCard(const game::CardBase&, std::string_view name, float) {
    events.push_back("effect " + std::string(name));
}
void RecordingPresenter::PlayHeroEffect(std::string_view name, float) {
    events.push_back("effect " + std::string(name));
}
// Health 7 of 10 is kept as "7/10". An attack of 0 or less becomes an empty text, so tests can
// tell no attack from a shown number.
void RecordingPresenter::ShowHeroValues(int hp, int maxHp, int att) {
    heroHp = std::to_string(hp) + "/" + std::to_string(maxHp);
    heroAtt = att > 0 ? std::to_string(att) : "";
}
void RecordingPresenter::ClearSkillIcons() {
    skillIcons.clear();
    charges.clear();
    chargeHidden.clear();
    cardSkillIcons.clear();
}
void RecordingPresenter::AddSkillIcon(int index, int id, std::string_view) {
    // Icons may arrive in any order, so the list grows to fit: index 2 on an empty list makes
    // three slots, the first two holding default values. Negative indexes are ignored.
    if (index >= 0 && static_cast<std::size_t>(index) >= skillIcons.size())
        skillIcons.resize(static_cast<std::size_t>(index) + 1);
    if (index >= 0)
        skillIcons[static_cast<std::size_t>(index)] = id;
}
void RecordingPresenter::ShowSkillCharge(int index, std::string_view text) {
    charges[index] = text;
}
void RecordingPresenter::PlaySkillEffect(int, std::string_view name, float) {
    events.push_back("effect " + std::string(name));
}
void RecordingPresenter::AddCardSkillIcon(int id, std::string_view) {
    cardSkillIcons.push_back(id);
}
void RecordingPresenter::RemoveCardSkillIcon(int id) {
    // Removes a single match, so an id added twice stays listed once. An id that is not listed
    // changes nothing.
    if (const auto it = std::find(cardSkillIcons.begin(), cardSkillIcons.end(), id);
        it != cardSkillIcons.end())
        cardSkillIcons.erase(it);
}
void RecordingPresenter::AddSpareWeapon(int att, std::string_view) {
    spareWeapons.push_back(att);
}
void RecordingPresenter::RemoveSpareWeapon(int index) {
    // Later weapons move down one place, so an index is good only until the next removal.
    if (index >= 0 && static_cast<std::size_t>(index) < spareWeapons.size())
        spareWeapons.erase(spareWeapons.begin() + index);
}

bool RecordingPresenter::Saw(const std::string& line) const {
    return Count(line) > 0;
}
// Lines must match in full: "card 3 die" does not count "card 3 diechange".
int RecordingPresenter::Count(const std::string& line) const {
    return static_cast<int>(std::count(events.begin(), events.end(), line));
}

namespace {

// Builds a minimal table row whose name follows from its id, so row 505 is called "row505" in
// whatever the presenter records.
HeroConfig Row(int id, int skillType, std::string icon = "card_iconpkg") {
    HeroConfig row = testing_tables::Entity(id, {}, {}, skillType);
    row.__set_name("row" + std::to_string(id));
    row.__set_icon(std::move(icon));
    return row;
}

// DataManager is not reset here, so parsed tables can outlast a test. That is why StartRun asks
// whether the hero table is loaded before it installs rows.
void ResetSingletons() {
    BattleLogic::ResetInstance();
    TimerManager::ResetInstance();
    GameEventMgr::ResetInstance();
    GameData::ResetInstance();
}

}  // namespace

BattleFixture::BattleFixture() {
    ResetSingletons();
    // A fixed seed makes random draws repeat from run to run. Seeding and attaching the presenter
    // come after the reset, which discards the old BattleLogic.
    BattleFuncion::SetRandomSeed(1234);
    Logic().SetPresenter(&presenter);
}

BattleFixture::~BattleFixture() {
    // The logic holds a plain pointer to the presenter member. Resetting in the destructor body
    // ends the logic while that member is still alive.
    ResetSingletons();
}

void BattleFixture::NewCase() {
    ResetSingletons();
    Restart();
    BattleFuncion::SetRandomSeed(1234);
    Logic().SetPresenter(&presenter);
    // Assigning in place keeps the presenter's address, so the pointer just given to the logic
    // stays valid while lines and views from the previous case disappear.
    presenter = RecordingPresenter();
}

namespace {

std::vector<int> IdsOf(const std::vector<const game::HeroConfig*>& rows) {
    std::vector<int> ids;
    for (const game::HeroConfig* row : rows)
        ids.push_back(row->id);
    return ids;
}

}  // namespace

std::vector<int> BattleFixture::HeroIds() {
    return IdsOf(DataManager::Instance().GetHeroConfigList());
}

std::vector<int> BattleFixture::StageIds() {
    return IdsOf(DataManager::Instance().GetStageConfigList());
}

// Loads the tables the game ships with instead of the small ones from InstallRows. The sources are
// compiled, serialized and parsed again, so the data reaches DataManager as bytes. A failed
// assertion returns early, leaving later tables and the player untouched.
void BattleFixture::InstallShippedTables() {
    const char* source = std::getenv("TC_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "TC_TEST_SOURCE_DIR is not set";
    tablec::Sources sources;
    sources.tablesDir = std::string(source) + "/content/tables";
    sources.textsDir = std::string(source) + "/content/texts";
    // A result that converts to true means the folder could not be read, hence the negative
    // assertion.
    ASSERT_FALSE(tablec::ReadSourceFolder(sources.tablesDir, sources.tables));
    ASSERT_FALSE(tablec::ReadSourceFolder(sources.textsDir, sources.texts));
    const auto compiled = tablec::Compile(sources);
    ASSERT_TRUE(compiled.Ok());
    DataManager& tables = DataManager::Instance();
    tables.ParseTable(ETXT_NAME::HeroConfig,
                      game::ThriftSerialize::Serialize(compiled.tables.hero));
    tables.ParseTable(ETXT_NAME::SceneConfig,
                      game::ThriftSerialize::Serialize(compiled.tables.scene));
    tables.ParseTable(ETXT_NAME::LanguageConfig,
                      game::ThriftSerialize::Serialize(compiled.tables.language));
    GameData& player = GameData::Instance();
    player.Init();
    player.TeachID = 1;
    // Gives the player each row of the hero list, which is why the tables are parsed first.
    for (const HeroConfig* row : tables.GetHeroConfigList())
        player.AddHero(row->id);
}

SceneConfig BattleFixture::Scene(int id, std::vector<int> monsterIds, std::vector<int> monsterPct,
                                 int otherPct, std::vector<int> otherIds,
                                 std::vector<int> otherPctList) {
    SceneConfig scene;
    scene.__set_id(id);
    // The sizes are taken before the moves below empty the vectors. They give the per-card lists
    // the same length as the id lists.
    const std::size_t m = monsterIds.size();
    const std::size_t o = otherIds.size();
    scene.__set_monster_ids(std::move(monsterIds));
    scene.__set_monster_pct(std::move(monsterPct));
    // Equal minimum and maximum leave one possible value, 4 for monsters here and 2 for the other
    // cards below, so tests can rely on it.
    scene.__set_monsteratt_min(std::vector<int>(m, 4));
    scene.__set_monsteratt_max(std::vector<int>(m, 4));
    scene.__set_monster_num_max(std::vector<int>(m, 0));
    scene.__set_monster_totle_pct(otherPct);
    scene.__set_other_ids(std::move(otherIds));
    scene.__set_other_pct(std::move(otherPctList));
    scene.__set_other_min(std::vector<int>(o, 2));
    scene.__set_other_max(std::vector<int>(o, 2));
    return scene;
}

// Builds a small entity table and a scene table in which ids follow from types, so a test can name
// a row by arithmetic. heroSkill becomes the type of hero row 1.
void BattleFixture::InstallRows(int heroSkill, std::vector<SceneConfig> scenes) {
    std::vector<HeroConfig> rows;
    HeroConfig hero = Row(1, heroSkill, "hero1_iconpkg");
    hero.__set_att_value({10});
    hero.__set_level_att({1});
    hero.__set_start_weapon(400);
    rows.push_back(hero);
    // Types 0 to 10 become rows 400 to 410. The hero's start weapon, row 400, is the first of them
    // and must exist for a run to equip it.
    for (int type = 0; type <= 10; ++type)
        rows.push_back(Row(400 + type, type));
    // Card kinds with the shipped tuning: value range, then chest chance, fuse or payouts.
    const std::map<int, std::vector<int>> tuning{
        {500, {5, 10, 80}}, {501, {5, 10, 80}}, {502, {5, 8}},     {503, {3, 6}},
        {504, {3, 6}},      {505, {3, 7}},      {509, {5, 10, 5}}, {512, {5, 10, 3, 5, 10}},
        {513, {5, 10, 5}}};
    for (int id = 500; id <= 514; ++id) {
        HeroConfig kind = Row(id, 0);
        const auto tuned = tuning.find(id);
        // Kinds missing from the tuning map fall back to 5 and 10: row 505 gets 3 and 7, while row
        // 506 gets the fallback.
        kind.__set_att_value(tuned != tuning.end() ? tuned->second : std::vector<int>{5, 10});
        rows.push_back(kind);
    }
    for (int id = 516; id <= 520; ++id)
        rows.push_back(Row(id, 0));
    rows.push_back(Row(kStage, 0));
    // Hero skills: row 100 + EBattleSkillType, power 3 and 5 charges at level 1.
    for (int type = 1; type <= 9; ++type) {
        HeroConfig skill = Row(kSkillOfType + type, type, "skill_iconpkg");
        skill.__set_att_value({3, 5});
        skill.__set_desc("desc" + std::to_string(type));
        rows.push_back(skill);
    }
    for (int id : {600, 601, 602, 603, 615, 621, 623})
        rows.push_back(Row(id, 0));
    rows.push_back(Row(617, EMType_zhizhu, "spider_iconpkg"));
    // Gives one monster row for each type from 0 to 17, so a test can pick a behaviour by adding
    // the type to kMonsterOfType.
    for (int type = 0; type <= 17; ++type)
        rows.push_back(Row(kMonsterOfType + type, type));
    testing_tables::InstallEntities(std::move(rows));
    // Without scenes from the caller, one scene with monster 600 and other card 505 is used. Both
    // ids have rows above, as a scene's ids need.
    if (scenes.empty())
        scenes.push_back(Scene(1, {600}, {10}, 50, {505}, {10}));
    SceneConfigTable table;
    table.__set_Data(std::move(scenes));
    DataManager::Instance().ParseTable(ETXT_NAME::SceneConfig,
                                       game::ThriftSerialize::Serialize(table));
}

void BattleFixture::StartRun(int heroSkill) {
    // Tables that are already loaded are kept, and heroSkill then has no effect. A test that needs
    // its own rows calls InstallRows before this.
    if (!DataManager::Instance().IsTableLoaded(ETXT_NAME::HeroConfig))
        InstallRows(heroSkill);
    GameData& player = GameData::Instance();
    player.Init();
    player.TeachID = 1;
    // Hero skills are chosen by the tests that play them.
    player.SelectSkillList.clear();
    Logic().InitNewBattle(game::BattleLogic::ERunClock::Timers);
    // The result is not checked here, so a run that fails to reach a choice shows up only in the
    // test's own expectations.
    RunUntilSettled();
}

void BattleFixture::Step(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
        // The frame time is set first, so that the timers and the logic tick after it work with
        // this frame's 0.05 s.
        eng::Time::BeginFrame(0.05f);
        TimerManager::Instance().OnUpdate();
        Logic().Tick();
    }
}

// Runs frames until the player may choose or the battle is over, and returns false when the time
// runs out. The state is read after a frame, so a click just made gets at least one frame to take
// effect.
bool BattleFixture::RunUntilSettled(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) {
        Step(0.05f);
        if (Logic().battleState == EBattle_choice || Logic().battleState == EBattle_end)
            return true;
    }
    return false;
}

// Plays one whole turn: the click starts it and the wait carries it to the next choice or the end.
// A turn that hangs fails the test here.
void BattleFixture::Take(int pos) {
    Logic().CardClickAt(pos);
    ASSERT_TRUE(RunUntilSettled()) << "turn did not settle";
}

namespace {

EFaceType Face(const std::string& name) {
    static const std::map<std::string, EFaceType> faces{
        {"right", EFace_right}, {"down", EFace_down}, {"left", EFace_left}, {"up", EFace_up}};
    // An unknown word throws from at, which stops the test instead of quietly choosing a
    // direction.
    return faces.at(name);
}

// Only the monster, weapon and skill kinds use id. The others are built from their position alone.
std::shared_ptr<CardBase> MakeCard(BattleLogic& logic, const std::string& kind, int id, int pos) {
    if (kind == "monster")
        return std::make_shared<Monster>(logic, id, pos);
    if (kind == "weapon")
        return std::make_shared<Weapon>(logic, id, pos);
    if (kind == "skill")
        return std::make_shared<CardSkill>(logic, id, pos);
    if (kind == "gold")
        return std::make_shared<Gold>(logic, pos);
    if (kind == "gem")
        return std::make_shared<Hongbaoshi>(logic, pos);
    if (kind == "cure")
        return std::make_shared<Cure>(logic, pos);
    if (kind == "poison")
        return std::make_shared<poison>(logic, pos);
    if (kind == "spikes")
        return std::make_shared<Jianci>(logic, pos);
    if (kind == "fire")
        return std::make_shared<Penhuoqi>(logic, pos);
    if (kind == "trap")
        return std::make_shared<Xianjin>(logic, pos);
    if (kind == "bomb")
        return std::make_shared<Zhadan>(logic, pos);
    if (kind == "tnt")
        return std::make_shared<Zhayao>(logic, pos);
    if (kind == "shuffle")
        return std::make_shared<Xipai>(logic, pos);
    if (kind == "gate")
        return std::make_shared<ChuanSongMen>(logic, pos);
    if (kind == "mine")
        return std::make_shared<JinKuang>(logic, pos);
    if (kind == "goodbox")
        return std::make_shared<BoxGood>(logic, pos);
    if (kind == "badbox")
        return std::make_shared<BoxBad>(logic, pos);
    if (kind == "null")
        return std::make_shared<NullCald>(logic, pos);
    // The failure is recorded, but a card is still returned, so SetBoard can finish without a null
    // pointer.
    ADD_FAILURE() << "unknown card kind " << kind;
    return std::make_shared<NullCald>(logic, pos);
}

// Must agree with the MakeCard branches that pass id. A kind left out here would have its row
// number read as an attack value.
bool TakesRow(const std::string& kind) {
    return kind == "monster" || kind == "weapon" || kind == "skill";
}

}  // namespace

// Replaces the whole board from a text such as "1:monster 600 5, 3:gold 4; hp=7 weapon=400/3".
// That puts a monster of row 600 with attack 5 on position 1 and gold worth 4 on position 3, then
// gives the hero 7 health and a weapon of row 400 with attack 3. Cards are separated by commas,
// and the hero part follows the semicolon.
void BattleFixture::SetBoard(const std::string& description) {
    BattleLogic& logic = Logic();
    // Old cards are finished while the list still holds them. The last clicked card is dropped
    // too, as it would refer to a card no longer on the board.
    for (const auto& card : logic.cardList)
        card->finish();
    logic.cardList.clear();
    logic.lastClickCard.reset();
    const auto split = description.find(';');
    const std::string cardsPart = description.substr(0, split);
    const std::string heroPart = split == std::string::npos ? "" : description.substr(split + 1);

    std::map<int, std::shared_ptr<CardBase>> board;
    std::stringstream cards(cardsPart);
    std::string item;
    while (std::getline(cards, item, ',')) {
        std::stringstream words(item);
        std::string head;
        // Skips blank items, so an empty description or a trailing comma is allowed.
        if (!(words >> head))
            continue;
        const auto colon = head.find(':');
        const int pos = std::stoi(head.substr(0, colon));
        const std::string kind = head.substr(colon + 1);
        std::vector<std::string> rest;
        for (std::string w; words >> w;)
            rest.push_back(w);
        std::size_t next = 0;
        int id = 0;
        if (TakesRow(kind))
            id = std::stoi(rest.at(next++));
        // The row id has been consumed by now, so in "monster 600 5" the loop below starts at the
        // 5.
        auto card = MakeCard(logic, kind, id, pos);
        for (; next < rest.size(); ++next) {
            const std::string& w = rest[next];
            const auto eq = w.find('=');
            // A bare number is short for att=, so "gold 4" and "gold att=4" give the same card.
            // Words apply in order, and the last attack given wins.
            if (eq == std::string::npos) {
                card->ReSetAtt(std::stoi(w));
                continue;
            }
            const std::string key = w.substr(0, eq);
            const std::string value = w.substr(eq + 1);
            // The casts for open and stolen are unchecked, so open belongs only on a trap and
            // stolen only on a monster. The out field takes the enum's number, not a name.
            if (key == "att")
                card->ReSetAtt(std::stoi(value));
            else if (key == "face")
                card->faceType = Face(value);
            else if (key == "out")
                card->outType = static_cast<EOutType>(std::stoi(value));
            else if (key == "cd")
                card->CD = std::stoi(value);
            else if (key == "open")
                static_cast<Xianjin&>(*card).Bshow = value == "1";
            else if (key == "stolen")
                static_cast<Monster&>(*card).gebulinJinbinum = std::stoi(value);
            else
                ADD_FAILURE() << "unknown field " << key;
        }
        // Refreshing comes after the fields are set, so the presenter gets the final values. If a
        // position is given twice, the later card replaces the earlier one in the map.
        card->RefreshInfo();
        board[pos] = card;
    }
    // Fills unnamed positions with null cards of attack 1 and adds cards in ascending order, so
    // position p sits at index p - 1. Positions outside 1 to 10 never reach cardList.
    for (int pos = 1; pos <= 10; ++pos) {
        if (!board.count(pos)) {
            board[pos] = std::make_shared<NullCald>(logic, pos);
            board[pos]->ReSetAtt(1);
        }
        logic.cardList.push_back(board[pos]);
    }

    // Health is filled before the hero words are read, so "max=20" alone raises the maximum but
    // leaves health at the old one. Maximum, position and weapon carry over from before unless the
    // text names them.
    Hero().HP = Hero().MaxHp;
    Hero().AiState = AState_noraml;
    std::stringstream heroWords(heroPart);
    for (std::string w; heroWords >> w;) {
        const auto eq = w.find('=');
        const std::string key = w.substr(0, eq);
        const std::string value = w.substr(eq + 1);
        BHero& hero = Hero();
        if (key == "hp") {
            hero.HP = std::stoi(value);
        } else if (key == "max") {
            hero.MaxHp = std::stoi(value);
        } else if (key == "pos") {
            logic.heroPos = std::stoi(value);
        } else if (key == "weapon") {
            if (value == "none") {
                hero.ShowWeapon(nullptr);
                continue;
            }
            // The text before the slash is the weapon's row and the text after it its attack, so
            // 400/3 reads as row 400 with attack 3.
            const auto slash = value.find('/');
            auto weapon = std::make_shared<Weapon>(logic, std::stoi(value.substr(0, slash)));
            weapon->ReSetAtt(std::stoi(value.substr(slash + 1)));
            hero.ShowWeapon(weapon);
        } else {
            ADD_FAILURE() << "unknown hero field " << key;
        }
    }
    Hero().RefreshInfo();
    // Setting up the board records lines of its own. Clearing them leaves only what the test does
    // next, while the card views just filled are kept.
    presenter.events.clear();
}

}  // namespace testing_battle
