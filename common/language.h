// The languages the game speaks and how a start finds the player's one.
// German is the game's own; English comes from the catalogue (common/text.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korven {

enum class Language : std::uint8_t { German, English };

// The locale variables that name a language, in the order gettext reads
// them. An unset variable is empty.
struct LocaleVariables {
  std::string_view language;    // LANGUAGE, a list such as "en_GB:de"
  std::string_view lcAll;       // LC_ALL
  std::string_view lcMessages;  // LC_MESSAGES
  std::string_view lang;        // LANG
};

// The first variable that is set decides; of a list the first entry that is
// English or German. English only when it names English before German;
// German otherwise, for C and POSIX and for any other language too.
Language languageFromEnvironment(const LocaleVariables& variables);

// The variables of this process (they stay valid while it runs).
LocaleVariables processLocaleVariables();

// Of a list such as LANGUAGE ("fr:en_GB:de") the first entry that is
// English or German; nothing when it names neither.
std::optional<Language> firstLanguageNamed(std::string_view list);

// "en", "de" and locale names or language tags that begin with them, the
// two letters followed by no other letter ("en_GB.UTF-8", "en-US"); nothing
// for any other.
std::optional<Language> languageNamed(std::string_view name);

}  // namespace korven
