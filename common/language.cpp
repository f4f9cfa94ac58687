#include "common/language.h"

#include <cstdlib>

namespace korven {

std::optional<Language> languageNamed(std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (name.size() < 2) return std::nullopt;
  // The language ends where the country, the character set or a variant begins.
  if (name.size() > 2 && name[2] != '_' && name[2] != '-' && name[2] != '.' && name[2] != '@') return std::nullopt;
  const char a = lower(name[0]);
  const char b = lower(name[1]);
  if (a == 'e' && b == 'n') return Language::English;
  if (a == 'd' && b == 'e') return Language::German;
  return std::nullopt;
}

Language languageFromEnvironment(const LocaleVariables& v) {
  for (const std::string_view value : {v.language, v.lcAll, v.lcMessages, v.lang}) {
    if (value.empty()) continue;
    // Only LANGUAGE is a list; a locale name holds no colon.
    std::string_view rest = value;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      if (const auto found = languageNamed(rest.substr(0, colon))) return *found;
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return Language::German;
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
