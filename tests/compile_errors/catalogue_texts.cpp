// A screen text that must not compile: a German text without an entry in
// the catalogue stops the build, and the compiler's message names it.
#include "common/text.h"

namespace korven {

const Text& text = "Kein Eintrag im Katalog"_t;

}  // namespace korven
