// korven-server [--port N] [--offen] [FOLDER]: the game server on which
// friends play one game together, each from his own device.
#include <unistd.h>

#include <charconv>
#include <iostream>
#include <string>

#include "hosts/server/server.h"

namespace {

int usage() {
  std::cerr << "Aufruf: korven-server [--port N] [--offen] [--cert DATEI --key DATEI] [ORDNER]\n"
               "Usage: korven-server [--port N] [--public] [--cert FILE --key FILE] [FOLDER]\n";
  return 2;
}

// The whole text must be the number: "80a" stops early, "-1" and an empty text do not parse, and
// too large a value is an error. After false, `value` may have been changed and must not be used.
bool number(const char* text, unsigned long long& value) {
  const std::string_view s(text);
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc{} && end == s.data() + s.size();
}

// The pages' files: installed beside the programs' folder, else in the build.
std::filesystem::path siteFolder(const char* argv0) {
  // With an error code instead of an exception, an unreadable link just leads to the build's
  // folder.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  if (!error) {
    // The folder counts as installed only if a page is really in it.
    const std::filesystem::path installed = self.parent_path() / KORVEN_SERVER_TO_SITE;
    if (std::filesystem::exists(installed / "seat.html")) return installed;
  }
  (void)argv0;
  return KORVEN_SERVER_SITE;
}

}  // namespace

// Defaults come first and arguments replace them. An option whose value is missing or unfit, such
// as --port 70000, matches no branch, cannot be the folder because of its dash, and so ends in the
// usage.
int main(int argc, char** argv) {
  korven::server::ServerOptions options;
  options.site = siteFolder(argv[0]);
  options.folder = ".";
  bool folderGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    unsigned long long value = 0;
    if (a == "--port" && i + 1 < argc && number(argv[i + 1], value) && value <= 65535) {
      options.port = static_cast<unsigned short>(value);
      // Steps over the value, which would otherwise be read as the folder.
      ++i;
    } else if (a == "--offen" || a == "--public") {
      options.everyAddress = true;
    } else if (a == "--cert" && i + 1 < argc) {
      options.cert = argv[++i];
    } else if (a == "--key" && i + 1 < argc) {
      options.key = argv[++i];
    } else if ((a == "--seite" || a == "--site") && i + 1 < argc) {
      options.site = argv[++i];
    } else if (a == "--zufall" && i + 1 < argc && number(argv[i + 1], value)) {
      // Tests: every program's draws from this seed on.
      options.game.seed = value;
      ++i;
    } else if (a == "--parken" && i + 1 < argc && number(argv[i + 1], value)) {
      // Tests: milliseconds unwatched until a game is parked.
      options.game.parkAfter = std::chrono::milliseconds(value);
      ++i;
    } else if (a == "--spiele" && i + 1 < argc && number(argv[i + 1], value)) {
      options.maxGames = value;
      ++i;
    } else if (!a.empty() && a[0] != '-' && !folderGiven) {
      // Only one folder is accepted; a second one falls through to the usage.
      options.folder = a;
      folderGiven = true;
    } else {
      return usage();
    }
  }
  // Certificate and key come together or not at all.
  if (options.cert.empty() != options.key.empty()) return usage();
  try {
    return korven::server::runServer(options);
  } catch (const std::exception& e) {
    std::cerr << "korven-server: " << e.what() << "\n";
    return 1;
  }
}
