# Shared by ./play, ./test and ./bench/run: makes sure the tools and
# libraries are there and builds the game in build/. Sourced, not run.
#
#   korven_setup game    what playing needs: the three programs and the launcher
#   korven_setup web     the browser edition: the page in build-web/site
#   korven_setup window  the desktop window korven-fenster (SDL2)
#   korven_setup server  the game server korven-server and its pages
#   korven_setup test    everything: the tests, benchmarks and their tools too
#   korven_setup fuzz    the fuzz targets (clang, libFuzzer) in build-fuzz/

korven_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The fuzz targets, as fuzz/CMakeLists.txt names them after fuzz_.
korven_fuzz_targets=(game_files load_game race_files numbers programs race)

# The Debian packages that are missing for a purpose (game, web, window or
# test), one a line; nothing at all when everything is there.
korven_missing_packages() {
  local purpose=${1:-game}
  local missing=()
  command -v g++ >/dev/null 2>&1 || missing+=(g++)
  command -v cmake >/dev/null 2>&1 || missing+=(cmake)
  command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
  command -v pkg-config >/dev/null 2>&1 || missing+=(pkg-config)
  if ! command -v pkg-config >/dev/null 2>&1 || ! pkg-config --exists ncursesw 2>/dev/null; then
    missing+=(libncurses-dev)
  fi
  if [ "$purpose" = test ]; then
    command -v tmux >/dev/null 2>&1 || missing+=(tmux)
    [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
    [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
    [ -f /usr/include/png.h ] || missing+=(libpng-dev)
    command -v chromium >/dev/null 2>&1 || missing+=(chromium)
    # The browser tests listen to the page's text for screen readers.
    command -v espeak-ng >/dev/null 2>&1 || missing+=(espeak-ng)
    # The Debian package's test: dpkg-shlibdeps reads its dependencies off
    # the programs, lintian judges it.
    command -v dpkg-shlibdeps >/dev/null 2>&1 || missing+=(dpkg-dev)
    command -v lintian >/dev/null 2>&1 || missing+=(lintian)
    # German locales, built by the tests that read numbers and show umlauts
    # the way a German player's terminal does.
    [ -f /usr/share/i18n/locales/de_DE ] || missing+=(locales)
    # gettext's own check of the catalogue of the English texts.
    command -v msgfmt >/dev/null 2>&1 || missing+=(gettext)
    # An X server without a window manager, which the window's tests look at.
    command -v Xvfb >/dev/null 2>&1 || missing+=(xvfb)
  fi
  if [ "$purpose" = fuzz ]; then
    command -v clang++ >/dev/null 2>&1 || missing+=(clang)
    # libFuzzer and the sanitizers' run-time of Debian's clang.
    if ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null; then
      missing+=(libclang-rt-dev)
    fi
  fi
  if [ "$purpose" = web ] || [ "$purpose" = test ]; then
    command -v emcc >/dev/null 2>&1 || missing+=(emscripten)
    command -v node >/dev/null 2>&1 || missing+=(nodejs)
    command -v npm >/dev/null 2>&1 || missing+=(npm)
  fi
  if [ "$purpose" = server ] || [ "$purpose" = test ]; then
    # The game server: Boost.Beast, OpenSSL's hashes, libqrencode's QR codes.
    [ -f /usr/include/boost/beast.hpp ] || missing+=(libboost-dev)
    [ -f /usr/include/openssl/sha.h ] || missing+=(libssl-dev)
    [ -f /usr/include/qrencode.h ] || missing+=(libqrencode-dev)
  fi
  if [ "$purpose" = test ]; then
    # The game server's TLS test makes a certificate of its own.
    command -v openssl >/dev/null 2>&1 || missing+=(openssl)
  fi
  if [ "$purpose" = window ] || [ "$purpose" = test ]; then
    # The desktop window; the VGA font, below, is built into it.
    if ! command -v pkg-config >/dev/null 2>&1 || ! pkg-config --exists sdl2 2>/dev/null; then
      missing+=(libsdl2-dev)
    fi
  fi
  if [ "$purpose" != game ] && [ "$purpose" != fuzz ]; then
    [ -f /usr/share/consolefonts/default8x16.psf.gz ] || missing+=(console-data)
  fi
  if [ "${#missing[@]}" -gt 0 ]; then
    printf '%s\n' "${missing[@]}"
  fi
}

# Runs a command with its output kept aside: nothing of it shows when the
# command succeeds, all of it (on standard error) when it fails.
korven_quietly() {
  local log status=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || cat "$log" >&2
  rm -f "$log"
  return "$status"
}

korven_apt_install() {
  DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}

# Installs what is missing: silently nothing when all is there; as root with
# one line naming the packages (apt-get's own output only when it fails);
# for anybody else the one command to run, and failure.
korven_install_missing() {
  local missing=()
  mapfile -t missing < <(korven_missing_packages "$1")
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing: ${missing[*]}"
    if ! korven_quietly korven_apt_install "${missing[@]}"; then
      echo "Installing ${missing[*]} failed." >&2
      return 1
    fi
  else
    echo "Missing: ${missing[*]}. Please run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}

# The page's npm packages (the zip library it ships, the Markdown converter
# that makes the handbooks' pages, and what drives the browser in the
# tests), as hosts/web/package-lock.json lists them. A start for playing
# installs them without a word, as it builds; the tests name it.
korven_web_packages() {
  local purpose=${1:-test}
  local web="$korven_root/hosts/web"
  if [ -f "$web/node_modules/.package-lock.json" ] && [ ! "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    return 0
  fi
  [ "$purpose" = web ] || echo "Installing the page's npm packages"
  if ! (cd "$web" && korven_quietly npm ci --no-audit --no-fund --loglevel=error); then
    echo "npm ci in hosts/web/ failed." >&2
    return 1
  fi
}

# Configuring says nothing unless it fails: its warnings are about the
# tests, which ./test sets up itself.
korven_configure() {
  local generator=()
  [ -f "$korven_root/build/CMakeCache.txt" ] || generator=(-G Ninja)
  korven_quietly cmake -S "$korven_root" -B "$korven_root/build" "${generator[@]}"
}

korven_setup() {
  local purpose=${1:-game}
  korven_install_missing "$purpose" || return 1
  if [ "$purpose" = web ] || [ "$purpose" = test ]; then
    korven_web_packages "$purpose" || return 1
  fi
  if [ "$purpose" = fuzz ]; then
    # A build of its own: everything instrumented, nothing of the tests.
    local targets=()
    for target in "${korven_fuzz_targets[@]}"; do targets+=("fuzz_$target"); done
    if [ ! -f "$korven_root/build-fuzz/CMakeCache.txt" ]; then
      CXX=clang++ korven_quietly cmake -S "$korven_root" -B "$korven_root/build-fuzz" -G Ninja \
        -DKORVEN_FUZZ=ON -DBUILD_TESTING=OFF -DKORVEN_BENCH=OFF || return 1
    fi
    korven_quietly cmake --build "$korven_root/build-fuzz" --parallel --target "${targets[@]}" || return 1
    return 0
  fi
  # A start for playing shows nothing of the build unless it fails.
  if [ "$purpose" = web ]; then
    (cd "$korven_root" && korven_quietly cmake --preset web && korven_quietly cmake --build --preset web) || return 1
    return 0
  fi
  korven_configure || return 1
  if [ "$purpose" = test ]; then
    cmake --build "$korven_root/build" --parallel
  elif [ "$purpose" = window ]; then
    korven_quietly cmake --build "$korven_root/build" --parallel --target korven_fenster
  elif [ "$purpose" = server ]; then
    korven_quietly cmake --build "$korven_root/build" --parallel --target korven_server korven_mitspielen
  else
    # Only what the game needs; the launcher is made when configuring.
    korven_quietly cmake --build "$korven_root/build" --parallel --target korven1 korven2 korven3
  fi
}
