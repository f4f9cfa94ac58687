# Writes console-data's VGA font into a C++ source, so that the window
# carries its font and needs no console fonts on the player's machine.
#   cmake -DGZIP=gzip -DFONT=default8x16.psf.gz -DOUT=font_data.cpp -P embed_font.cmake
execute_process(COMMAND ${GZIP} -dc ${FONT} OUTPUT_FILE ${OUT}.psf RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${FONT} cannot be unpacked")
endif()
file(READ ${OUT}.psf hex HEX)
file(REMOVE ${OUT}.psf)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
get_filename_component(name ${FONT} NAME)
file(WRITE ${OUT} "// Made by the build from console-data's ${name}.
#include <cstddef>

namespace korven::window {
extern const unsigned char fontPsf[];
extern const std::size_t fontPsfSize;
const unsigned char fontPsf[] = {
${bytes}};
const std::size_t fontPsfSize = ${size};
}  // namespace korven::window
")
