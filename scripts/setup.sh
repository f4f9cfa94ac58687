# Shared by ./play and ./test: makes sure the tools and libraries are there
# and builds the game in build/. Sourced, not run.

korven_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

korven_missing_packages() {
  local missing=()
  command -v cmake >/dev/null 2>&1 || missing+=(cmake)
  command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
  command -v g++ >/dev/null 2>&1 || missing+=(g++)
  command -v pkg-config >/dev/null 2>&1 || missing+=(pkg-config)
  command -v tmux >/dev/null 2>&1 || missing+=(tmux)
  command -v clang++ >/dev/null 2>&1 || missing+=(clang)
  if ! command -v pkg-config >/dev/null 2>&1 || ! pkg-config --exists ncursesw 2>/dev/null; then
    missing+=(libncurses-dev)
  fi
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
  printf '%s\n' "${missing[@]}"
}

korven_setup() {
  local missing
  mapfile -t missing < <(korven_missing_packages)
  if [ "${#missing[@]}" -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
      echo "Installing: ${missing[*]}"
      DEBIAN_FRONTEND=noninteractive apt-get update
      DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    else
      echo "Missing: ${missing[*]}. Please run:" >&2
      echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
      return 1
    fi
  fi
  local generator=()
  [ -f "$korven_root/build/CMakeCache.txt" ] || generator=(-G Ninja)
  cmake -S "$korven_root" -B "$korven_root/build" "${generator[@]}" >/dev/null
  cmake --build "$korven_root/build" --parallel
}
