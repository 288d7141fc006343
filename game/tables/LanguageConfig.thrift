// One interface text in every language; element n-1 of `lang` is language number n.
namespace cpp game

struct LanguageConfig {
  1: required i32 id
  2: optional list<string> lang
}

struct LanguageConfigTable {
  1: required list<LanguageConfig> Data
}
