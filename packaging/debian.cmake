# Initial cache for the build of the Debian package, laid out as Debian lays
# out games: the launcher in /usr/games, the three programs side by side in
# /usr/lib/games/korven.
#
#   cmake -S . -B build-deb -G Ninja -C packaging/debian.cmake
#   cmake --build build-deb
#   (cd build-deb && cpack -G DEB)
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "")
set(KORVEN_LAUNCHER_DIR games CACHE STRING "")
set(KORVEN_PROGRAM_DIR lib/games/korven CACHE STRING "")
set(BUILD_TESTING OFF CACHE BOOL "")
set(KORVEN_BENCH OFF CACHE BOOL "")
# The package always holds the window and the game server.
set(KORVEN_WINDOW ON CACHE STRING "")
set(KORVEN_SERVER ON CACHE STRING "")
# Debian's hardening, as dpkg-buildflags hands it to every package.
set(CMAKE_CXX_FLAGS "-fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-Wl,-z,relro -Wl,-z,now" CACHE STRING "")
