// The race day in English: its screens word for word on the cells and in the
// colours of the German ones, its questions answered by the letters their
// English texts name, and the same files written in both languages.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/savefolder.h"
#include "raceday/lanes.h"
#include "raceday/tactics.h"
#include "support/race_field.h"
#include "support/raceday_field.h"

namespace korven {
namespace {

using testing::computerEntry;
using testing::playerEntry;

const std::string enter = keys::plain(keys::enter);

std::string rowsOf(const ScreenBuffer& s, int from, int to, int column = 1, int width = screenColumns) {
  std::string out;
  for (int r = from; r <= to; ++r) {
    std::string bytes;
    for (int c = column; c < column + width; ++c) bytes += static_cast<char>(s.at(r, c).ch);
    std::string row = cp437ToUtf8(bytes);
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + "\n";
  }
  return out;
}

std::pair<int, int> coloursOf(const ScreenBuffer& s, int row, int column) {
  return {s.at(row, column).fg, s.at(row, column).bg};
}

// A race day on the in-memory console that keeps the screen as it stood at
// each key wait: one player, ANNA with BLITZ, against five computer horses.
struct Day {
  explicit Day(Language language) {
    t.console.setLanguage(language);
    EXPECT_TRUE(saveForHandOver(testing::blitzGame(), testing::blitzField(), FieldCount{1, 5}, t.folder.path()));
  }
  void add(const std::vector<std::string>& k) { tape.add(k); }

  // Odds, a win bet on BLITZ with a stake above the maximum first, then the
  // race laid down by hand (BLITZ wins), the result, the settlement and
  // the end question.
  NextProgram play(const std::string& ignored, const std::string& goOn) {
    add({enter, enter, "6", "0", enter, "x", "5", enter});
    loadRaceDay(ctx);
    computeOdds(ctx);
    showOddsTable(ctx);
    takeBets(ctx);
    for (int k = 1; k <= 6; ++k) {
      Starter& s = ctx.race.starter(k);
      s.startPosition = k;
      s.finishPlace = s.arrivalPlace = k;
      ctx.race.finishName.at(static_cast<size_t>(k)) = s.entry.name;
      ctx.race.finishOdds.at(static_cast<size_t>(k)) = s.entry.odds;
    }
    ctx.race.starter(1).entry.strength = 45;
    t.random.add(0.5);  // the trainer's draw
    add({"x", "x", "x", "x", ignored, goOn});
    showRaceResult(ctx);
    settleBets(ctx);
    return endRaceDay(ctx);
  }

