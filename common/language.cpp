#include "common/language.h"

#include <cstdlib>

namespace korven {

std::optional<Language> languageNamed(std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (name.size() < 2) return std::nullopt;
  // The language ends where the country, the character set or a variant
  // begins ("_GB", "-US", ".UTF-8", "@quot").
  if (name.size() > 2 && lower(name[2]) >= 'a' && lower(name[2]) <= 'z') return std::nullopt;
  const char a = lower(name[0]);
  const char b = lower(name[1]);
  if (a == 'e' && b == 'n') return Language::English;
  if (a == 'd' && b == 'e') return Language::German;
  return std::nullopt;
}

std::optional<Language> firstLanguageNamed(std::string_view list) {
  while (!list.empty()) {
    const size_t colon = list.find(':');
    if (const auto found = languageNamed(list.substr(0, colon))) return found;
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return std::nullopt;
}

Language languageFromEnvironment(const LocaleVariables& v) {
  for (const std::string_view value : {v.language, v.lcAll, v.lcMessages, v.lang}) {
    // Only LANGUAGE is a list; a locale name holds no colon.
    if (!value.empty()) return firstLanguageNamed(value).value_or(Language::German);
  }
  return Language::German;
}

LocaleVariables processLocaleVariables() {
  auto get = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
  };
  return {get("LANGUAGE"), get("LC_ALL"), get("LC_MESSAGES"), get("LANG")};
}

}  // namespace korven
