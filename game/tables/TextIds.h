#pragma once

#include <array>
#include <cstdint>

// Ids of the interface texts the game asks the language table for, by the names the
// localisation uses for them.
namespace game::TextIds {

inline constexpr std::int32_t youxishezhi = 1000;  // youxi shezhi: game settings
inline constexpr std::int32_t guangbi = 1001;      // guanbi: off
inline constexpr std::int32_t kaiqi = 1002;        // kaiqi: on
inline constexpr std::int32_t yinyue = 1003;       // yinyue: music
inline constexpr std::int32_t yinxiao = 1004;      // yinxiao: sound
inline constexpr std::int32_t BackTip = 1005;
inline constexpr std::int32_t xuanze = 1006;    // xuanze: choose
inline constexpr std::int32_t yixuanze = 1007;  // yi xuanze: chosen
inline constexpr std::int32_t choiceskilltip = 1008;
inline constexpr std::int32_t shengjichenggong = 1009;  // shengji chenggong: level up!
// Chengjiu: achievement descriptions, by achievement index 0 to 8.
inline constexpr std::array<std::int32_t, 9> chengjiu{1010, 1011, 1012, 1013, 1014,
                                                      1015, 1016, 1017, 1018};
inline constexpr std::int32_t liliang = 1019;    // liliang: power
inline constexpr std::int32_t nengliang = 1020;  // nengliang: energy
// Tutorial step titles and texts, by step 0 to 6.
inline constexpr std::array<std::int32_t, 7> teachTitle{1021, 1022, 1023, 1024, 1025, 1026, 1027};
inline constexpr std::array<std::int32_t, 7> teachinfo{1028, 1029, 1030, 1031, 1032, 1033, 1034};
inline constexpr std::int32_t EndTip1 = 1035;
inline constexpr std::int32_t zuigaojilu = 1036;  // zuigao jilu: best score
inline constexpr std::int32_t EndTip3 = 1037;
inline constexpr std::int32_t EndTip4 = 1038;
inline constexpr std::int32_t EndTip5 = 1039;
inline constexpr std::int32_t jinbibuzu = 1040;  // jinbi buzu: not enough gold
inline constexpr std::int32_t jiesuo = 1041;     // jiesuo: unlocked
inline constexpr std::int32_t skilltip = 1042;
inline constexpr std::int32_t weijiesuo = 1043;     // wei jiesuo: locked
inline constexpr std::int32_t zuigaodengji = 1044;  // zuigao dengji: highest level
inline constexpr std::int32_t shengji = 1045;       // shengji: level up
inline constexpr std::int32_t zanweijiesuo = 1046;  // zanwei jiesuo: not unlocked yet
// Tips of stages 307 to 312, by stage minus 307.
inline constexpr std::array<std::int32_t, 6> stageTip{1047, 1048, 1049, 1050, 1051, 1052};
inline constexpr std::int32_t jixutiaozhan = 2025;     // jixu tiaozhan: keep going
inline constexpr std::int32_t jinbi = 2027;            // jinbi: gold
inline constexpr std::int32_t fuhuo = 2028;            // fuhuo: revived
inline constexpr std::int32_t jiesuochenggong = 2032;  // jiesuo chenggong: unlocked!
inline constexpr std::int32_t guankanyige = 2034;      // guankan yige: watch a video
// Asked for by number: the settings screen's tip line (also tutorial text 5) and the story.
inline constexpr std::int32_t settingsTip = 1033;
inline constexpr std::int32_t story = 1999;
// The headline of a content update that refused or failed something.
inline constexpr std::int32_t updateRefused = 1140;
// The run history and the records screen.
inline constexpr std::int32_t historyDamaged = 1300;
inline constexpr std::int32_t recordBest = 1301;
inline constexpr std::int32_t recordMedian = 1302;
inline constexpr std::int32_t recordRuns = 1303;
inline constexpr std::int32_t recordScore = 1304;
inline constexpr std::int32_t recordTurns = 1305;
inline constexpr std::int32_t recordGaveUp = 1306;
inline constexpr std::int32_t recordTurnEnd = 1307;
inline constexpr std::int32_t recordRevived = 1308;
inline constexpr std::int32_t recordSeed = 1309;
// Spending safety: "{0}" is the price, "{1}" the gold the player has.
inline constexpr std::int32_t spendConfirm = 1310;
// The reward video's daily cap is reached.
inline constexpr std::int32_t videoCapReached = 1311;
// "How to play": the tutorial comes back at the next run.
inline constexpr std::int32_t tutorialAgain = 1312;
// The numbers of the card information; "{0}" is the number.
inline constexpr std::int32_t infoWeaponLoses = 1313;
inline constexpr std::int32_t infoBareHanded = 1314;
inline constexpr std::int32_t infoHealsSelf = 1315;
inline constexpr std::int32_t infoHealsOther = 1316;
inline constexpr std::int32_t infoSteals = 1317;
// Seeds and the daily run. "{0}" is a day, a score or a gold amount as each text says.
inline constexpr std::int32_t seedHint = 1320;
inline constexpr std::int32_t seedNone = 1321;
inline constexpr std::int32_t dailyTodayBest = 1322;
inline constexpr std::int32_t dailyNotPlayed = 1323;
// "{0}" the day, "{1}" the stage, "{2}" the seed.
inline constexpr std::int32_t dailyAsk = 1324;
// "{0}" the score of the day's scored try.
inline constexpr std::int32_t dailyAskAgain = 1325;
inline constexpr std::int32_t dailyDamaged = 1326;
inline constexpr std::int32_t dailyScored = 1327;
inline constexpr std::int32_t dailyPractice = 1328;
inline constexpr std::int32_t dailyTag = 1329;
inline constexpr std::int32_t seedAgain = 2110;
inline constexpr std::int32_t dailyButton = 2111;
inline constexpr std::int32_t seedType = 2112;
// An interrupted run: "{0}" the stage, "{1}" the turns played, "{2}" the run's gold.
inline constexpr std::int32_t resumeAsk = 1390;
inline constexpr std::int32_t resumeDamaged = 1391;
inline constexpr std::int32_t resumeFailed = 1392;
// A completed turn could not be written: the run cannot be resumed if the game stops.
inline constexpr std::int32_t resumeUnwritten = 1393;

// Every id above once, in ascending order; the shipped texts must cover all of them.
inline constexpr auto kAll = [] {
    std::array<std::int32_t, 95> ids{};
    std::size_t n = 0;
    for (std::int32_t id = 1000; id <= 1052; ++id) {
        ids[n++] = id;
    }
    ids[n++] = 1140;
    for (std::int32_t id = 1300; id <= 1317; ++id) {
        ids[n++] = id;
    }
    for (std::int32_t id = 1320; id <= 1329; ++id) {
        ids[n++] = id;
    }
    for (std::int32_t id = 1390; id <= 1393; ++id) {
        ids[n++] = id;
    }
    for (std::int32_t id : {1999, 2025, 2027, 2028, 2032, 2034, 2110, 2111, 2112}) {
        ids[n++] = id;
    }
    return ids;
}();

}  // namespace game::TextIds