  testing::TestEnv t;
  RaceDayContext ctx{t.env};
  testing::KeyTape tape{t.console};
  const std::vector<ScreenBuffer>& seen = tape.seen;
};

TEST(RaceDayInEnglish, EveryScreenReadsInEnglishOnTheGermanCellsAndWritesTheSameFiles) {
  Day german(Language::German);
  Day english(Language::English);
  EXPECT_EQ(german.play("x", "n"), NextProgram::Management);
  EXPECT_EQ(english.play("j", "n"), NextProgram::Management);
  ASSERT_EQ(english.seen.size(), german.seen.size());
  ASSERT_EQ(english.seen.size(), 14u);
  for (size_t wait = 0; wait < english.seen.size(); ++wait)
    for (int r = 1; r <= screenRows; ++r)
      for (int c = 1; c <= screenColumns; ++c)
        ASSERT_EQ(coloursOf(english.seen[wait], r, c), coloursOf(german.seen[wait], r, c))
            << "wait " << wait << " row " << r << " column " << c;
  EXPECT_EQ(testing::filesIn(english.t.folder.path()), testing::filesIn(german.t.folder.path()));
  EXPECT_EQ(english.t.console.text(10, 10, 29), "Please wait a moment ...     ");

  const std::vector<ScreenBuffer>& seen = english.seen;
  // The odds table with the kinds of bet.
  EXPECT_EQ(rowsOf(seen[0], 1, 23),
            "                            ┌────────────────────────┐\n"
            "                            │ O D D S   T A B L E    │\n"
            "                            └────────────────────────┘\n"
            "┌──────────────────────────────────────────────────────────────────────────────┐\n"
            "│ HORSE            ODDS   VAL  FORM  STR   CON   ST   SP   ES     JOCKEY  FORM │\n"
            "│                                                                              │\n"
            "│ BLITZ            11:1    10    ?    60    40    3    4    5        10    6   │\n"
            "│ RECHNER 2         5:1    20    ?    60    40    3    4    5        30    6   │\n"
            "│ RECHNER 3         5:1    20    ?    60    40    3    4    5        30    6   │\n"
            "│ RECHNER 4         5:1    20    ?    60    40    3    4    5        30    6   │\n"
            "│ RECHNER 5         5:1    20    ?    60    40    3    4    5        30    6   │\n"
            "│ RECHNER 6         5:1    20    ?    60    40    3    4    5        30    6   │\n"
            "│                                                                              │\n"
            "│                                                                              │\n"
            "│                                                                              │\n"
            "│                                                                              │\n"
            "└──────────────────────────────────────────────────────────────────────────────┘\n"
            "┌──────────────────────────────────────────────────────────────────────────────┐\n"
            "│ WIN              Which bet will you place, ANNA                              │\n"
            "│ PLACE                                                                        │\n"
            "│ FORECAST                                                                     │\n"
            "│ NO BET                                                                       │\n"
            "└──────────────────────────────────────────────────────────────────────────────┘\n");
  EXPECT_EQ(rowsOf(seen[1], 20, 20, 20, 40), "Which horse do you back?\n");
  EXPECT_EQ(rowsOf(seen[4], 21, 21, 20, 48), "How much will you stake, in 1,000 DM?  -> 60\n");
  EXPECT_EQ(rowsOf(seen[5], 21, 21, 20, 49), "The maximum stake is 50,000 DM.\n");
  // The end of the race, its notice, the result table with the owner block.
  EXPECT_EQ(rowsOf(seen[8], 19, 20, 2, 27), "RACE OVER\nPress any key.\n");
  EXPECT_EQ(rowsOf(seen[9], 7, 13, 22, 37),
            "The race is over.\n\n  Collect your prize money and\n\n  cash in your winning bets\n\n"
            "    if you have won ...\n");
  EXPECT_EQ(rowsOf(seen[10], 2, 5, 2, 42),
            "Place                      Prize      Odds\n\n"
            "  1   BLITZ               13,500 DM  11:1\n"
            "  2   RECHNER 2            7,500 DM   5:1\n");
  EXPECT_EQ(rowsOf(seen[10], 3, 13, 46, 32),
            "Owner: ANNA\nBLITZ\nwas no. 1 at the finish.\nThat wins a prize\nof 13,500 DM\nValue up: 8\n"
            "Strength lost: 5\nHealth lost: 16\nJockey's value up: 4\nTrainer's value up: 5\n"
            "Press any key.\n");
  EXPECT_EQ(rowsOf(seen[10], 17, 19, 14, 52),
            "Horse              Val   Str    Con  St  Sp  Es  Hea\n\n"
            "BLITZ                18    45    40   3   4   5  83\n");
  // The settlement of the win.
  EXPECT_EQ(rowsOf(seen[11], 3, 9, 46, 32), "ANNA\n\nStake: 5,000 DM\n\nBet: WIN\n\nBLITZ\n");
  EXPECT_EQ(rowsOf(seen[11], 16, 20, 14, 53),
            "Congratulations, you have won!!!\nFor your stake of 5,000 DM\nat odds of 11:1\n"
            "you are paid 55,000 DM.\nPress any key.\n");
  // The end question: J is no key in English, N goes on.
  for (size_t wait : {12u, 13u}) {
    EXPECT_EQ(rowsOf(seen[wait], 7, 9, 22, 31), "Do you want to end the game\n\nhere? (Y)es (N)o\n");
  }
  EXPECT_EQ(english.t.console.offer().keys, "YN");
  EXPECT_EQ(german.t.console.offer().keys, "JN");
}

TEST(RaceDayInEnglish, YesAtTheEndQuestionStopsTheGame) {
  Day english(Language::English);
  EXPECT_EQ(english.play("j", "y"), NextProgram::End);
  EXPECT_EQ(loadGameState(Program::Management, english.t.folder.path()).continueFlag, ContinueFlag::Stop);
}

// The race's questions name English letters and take them; the German
// letters that differ are no answer.
class RaceQuestionsInEnglish : public testing::RaceTest {
 protected:
  RaceQuestionsInEnglish() { console.setLanguage(Language::English); }
  Starter& put(int k, int cell, int section, int lane) {
    race.starterCount = std::max(race.starterCount, k);
    starter(k).entry = testing::playerHorse("BLITZ");
    testing::placeStarter(race, k, cellTenths(cell), section, lane);
    return starter(k);
  }
  testing::KeyLog keys{console};
};

TEST_F(RaceQuestionsInEnglish, TheStartAndTheHomeStraight) {
  Starter& s = put(1, 10, 1, 1);
  s.entry.startSkill = 4;
  keys.add({"j", "y"});
  random.add({0.0, 0.0, 0.0});  // luck, bonus, exhaustion
  turnAdvance(ctx, 1, true);
  EXPECT_EQ(keys.seen().at(0), "Improve the start of|BLITZ|now? (y)es (n)o|");
  EXPECT_EQ(keys.seen().size(), 2u);
  EXPECT_EQ(s.entry.startSkill, 2);  // improved: halved

  s.section = Section::HomeStraight;
  s.entry.endSpurtSkill = 0;
  s.entry.strength = 50;
  keys.add({"P", "E", "x", "W"});  // P is no key; E refused without training; W the whip
  random.add({0.0, 0.0, 0.0});  // the end-spurt draw, the whip's bonus, exhaustion
  turnAdvance(ctx, 1, false);
  const std::string question = "Should BLITZ|use (E)nd spurt, (W)hip,|(B)oth or (N)ormal|pace?";
  EXPECT_EQ(keys.seen().at(2), question);
  EXPECT_EQ(keys.seen().at(3), question);
  EXPECT_EQ(keys.seen().at(4), "No end spurt has been|trained.||");
  EXPECT_EQ(console.offer().keys, "EWBN");
  EXPECT_EQ(s.entry.strength, 45);  // the whip
  EXPECT_EQ(keys.left(), 0u);
}

TEST_F(RaceQuestionsInEnglish, TheLaneQuestionOffersAndTakesTheFreeMovesLetters) {
  put(1, 5, 1, 2);  // lane 2: inward and outward free
  put(2, 8, 1, 2);  // blocks the way forward
  starter(2).entry = testing::computerHorse("WIND");
  keys.add({"V", "F", "O"});  // V is no key, F not free, O outward
  EXPECT_EQ(chooseMove(ctx, 1), Move::Outward);
  EXPECT_EQ(keys.seen().at(0), "Should BLITZ||move to the (I)nside|move to the (O)utside");
  EXPECT_EQ(console.offer().keys, "IO");
  EXPECT_EQ(keys.left(), 0u);
}

TEST_F(RaceQuestionsInEnglish, TheLaneQuestionAsksWhetherTheHorseShouldGoForward) {
  put(1, 5, 1, 2);  // lane 2 with nobody near: every move free
  keys.add({"V", "F"});  // V is no key
  EXPECT_EQ(chooseMove(ctx, 1), Move::Forward);
  EXPECT_EQ(keys.seen().at(0), "Should BLITZ|go (F)orward|move to the (I)nside|move to the (O)utside");
  EXPECT_EQ(console.offer().keys, "FIO");
  EXPECT_EQ(keys.left(), 0u);
}

// A result that could not be saved: the question offers its two letters,
// which a phone shows as buttons, and takes them in either language.
TEST(RaceDayInEnglish, TheRetryOfAFailedResultSaveOffersItsLettersAndTakesThem) {
  const struct {
    Language language;
    const char* keys;   // an ignored key, then yes
    const char* offer;
  } cases[] = {{Language::German, "YJ", "JN"}, {Language::English, "JY", "YN"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offer);
    Day day(c.language);
    loadRaceDay(day.ctx);
    day.ctx.settlement = Settlement::Bets;
    day.t.files.writeError = ENOSPC;
    std::vector<std::string> offered;
    std::vector<ScreenBuffer> seen;
    std::string keys = c.keys;
    day.t.console.setKeySource([&]() -> std::string {
      offered.push_back(day.t.console.offer().keys);
      seen.push_back(day.t.console.screen());
      day.t.files.writeError = 0;  // the players have made room
      const std::string k = keys.substr(0, 1);
      keys.erase(0, 1);
      return k;
    });
    saveSettledRace(day.ctx);
    EXPECT_EQ(dueRecord(day.t.folder.path())->lines.at(0), "ERGEBNIS GEFRAGT");
    EXPECT_EQ(offered, (std::vector<std::string>{c.offer, c.offer}));
    EXPECT_EQ(day.t.console.offer().kind, KeyOffer::Kind::Choice);
    if (c.language == Language::English) {
      EXPECT_EQ(rowsOf(seen[0], 7, 7, 12, 57), "The game could not be saved.\n");
      EXPECT_EQ(rowsOf(seen[0], 10, 10, 12, 18).substr(0, 8), "Folder: ");
      EXPECT_EQ(rowsOf(seen[0], 11, 16, 12, 57),
                "Reason: no space left\n\n\nTry again? (Y)es (N)o\nWith (N)o the game ends; the last whole save\n"
                "is kept.\n");
    }
  }
}

}  // namespace
}  // namespace korven
