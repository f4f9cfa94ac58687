// Screen texts that must not compile, one per case: the build stops at a
// character that has no code page 437 byte, and at a text that is no UTF-8.
#include "common/cp437.h"

namespace korven {

#if defined(EURO_SIGN)
const char* text = "Einsatz: 5 €"_cp437;
#elif defined(FRAME_CHARACTER)
const char corner = U'╭'_cp437;
#elif defined(CONTROL_CODE)
const char* text = "BLITZ\tWIND"_cp437;
#elif defined(CUT_SEQUENCE)
const char* text = "Gr\xC3"_cp437;
#endif

}  // namespace korven
