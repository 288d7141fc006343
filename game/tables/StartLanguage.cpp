/*
 * Chooses the language number to start with and translates between numbers, codes and locale
 * names. StartLanguage prefers a valid stored number, then the first recognised name in the system
 * locale, then English. LanguageOfLocale does the matching for both StartLanguage and
 * LanguageOfCode, and its 0 means not recognised.
 */
#include "game/tables/StartLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "game/tables/LanguageList.h"

namespace game {
namespace {

// Has to stay equal to the number of "en" in kLanguages.
constexpr int kEnglish = 3;

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// Encoding and modifier are cut off, then case and separator are evened out: "pt-BR.UTF-8" becomes
// "pt_br", its base "pt" matches, and the result is 11.
int LanguageOfLocale(std::string_view locale) {
    std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    std::replace(name.begin(), name.end(), '-', '_');
    if (name == "c" || name == "posix")
        return kEnglish;
    const std::string base = name.substr(0, name.find('_'));
    // Chinese is settled by script or region, as the listed codes carry a script and never equal
    // the bare "zh". "zh_HK" gives 2 and "zh_SG" gives 1.
    if (base == "zh") {
        const bool traditional = name.find("hant") != std::string::npos || name == "zh_tw" ||
                                 name == "zh_hk" || name == "zh_mo";
        return traditional ? 2 : 1;
    }
    for (const LanguageInfo& info : kLanguages) {
        if (base == info.code)
            return info.number;
    }
    return 0;
}

// The order of names is the precedence, and a variable set to nothing counts as unset. The lookup
// is a parameter, so callers can supply other values.
std::string SystemLocale(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* value = getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}

std::string SystemLocale() {
    return SystemLocale([](const char* name) { return std::getenv(name); });
}

int StartLanguage(std::optional<int> stored, std::string_view systemLocale) {
    if (stored && *stored >= 1 && *stored <= static_cast<int>(kLanguageCount))
        return *stored;
    // The locale may be a colon-separated list. With "xx:de" the first item gives 0, and the
    // second gives 8. Empty items also give 0 and are passed over.
    std::string_view rest = systemLocale;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const int number = LanguageOfLocale(rest.substr(0, colon));
        if (number >= 1)
            return number;
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return kEnglish;
}

// Listed codes are tried first, ignoring case; other spellings such as "en_GB" then go through
// LanguageOfLocale.
std::optional<int> LanguageOfCode(std::string_view code) {
    const std::string lower = Lower(code);
    for (const LanguageInfo& info : kLanguages) {
        if (lower == Lower(info.code))
            return info.number;
    }
    // "C" names no language a player would pick on purpose.
    if (lower == "c" || lower == "posix" || lower.empty())
        return std::nullopt;
    const int number = LanguageOfLocale(code);
    if (number >= 1)
        return number;
    return std::nullopt;
}

std::string LanguageCodes() {
    std::string out;
    for (const LanguageInfo& info : kLanguages) {
        if (!out.empty())
            out += ", ";
        out += info.code;
    }
    return out;
}

}  // namespace game
