#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/LanguageList.h"
#include "game/tables/TableTypes.h"
#include "game/tables/TextIds.h"

namespace game {

class DataManager;

// The interface texts in the current language, on top of the language table.
class Language {
  public:
    // The settings-store key of the chosen language number.
    static constexpr std::string_view LanguageTag = "Language";

    // The current language number (1 to 14); 0 is taken as 1.
    static inline std::int32_t Type = 1;

    // Display names by language number; number 0 repeats the first language.
    static constexpr auto lt = [] {
        std::array<std::string_view, kLanguageCount + 1> names{};
        names[0] = kLanguages[0].displayName;
        for (std::size_t i = 0; i < kLanguageCount; ++i)
            names[i + 1] = kLanguages[i].displayName;
        return names;
    }();

    static constexpr std::int32_t youxishezhi = TextIds::youxishezhi;
    static constexpr std::int32_t guangbi = TextIds::guangbi;
    static constexpr std::int32_t kaiqi = TextIds::kaiqi;
    static constexpr std::int32_t yinyue = TextIds::yinyue;
    static constexpr std::int32_t yinxiao = TextIds::yinxiao;
    static constexpr std::int32_t BackTip = TextIds::BackTip;
    static constexpr std::int32_t xuanze = TextIds::xuanze;
    static constexpr std::int32_t yixuanze = TextIds::yixuanze;
    static constexpr std::int32_t choiceskilltip = TextIds::choiceskilltip;
    static constexpr std::int32_t shengjichenggong = TextIds::shengjichenggong;
    static constexpr auto chengjiu = TextIds::chengjiu;
    static constexpr std::int32_t liliang = TextIds::liliang;
    static constexpr std::int32_t nengliang = TextIds::nengliang;
    static constexpr auto teachTitle = TextIds::teachTitle;
    static constexpr auto teachinfo = TextIds::teachinfo;
    static constexpr std::int32_t EndTip1 = TextIds::EndTip1;
    static constexpr std::int32_t zuigaojilu = TextIds::zuigaojilu;
    static constexpr std::int32_t EndTip3 = TextIds::EndTip3;
    static constexpr std::int32_t EndTip4 = TextIds::EndTip4;
    static constexpr std::int32_t EndTip5 = TextIds::EndTip5;
    static constexpr std::int32_t jinbibuzu = TextIds::jinbibuzu;
    static constexpr std::int32_t jiesuo = TextIds::jiesuo;
    static constexpr std::int32_t skilltip = TextIds::skilltip;
    static constexpr std::int32_t weijiesuo = TextIds::weijiesuo;
    static constexpr std::int32_t zuigaodengji = TextIds::zuigaodengji;
    static constexpr std::int32_t shengji = TextIds::shengji;
    static constexpr std::int32_t zanweijiesuo = TextIds::zanweijiesuo;
    static constexpr auto stageTip = TextIds::stageTip;
    static constexpr std::int32_t jixutiaozhan = TextIds::jixutiaozhan;
    static constexpr std::int32_t jinbi = TextIds::jinbi;
    static constexpr std::int32_t fuhuo = TextIds::fuhuo;
    static constexpr std::int32_t jiesuochenggong = TextIds::jiesuochenggong;
    static constexpr std::int32_t guankanyige = TextIds::guankanyige;

    // The text of `id` in the current language, with every "\n" pair turned into a line feed.
    // Id 0 is the empty text; an id without a row logs an error and gives the empty text. A row
    // without a text for the current language gives its first text.
    static std::string GetLanguage(std::int32_t id);
    // The same from the tables given, for a caller handed its tables.
    static std::string GetLanguage(const DataManager& tables, std::int32_t id);
    // Texts that are already localised pass through unchanged.
    static std::string GetLanguage(std::string_view text) { return std::string(text); }
    // The display name of the current language; the first language's for an unknown number.
    static std::string GetLanguageName();
    // Achievement text 0 to 8 and stage tip 0 to 5; the empty text outside those.
    static std::string GetChegnjiuTip(std::int32_t i);
    static std::string GetStageTip(std::int32_t i);
    static std::string GetStageTip(const DataManager& tables, std::int32_t i);
    // Localises the name, description and lock text of every entity row that names a text id.
    static void ChangeConfigString();
    // The fixed text of a label in the current language: every text row with id 2000 or more,
    // in table order, whose first text equals the text at that point replaces it.
    static std::string TranslateLabelText(std::string_view text);
    static void Init() {}

    // Back to language 1 and no label rows gathered (tests).
    static void Reset();

  private:
    static inline std::vector<LanguageConfig> changList;
};

}  // namespace game
