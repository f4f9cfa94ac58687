// The locale variables a start may meet and the language they mean, for
// the programs' own choice and the launcher's alike.
#pragma once

#include "common/language.h"

namespace korven::testing {

struct LocaleCase {
  LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; "" = not set
  Language expected;
};

inline constexpr Language de = Language::German;
inline constexpr Language en = Language::English;

inline constexpr LocaleCase localeCases[] = {
    {{"", "", "", ""}, de},  // nothing set
    {{"", "", "", "C"}, de},
    {{"", "", "", "POSIX"}, de},
    {{"", "", "", "C.UTF-8"}, de},
    {{"", "", "", "en_US.UTF-8"}, en},
    {{"", "", "", "de_DE.UTF-8"}, de},
    {{"", "", "", "fr_FR.UTF-8"}, de},  // a language the game lacks
    {{"", "", "en_GB.UTF-8", "de_DE.UTF-8"}, en},
    {{"", "de_AT.UTF-8", "en_GB.UTF-8", "en_US.UTF-8"}, de},
    {{"", "C", "", "en_US.UTF-8"}, de},  // LC_ALL comes first, C included
    {{"", "en@quot", "", ""}, en},
    {{"en", "C", "de_DE.UTF-8", "de_DE.UTF-8"}, en},  // what the launcher's --sprache en sets
    {{"de", "en_US.UTF-8", "", "en_US.UTF-8"}, de},   // and --sprache de
    {{"en_GB:de", "", "", "de_DE.UTF-8"}, en},
    {{"de:en", "", "", "en_US.UTF-8"}, de},
    {{"fr:en_GB:de", "", "", ""}, en},       // on to the first language the game has
    {{"fr:it", "", "", "en_US.UTF-8"}, de},  // LANGUAGE decides, naming neither
    {{"english", "", "", ""}, de},
    {{"EN-us", "", "", ""}, en},  // a browser's tag
};

}  // namespace korven::testing
