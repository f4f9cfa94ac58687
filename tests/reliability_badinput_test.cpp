// Files the game did not write: control bytes in names, "nan", "1e99",
// "-0", letters in number fields, wrong lengths, empty files. They load
// without a crash, the programs play on with them, and nothing of them
// reaches the terminal as a control or escape code.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/racefiles.h"
#include "common/screen.h"
#include "hosts/terminal/terminal_mapping.h"
#include "fuzz/auction_route.h"
#include "management/management.h"
#include "support/fixtures.h"
#include "support/soak.h"

namespace korven::testing {
namespace {

namespace fs = std::filesystem;

std::string repeat(const std::string& record, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += record;
  return s;
}

// A record of the given length made of one field text repeated.
std::string fill(const std::string& text, size_t length) {
  std::string s;
  while (s.size() < length) s += text;
  s.resize(length);
  return s;
}

const std::string escapeName = "\x1b[2J\x1b]0;EVIL\x07\x9b" "31m\r\n\t\b\x7f\x00Z";

struct BadFiles {
  const char* what;
  std::string players, horses, jockeys, race, count;
};

std::vector<BadFiles> badFiles() {
  const std::string header = "N 1 2FJ 50" + std::string(37, ' ');
  const std::string name20 = fill(escapeName, 20);
  return {
      {"empty files", "", "", "", "", ""},
      {"one byte each", "N", "\x1b", "9", "\x07", "8"},
      {"control bytes in every name",
       header + repeat(" 100000    0  2  10 " + name20 + "  1  1 0", 4),
       repeat(name20 + "   50  5  5  50  25  0  0  0  99  0 0 ", 40), repeat(" 10  5  5 0  ", 12),
       repeat(name20 + name20 + fill(" 5   ", 55) + " 1   ", 10), " 6    0   "},
      {"nan and infinity", "N nan nanFJnan" + std::string(35, ' ') + repeat("nan       infnan-inf" + name20 + "nan na -i", 4),
       repeat(name20 + fill("nan", 37), 40), repeat("inf" + fill("nan", 10), 12),
       repeat(fill("NAN", 40) + fill("-inf ", 60), 10), "  nan infin"},
      {"huge and tiny numbers", "N1e991e9FJ1e99" + std::string(35, ' ') + repeat("1e99999999 1e9 9e9 1e9" + name20 + "1e9 91e9", 4),
       repeat(name20 + fill("9e99", 37), 40), repeat(fill("-1e99", 13), 12), repeat(fill("1e-45", 100), 10),
       "99999-9999"},
      {"minus zero everywhere", "N -0 -0FJ -0" + std::string(35, ' ') + repeat(fill(" -0", 20) + name20 + fill("-0 ", 7), 4),
       repeat(name20 + fill("-0 ", 37), 40), repeat(fill("-0 ", 13), 12), repeat(fill("-0   ", 100), 10), " -0   -0  "},
      {"letters in every field", fill("ABCDEFGHIJ", 235), fill("KLMNOPQRSTUVWXYZ", 2280), fill("JANEIN", 156),
       fill("YW", 1000), "ABCDEFGHIJ"},
      {"negative counts and values", "N-9-9AA-99" + std::string(35, ' ') + repeat("-99999999-99-99-999" + name20 + "-99-9-9", 4),
       repeat(name20 + fill("-9999", 37), 40), repeat(fill("-99", 13), 12), repeat(fill("-9999", 100), 10), "-9999-9999"},
      {"too long files", header + repeat(" 5 5 5 5" + name20 + "  3  3  3  3  3", 20), fill("X", 100000),
       fill(" 1", 5000), fill(" 7   ", 50000), fill(" 8   ", 999)},
      {"full counts with nothing in the slots", header + repeat("      1000 10 10 100" + name20 + " 10 3 2", 4), "", "", "", " 8    6   "},
  };
}

const Program programs[] = {Program::Management, Program::RaceEntry, Program::RaceDay};

void writeAll(const fs::path& folder, const BadFiles& f) {
  writeFile(folder / playerFileName, f.players);
  writeFile(folder / horseFileName, f.horses);
  writeFile(folder / jockeyFileName, f.jockeys);
  writeFile(folder / raceFileName, f.race);
  writeFile(folder / fieldCountFileName, f.count);
}

bool shownSafely(std::string_view cp437) {
  for (unsigned char b : cp437ToUtf8(cp437))
    if (b < 0x20 || b == 0x7F) return false;
  for (unsigned char b : cp437) {
    const char32_t c = cp437ToUnicode(b);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  }
  return true;
}

TEST(ReliabilityBadInput, EveryReaderTakesEveryBadFile) {
  for (const BadFiles& f : badFiles()) {
    SCOPED_TRACE(f.what);
    ScratchFolder folder;
    writeAll(folder.path(), f);
    for (Program reader : programs) {
      const GameState s = loadGameState(reader, folder.path());
      EXPECT_GE(s.playerCount, 0);
      EXPECT_LE(s.playerCount, maxPlayers);
      for (int p = 1; p <= maxPlayers; ++p) {
        const Player& x = s.player(p);
        EXPECT_TRUE(std::isfinite(x.cash) && std::isfinite(x.trainerValue));
        EXPECT_FALSE(std::signbit(x.cash) && x.cash == 0) << "-0 came in";
        EXPECT_TRUE(x.horseCount >= 0 && x.horseCount <= horsesPerPlayer && x.jockeyCount >= 0 && x.jockeyCount <= jockeysPerPlayer);
        EXPECT_EQ(x.name.size(), 20u);
        EXPECT_TRUE(shownSafely(x.name));
      }
      for (int i = 1; i <= 40; ++i) {
        const Horse& h = s.horses[static_cast<size_t>(i)];
        EXPECT_TRUE(std::isfinite(h.value) && std::isfinite(h.strength) && std::isfinite(h.health)) << i;
        EXPECT_TRUE(shownSafely(h.name));
      }
    }
    RaceField field{};
    FieldCount count;
    readRaceFiles(field, count, folder.path());
    EXPECT_LE(count.starterCount(), 8);
    for (int k = 1; k <= raceEntrySlots; ++k) {
      EXPECT_TRUE(std::isfinite(field[static_cast<size_t>(k)].value) && std::isfinite(field[static_cast<size_t>(k)].strength));
      EXPECT_TRUE(shownSafely(field[static_cast<size_t>(k)].name));
    }
  }
}

TEST(ReliabilityBadInput, NumbersOfTheExamples) {
  const struct {
    const char* field;
    float value;
  } cases[] = {{"nan", 0}, {"inf", 0}, {"-inf", 0}, {"1e99", 0}, {"-1e99", 0}, {"-0", 0}, {" -0.0", 0},
               {"1e-50", 0}, {"ABC", 0}, {"12AB", 12}, {" 5  7", 5}, {"\x1b" "5", 0}, {"", 0}, {"1e9", 1e9f}};
  for (const auto& c : cases) {
    const float v = parseNumber(c.field);
    EXPECT_EQ(v, c.value) << c.field;
    EXPECT_FALSE(std::signbit(v)) << c.field;
  }
}

// Each program run on the bad files, from its own start, with monkey keys
// until it hands over: no crash, no trap, and no screen cell the terminal
// would send as a control code.
TEST(ReliabilityBadInput, TheProgramsPlayOnWithBadFiles) {
  int runs = 0;
  for (const BadFiles& f : badFiles()) {
    for (NextProgram start : {NextProgram::Management, NextProgram::RaceEntry, NextProgram::RaceDay}) {
      SCOPED_TRACE(::testing::Message() << f.what << ", starting with program " << static_cast<int>(start));
      ScratchFolder folder;
      writeAll(folder.path(), f);
      SoakOptions o;
      o.seed = 5 + static_cast<std::uint64_t>(runs);
      o.weeks = 1;
      o.start = start;
      o.checkInvariants = false;
      const SoakReport r = runSoak(o, folder.path());
      for (const auto& failure : r.failures) ADD_FAILURE() << failure << "\n" << r.lastScreen;
      ++runs;
    }
  }
}

// The programs fuzz target leads the stable week into the auction's
// VERSTEIGERN from every way a start can take, so that the fuzzed horses
// meet the bidders' ceiling: here the first horse is offered at no minimum
// bid.
TEST(ReliabilityBadInput, FuzzRouteLeadsIntoTheAuctionSale) {
  struct Start {
    const char* what;
    char flag;
    int raceCounter;
    int players;  // 0: no files at all
    int horses, jockeys, pastureDays;
    const char* firstValue;  // the first horse's value field as it stands in the file
  };
  const Start starts[] = {
      {"the week goes on", 'N', 3, 2, 1, 1, 0, "   10"},
      {"a saved game is resumed", 'J', 3, 1, 1, 1, 0, "   10"},
      {"nothing saved: a new game", 'J', 0, 0, 0, 0, 0, ""},
      {"taxes due first", 'N', 10, 1, 1, 1, 0, "   10"},
      {"ten horses on long pasture, three jockeys", 'N', 3, 1, 10, 3, 9, "   10"},
      {"a horse of value 9e30", 'N', 3, 1, 1, 1, 0, "9e30 "},
  };
  for (const Start& st : starts) {
    SCOPED_TRACE(st.what);
    ScratchFolder folder;
    if (st.players > 0) {
      GameState s;
      std::array<NewPlayer, maxPlayers> names{{{"ANNA", padName("BLITZ")}, {"BERND", padName("DONNER")}}};
      startNewGame(s, names, st.players);
      s.continueFlag = decodeContinueFlag(st.flag);
      s.raceCounter = st.raceCounter;
      Player& pl = s.player(1);
      pl.stableUnits = 10;
      pl.horseCount = st.horses;
      pl.jockeyCount = st.jockeys;
      for (int k = 1; k <= st.horses; ++k) {
        s.horse(1, k) = s.horse(1, 1);
        s.horse(1, k).pastureDays = static_cast<float>(st.pastureDays);
      }
      for (int j = 1; j <= st.jockeys; ++j) s.jockey(1, j) = s.jockey(1, 1);
      ASSERT_TRUE(saveGameState(s, Program::RaceDay, folder.path()));
      std::string horses = readWholeFile(folder.path() / horseFileName);
      horses.replace(20, 5, st.firstValue);
      writeFile(folder.path() / horseFileName, horses);
    }
    MemoryConsole con;
    for (const std::string& key : fuzz::keysIntoTheAuction(loadGameState(Program::Management, folder.path())))
      con.key(key);
    con.enter();  // the first horse
    con.enter();  // no minimum bid
    fuzz::DrawsIntoTheAuction draws(1);
    ProgramEnv env{con, draws, folder.path()};
    EXPECT_THROW(runManagement(env), KeyScriptExhausted);
    EXPECT_EQ(con.text(19, 33, 38), "Das Angebot steht bei DM 0 - Annehmen?");
  }
}

// Whatever bytes stand in the cells, the terminal's cells hold no control
// character: as Unicode glyphs, and in the fallback of terminals without
// UTF-8, with ASCII only or with ISO 8859-1.
TEST(ReliabilityBadInput, NoCellReachesTheTerminalAsAControlCode) {
  const terminal::LocaleHas charsets[] = {[](char32_t) { return false; },
                                          [](char32_t c) { return c >= 0xA0 && c <= 0xFF; }};
  for (int b = 0; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    for (const auto& has : charsets)
      for (bool lines : {false, true}) {
        const terminal::FallbackCell cell = terminal::fallbackCell(byte, lines, has);
        if (cell.line != terminal::Line::None) continue;
        EXPECT_TRUE((cell.ch >= 0x20 && cell.ch < 0x7F) || cell.ch >= 0xA0) << b;
      }
    EXPECT_TRUE(shownSafely(std::string(1, static_cast<char>(b)))) << b;
  }
}

}  // namespace
}  // namespace korven::testing
