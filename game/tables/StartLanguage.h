#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The language number of one locale name ("de_DE.UTF-8", "zh_TW", "pt-BR"), 0 when the
// game has no such language. "C" and "POSIX" are English: they ask for untranslated texts.
int LanguageOfLocale(std::string_view locale);

// The system locale the player asked for: the first set of LC_ALL, LC_MESSAGES, LANG and
// LANGUAGE (which may be a colon-separated list); empty when none is set.
std::string SystemLocale(const std::function<const char*(const char*)>& getenv);
std::string SystemLocale();

// The first language: the stored one when it is 1 to 14, else the first of the locale's
// entries the game has, else English.
int StartLanguage(std::optional<int> stored, std::string_view systemLocale);

// A language code as --lang takes it ("en", "zh-Hans", a locale name such as "de_DE"),
// case-insensitive; none when the game has no such language.
std::optional<int> LanguageOfCode(std::string_view code);

// The codes --lang takes, comma-separated, for error messages and the help.
std::string LanguageCodes();

}  // namespace game
