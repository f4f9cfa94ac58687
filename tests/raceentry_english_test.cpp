// The race entry in English: its screens word for word, the same cells and
// colours as the German ones, and the same files, so that a save moves
// between the languages both ways.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "raceentry/raceentry.h"
#include "support/raceentry_setup.h"

namespace korven {
namespace {

using testing::coloursOf;
using testing::KeyTape;
using testing::textOf;

const std::string enter = keys::plain(keys::enter);
const std::string down = keys::extended(keys::down);
const std::string up = keys::extended(keys::up);

// An English message line with the blanks that make it as long as the field.
std::string padded(const std::string& ascii, size_t width) { return ascii + std::string(width - ascii.size(), ' '); }

std::string rowsOf(const ScreenBuffer& s, int from, int to) {
  std::string out;
  for (int r = from; r <= to; ++r) {
    std::string row = textOf(s, r, 1, screenColumns);
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + "\n";
  }
  return out;
}

// Player 2 of two, each with two horses and two jockeys, at the horse menu.
class EnglishEntryTest : public ::testing::Test {
 protected:
  EnglishEntryTest() {
    for (RaceEntryContext* c : {&german, &english}) {
      c->state = testing::announcedGame(2, 2, 2);
      c->currentPlayer = 2;
    }
    en.console.setLanguage(Language::English);
  }
  testing::TestEnv de;
  testing::TestEnv en;
  RaceEntryContext german{de.env};
  RaceEntryContext english{en.env};
  KeyTape germanTape{de.console};
  KeyTape englishTape{en.console};
};

TEST_F(EnglishEntryTest, TheHorseMenuReadsInEnglishOnTheGermanCellsAndColours) {
  germanTape.add(up).add(enter);
  englishTape.add(up).add(enter);
  for (RaceEntryContext* c : {&german, &english}) {
    drawEntryScreen(*c);
    EXPECT_EQ(chooseHorse(*c), 0);
  }
  const ScreenBuffer& screen = englishTape.seen[0];
  EXPECT_EQ(rowsOf(screen, 4, 17),
            "┌───────────────────────────┐ ┌────────────────────────────────────────────────┐\n"
            "│   SPIELER 2               │ │HORSE    RUNS VAL  FORM STR CON ST SP ES HEA PAS│\n"
            "└───────────────────────────┘ │                                                │\n"
            "┌───────────────────────────┐ │PFERD 2-1   3I 21 I  2 I 61I 51I 1I 2I 1I 90I 0 │\n"
            "│Please choose your horse   │ │PFERD 2-2   4I 22 I  2 I 62I 52I 1I 2I 2I 90I 0 │\n"
            "│                           │ │DONE                                            │\n"
            "│                           │ │                                                │\n"
            "└───────────────────────────┘ │                                                │\n"
            "┌───────────────────────────┐ │                                                │\n"
            "│            VAL    FORM    │ │                                                │\n"
            "│ JOCKEY 1    41     1      │ │                                                │\n"
            "│ JOCKEY 2    42     1      │ │                                                │\n"
            "│ JOCKEY 3     0     0      │ │                                                │\n"
            "└───────────────────────────┘ └────────────────────────────────────────────────┘\n");
  EXPECT_EQ(rowsOf(screen, 1, 3) + rowsOf(screen, 18, 25), std::string(11, '\n'));
  // Every cell in the colours of the German screen, the menu's highlight included.
  for (size_t wait = 0; wait < 2; ++wait) {
    for (int r = 1; r <= screenRows; ++r) {
      for (int c = 1; c <= screenColumns; ++c) {
        ASSERT_EQ(coloursOf(englishTape.seen[wait], r, c), coloursOf(germanTape.seen[wait], r, c))
            << "wait " << wait << " row " << r << " column " << c;
      }
    }
  }
  EXPECT_EQ(textOf(englishTape.seen[1], 9, 32, 10), "DONE      ");
  EXPECT_EQ(coloursOf(englishTape.seen[1], 9, 32), std::pair(4, 7));
}

TEST_F(EnglishEntryTest, RefusalsOfHorseAndJockeyInEnglish) {
  const struct {
    const char* what;
    std::function<void(RaceEntryContext&)> spoil;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"fifty races", [](RaceEntryContext& c) { c.state.horse(2, 1).racesRun = 50; }, "The horse has already",
       "run 50 races."},
      {"on pasture", [](RaceEntryContext& c) { c.state.horse(2, 1).pastureDays = 2; }, "The horse is out at",
       "pasture."},
      {"ill", [](RaceEntryContext& c) { c.state.horse(2, 1).health = 49; }, "The horse is not",
       "healthy enough to race."},
      {"tired", [](RaceEntryContext& c) { c.state.horse(2, 1).condition = 39; }, "The horse is not",
       "fit enough to race."},
      {"entered", [](RaceEntryContext& c) { c.entered.at(static_cast<size_t>(horseIndex(2, 1))) = true; },
       "The horse is already", "entered in the race."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TestEnv t;
    t.console.setLanguage(Language::English);
    RaceEntryContext ctx{t.env};
    ctx.state = testing::announcedGame(2, 2, 2);
    ctx.currentPlayer = 2;
    c.spoil(ctx);
    const size_t germanCells = refusalOf(ctx, 1)->first.in(Language::German).size();
    KeyTape tape(t.console);
    tape.add(enter).add(" ").add(up).add(enter);  // horse 1, the refusal, WEITER
    enterForPlayer(ctx);
    ASSERT_EQ(tape.seen.size(), 4u);
    // The lines cover the cells of the German ones: the blanks after them too.
    EXPECT_EQ(textOf(tape.seen[1], 9, 2, 27), padded(c.line1, 27));
    EXPECT_EQ(textOf(tape.seen[1], 10, 2, 27), padded(c.line2, 27));
    for (size_t i = 0; i < 27; ++i) {
      const auto expected = i < germanCells ? std::pair(3, 0) : std::pair(14, 0);
      EXPECT_EQ(coloursOf(tape.seen[1], 9, 2 + static_cast<int>(i)), expected) << "column " << 2 + i;
    }
    EXPECT_EQ(ctx.playerEntryCount, 0);
  }

  // The jockey of the first entry for the second horse.
  KeyTape& tape = englishTape;
  tape.add(enter).add(enter).add(down).add(enter).add(enter).add(" ").add(down).add(enter);
  enterForPlayer(english);
  ASSERT_EQ(tape.seen.size(), 8u);
  const ScreenBuffer& refused = tape.seen[5];
  EXPECT_EQ(textOf(refused, 8, 2, 27), "The jockey is already      ");
  EXPECT_EQ(textOf(refused, 10, 2, 27), "entered in the race.       ");
  EXPECT_EQ(coloursOf(refused, 8, 2), std::pair(3, 0));
  EXPECT_EQ(english.state.jockey(2, 2).rideEntry, 2);
}

// The whole program on the same files, keys and draws in each language.
TEST(EnglishEntryRun, WritesTheFilesTheGermanOneWritesAndEndsOnTheEnglishWait) {
  std::map<std::string, std::string> filesOf[2];
  for (const Language language : {Language::German, Language::English}) {
    testing::TestEnv t;
    t.console.setLanguage(language);
    ASSERT_TRUE(saveGameState(testing::announcedGame(2, 2, 2, 20), Program::Management, t.folder.path()));
    // Player 1: horse 2 with jockey 2, then WEITER; player 2: two entries.
    KeyTape tape(t.console);
    tape.add(down).add(enter).add(down).add(enter).add(up).add(enter);
    tape.add(enter).add(enter).add(down).add(enter).add(down).add(enter);
    for (int s = 0; s < 3; ++s) t.random.add({0.5, 0.5, 0.5, 0.5, 0.1, 0.2, 0.3, s / 10.0 + 0.01, 0.7, 0.9});
    EXPECT_EQ(runRaceEntry(t.env), NextProgram::RaceDay);
    EXPECT_EQ(tape.left(), 0u);
    EXPECT_EQ(t.random.left(), 0u);
    EXPECT_EQ(t.console.text(10, 20, 30),
              language == Language::English ? " Please wait a moment ...     " : " Bitte einen Moment warten ...");
    for (const char* name : {playerFileName, horseFileName, jockeyFileName, raceFileName, fieldCountFileName})
      filesOf[static_cast<size_t>(language)][name] = readWholeFile(t.folder.path() / name);
  }
  EXPECT_EQ(filesOf[1], filesOf[0]);
  EXPECT_EQ(filesOf[0][fieldCountFileName], " 3    3   ");
}

// The page switches the language while the game waits for a key: what is
// drawn from then on is in the new language, what stands stays.
TEST_F(EnglishEntryTest, ASwitchDuringAKeyWaitShowsFromTheNextTextOn) {
  std::vector<ScreenBuffer> seen;
  de.console.setKeySource([&seen, this]() -> std::string {
    seen.push_back(de.console.screen());
    de.console.setLanguage(Language::English);  // after the first wait only the first time matters
    return enter;
  });
  drawEntryScreen(german);
  const int slot = chooseHorse(german);
  chooseJockey(german, enterHorse(german, slot));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(textOf(seen[0], 8, 2, 27), "Bitte wählen Sie Ihr Pferd ");
  EXPECT_EQ(textOf(seen[1], 8, 2, 27), "Please choose the jockey   ");
  EXPECT_EQ(textOf(seen[1], 5, 32, 5), "PFERD");
}

}  // namespace
}  // namespace korven
