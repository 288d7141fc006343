#pragma once

namespace game {

// The screens; a member's name is its panel's name, node name and resource stem.
enum class EUILogicType : int {
    LoginUI = 0,
    LoadingUI = 1,
    MainUI = 2,
    MessageBoxUI = 3,
    GMUI = 4,
    PopWordUI = 5,
    HeroBodyRenderUI = 6,
    ChangeDayEffectUI = 7,
    EventUI = 8,
    MenuUI = 9,
    WaitLoadingUI = 10,
    GameSetUI = 11,
    BattleUI = 12,
    HeroInfoUI = 13,
    SkillInfoUI = 14,
    StageUI = 15,
    ChengjiuUI = 16,
    BattleEndUI = 17,
    CardInfoUI = 18,
    GushiUI = 19,
    TeachUI = 20,
    GoldMovieUI = 21,
    RecordsUI = 22,
    SeedUI = 23,
    Max = 24,
};

}  // namespace game
