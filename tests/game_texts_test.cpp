// Every text that the players read goes through the catalogue: a string
// literal with a letter in the three programs' sources, in the kit, in the
// save's messages and in the terminal's and the window's, that is not
// written "..."_t is a text the English edition would show in German. The
// few that are no such text are listed with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace korven {
namespace {

namespace fs = std::filesystem;

struct Literal {
  int line;
  std::string text;    // as written between the quotes
  std::string suffix;  // "_t", "_cp437" or none
};

// The string literals of a C++ source, without those of comments, of
// character literals and of #include lines.
std::vector<Literal> literalsOf(const std::string& source) {
  std::vector<Literal> found;
  int line = 1;
  size_t i = 0;
  const auto skipTo = [&](size_t end) {
    for (; i < end && i < source.size(); ++i)
      if (source[i] == '\n') ++line;
  };
  while (i < source.size()) {
    const char c = source[i];
    if (source.compare(i, 2, "//") == 0 || source.compare(i, 8, "#include") == 0) {
      skipTo(source.find('\n', i));
    } else if (source.compare(i, 2, "/*") == 0) {
      skipTo(source.find("*/", i) + 2);
    } else if (c == '\'' || c == '"') {
      std::string text;
      size_t j = i + 1;
      while (j < source.size() && source[j] != c) {
        if (source[j] == '\\') text += source[j++];
        text += source[j++];
      }
      size_t end = j + 1;
      while (end < source.size() && (std::isalnum(static_cast<unsigned char>(source[end])) || source[end] == '_'))
        ++end;
      if (c == '"') found.push_back({line, text, source.substr(j + 1, end - j - 1)});
      skipTo(end);
    } else {
      ++i;
      if (c == '\n') ++line;
    }
  }
  return found;
}

// A text a player could read: a letter (an umlaut or ß too) outside an
// escape sequence, in anything but a number pattern such as "##I###I",
// whose "I" is a rule. Frames and other characters may stay _cp437.
bool saysSomething(const std::string& text) {
  const bool pattern = text.find('#') != std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      if (i < text.size() && text[i] == 'x')
        while (i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (pattern && c == 'I') continue;
    if (std::isalpha(c)) return true;
    for (const char* umlaut : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"})
      if (text.compare(i, 2, umlaut) == 0) return true;
  }
  return false;
}

struct Allowed {
  const char* file;
  const char* text;
};

// The literals with letters that are no text for the players, and why.
const Allowed allowed[] = {
    // The stud farms are names, as the computer horses' are.
    {"management/auction.cpp", "KALLENBROCH"},
    {"management/auction.cpp", "NEERLINGER MOOS"},
    {"management/auction.cpp", "PUMPERNICKEL"},
    {"management/auction.cpp", "SLAUGHTERHOUSE"},
    {"management/auction.cpp", "MARVENTA"},
    // The folder a damaged save is put into is a name on disk, the same in
    // both languages, with the date's format.
    {"management/damaged.cpp", "BESCHÄDIGT-"},
    {"management/damaged.cpp", "%Y-%m-%d"},
    // The computer horses are names, and "X" is their entry letter in
    // RENNEN.DAT.
    {"raceentry/computerfield.cpp", "WEIGHTWATCHER  "},
    {"raceentry/computerfield.cpp", "GRETEL         "},
    {"raceentry/computerfield.cpp", "RUMPELSTILZCHEN"},
    {"raceentry/computerfield.cpp", "LIGHTING FLASH "},
    {"raceentry/computerfield.cpp", "GOOD BOY       "},
    {"raceentry/computerfield.cpp", "MONEY MAKER    "},
    {"raceentry/computerfield.cpp", "DAGOBERT DUCK  "},
    {"raceentry/computerfield.cpp", "AQUAMARIN      "},
    {"raceentry/computerfield.cpp", "BUSINESS MAN   "},
    {"raceentry/computerfield.cpp", "FLOTTE LOTTE   "},
    {"raceentry/computerfield.cpp", "X"},
    // The title stays as it is in both languages.
    {"management/startup.cpp", "M A R V E N T A"},
    {"management/startup.cpp", "     Version 1.2"},
    // The characters a name field takes.
    {"common/screen.cpp", " ,abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZäöüÄÖÜß"},
    // Names of the system and files on disk.
    {"common/savecheck.cpp", "X"},  // a computer horse's entry letter in RENNEN.DAT
    {"hosts/terminal/terminal_main.cpp", "/proc/self/exe"},
    {"hosts/terminal/terminal_console.cpp", "UTF-8"},
    {"hosts/terminal/terminal_console.cpp", "TERM"},
    {"hosts/terminal/terminal_console.cpp", "cup"},
    {"hosts/terminal/terminal_console.cpp", "LC_ALL"},
    {"hosts/terminal/terminal_console.cpp", "LC_CTYPE"},
    {"hosts/terminal/terminal_console.cpp", "LANG"},
    {"hosts/terminal/terminal_console.cpp", "C.UTF-8"},
    // The window's title, SDL's names and the format of its messages.
    {"hosts/window/window.cpp", "Korven"},
    {"hosts/window/window.cpp", "offscreen"},
    {"hosts/window/window.cpp", "dummy"},
    {"hosts/window/window.cpp", "SDL_VIDEODRIVER"},
    {"hosts/window/window.cpp", "wayland"},
    {"hosts/window/window.cpp", "WAYLAND_SOCKET"},
    {"hosts/window/window.cpp", "WAYLAND_DISPLAY"},
    {"hosts/window/window.cpp", "XDG_RUNTIME_DIR"},
    {"hosts/window/window.cpp", "nearest"},
    {"hosts/window/window.cpp", "%s\\n"},
    // The browser's module: its files in the page's memory and the page's
    // calls.
    {"hosts/web/main.cpp", "/font.psf"},
    {"hosts/web/main.cpp", "/save"},
    {"hosts/web/main.cpp", "wb"},
    {"hosts/web/main.cpp", "C"},
};

bool isAllowed(const std::string& file, const std::string& text) {
  for (const Allowed& a : allowed)
    if (file == a.file && text == a.text) return true;
  return false;
}

std::string readSource(const std::string& file) {
  std::ifstream in(fs::path(KORVEN_SOURCE_DIR) / file);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The three programs' folders whole, so that a new file is scanned as soon
// as it is there; of the core the kit and where the save's messages are
// made; of the hosts those that speak to the players (the browser's module
// gives the page its messages and an upload's reasons).
std::vector<std::string> sourcesWithTexts() {
  std::set<std::string> files;
  for (const char* folder : {"management", "raceentry", "raceday"})
    for (const auto& e : fs::directory_iterator(fs::path(KORVEN_SOURCE_DIR) / folder))
      files.insert(std::string(folder) + "/" + e.path().filename().string());
  for (const char* f : {"common/screen.h", "common/screen.cpp", "common/savefolder.cpp", "common/savecheck.cpp",
                        "hosts/terminal/terminal_main.cpp", "hosts/terminal/terminal_console.cpp",
                        "hosts/window/window.cpp", "hosts/web/main.cpp", "hosts/web/transfer.cpp"})
    files.insert(f);
  return {files.begin(), files.end()};
}

TEST(GameTexts, TheScanFindsATextThatMissesTheCatalogue) {
  const std::string source =
      "// \"Nehmen Sie an?\" in a comment\n"
      "kit.printAt(20, 33, \"Nehmen Sie an?\"_t);\n"
      "kit.printAt(21, 33, \"Trotzdem entlassen?\"_cp437);\n"
      "const char quote = '\"';\n"
      "lines[2] = \"Nehmen Sie an?\";  /* \"Kein Text\" */\n"
      "formatPattern(\"##I###I ## \", {1.0});\n"
      "std::fputs(\"\\n\\x1b\", stderr);\n"
      "printAt(1, 1, \"┌\"_cp437 + \"Größe\");\n";
  std::vector<std::string> shown;
  for (const Literal& l : literalsOf(source))
    if (l.suffix != "_t" && saysSomething(l.text)) shown.push_back(std::to_string(l.line) + ": " + l.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"3: Trotzdem entlassen?", "5: Nehmen Sie an?", "8: Größe"}));
}

TEST(GameTexts, EveryTextThePlayersReadGoesThroughTheCatalogue) {
  std::set<std::string> used;
  for (const std::string& file : sourcesWithTexts()) {
    const std::string source = readSource(file);
    ASSERT_FALSE(source.empty()) << file;
    for (const Literal& l : literalsOf(source)) {
      if (l.suffix == "_t" || !saysSomething(l.text)) continue;
      if (isAllowed(file, l.text)) {
        used.insert(file + ": " + l.text);
        continue;
      }
      ADD_FAILURE() << file << ":" << l.line << ": \"" << l.text << "\"" << l.suffix
                    << " is shown without the catalogue; write it \"...\"_t and give it an entry in po/en.po";
    }
  }
  // An entry of the list that no longer stands in its file goes too.
  for (const Allowed& a : allowed)
    EXPECT_TRUE(used.count(std::string(a.file) + ": " + a.text)) << a.file << ": \"" << a.text << "\" is not there";
}

}  // namespace
}  // namespace korven
