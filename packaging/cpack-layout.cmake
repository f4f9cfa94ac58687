# Read by cpack for each generator: a Debian package is made only from a
# build laid out as Debian lays out games (configured with debian.cmake).
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_KORVEN_GAMES_LAYOUT)
  message(FATAL_ERROR "korven: configure the package's build with -C packaging/debian.cmake (see README.md)")
endif()
