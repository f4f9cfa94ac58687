// The stable week in English: its screens word for word, on the cells and
// in the colours of the German ones, and the same files written, so that a
// save moves between the languages both ways.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "management/management.h"
#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

const std::string enter = keys::plain(keys::enter);
const std::string right = keys::extended(keys::right);
const std::string space = " ";

// The program on the in-memory console in one language, with the screen
// kept as it stood at every key wait.
struct Play {
  explicit Play(Language language) {
    t.console.setLanguage(language);
    t.console.setKeySource([this]() -> std::string {
      seen.push_back(t.console.screen());
      if (keys.empty()) throw KeyScriptExhausted("the stable week asked for more keys than the test gave");
      std::string k = keys.front();
      keys.pop_front();
      return k;
    });
  }
  void add(std::initializer_list<std::string> k) { keys.insert(keys.end(), k); }
  void type(const std::string& text) {
    for (char c : text) keys.push_back(std::string(1, c));
  }

  TestEnv t;
  std::deque<std::string> keys;
  std::vector<ScreenBuffer> seen;
};

// The cells as they are, blanks at the end included.
std::string cellsOf(const ScreenBuffer& s, int row, int from, int to) {
  std::string bytes;
  for (int c = from; c <= to; ++c) bytes += static_cast<char>(s.at(row, c).ch);
  return cp437ToUtf8(bytes);
}

std::string rowOf(const ScreenBuffer& s, int row, int from = 1, int to = screenColumns) {
  std::string text = cellsOf(s, row, from, to);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string rowsOf(const ScreenBuffer& s, int from, int to, int fromColumn = 1, int toColumn = screenColumns) {
  std::string out;
  for (int r = from; r <= to; ++r) out += rowOf(s, r, fromColumn, toColumn) + "\n";
  return out;
}

std::pair<int, int> colours(const ScreenBuffer& s, int row, int column) {
  return {s.at(row, column).fg, s.at(row, column).bg};
}

// At every key wait the English screen has the German one's colours in
// every cell, highlights included.
void expectTheGermanColours(const Play& english, const Play& german) {
  ASSERT_EQ(english.seen.size(), german.seen.size());
  for (size_t wait = 0; wait < english.seen.size(); ++wait)
    for (int r = 1; r <= screenRows; ++r)
      for (int c = 1; c <= screenColumns; ++c)
        ASSERT_EQ(colours(english.seen[wait], r, c), colours(german.seen[wait], r, c))
            << "wait " << wait << " row " << r << " column " << c << "\n"
            << rowsOf(english.seen[wait], 1, screenRows);
}

// Two stables through a whole week, the same keys and draws in each
// language: training, a jockey hired, a trainer declined, a horse bought at
// the market and one at the auction, ground and stables extended, pasture,
// the vet, a rent refused, the charges, the debt warnings and the race's
// announcement.
void scriptWeek(Play& run) {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}, {padName("BERND"), padName("DONNER")}}};
  startNewGame(s, names, 2);
  s.raceCounter = 3;
  Player& anna = s.player(1);
  anna.cash = 700000;
  anna.groundUnits = 1;
  anna.stableUnits = 4;
  anna.trainerValue = 20;
  anna.horseCount = 2;
  s.horse(1, 2) = s.horse(1, 1);
  s.horse(1, 2).name = padName("WIND");
  s.horse(1, 2).value = 12;
  s.player(2).cash = 150000;
  ASSERT_TRUE(saveProgress(s, Program::Management, ContinueFlag::GoOn, NextProgram::Management, {"WOCHE 1 1 0 000000"},
                           run.t.folder.path()));
  ScriptedRandom& r = run.t.random;
  const auto drifts = [&r](int n) {
    for (int i = 0; i < n; ++i) r.add(driftStay);
  };
  // Day 1, feed. Anna: condition training on her own ground; Bernd hires a
  // jockey of value 15.
  r.add(eventDraw(1));
  run.add({"1", "2", enter, space});
  r.add(0.5);
  drifts(3);
  run.add({space});
  run.add({"2", enter});
  r.add({pick(1, 3), pick(14, 25)});
  run.add({enter});
  r.add(pick(6, 10));
  run.add({space});
  drifts(3);
  run.add({space});
  // Day 2, the chance: Anna buys at the market, Bernd declines a trainer
  // and wins a horse at the auction.
  r.add(eventDraw(6));
  run.add({"0"});
  drifts(3);
  r.add(pick(0, 10));
  run.add({enter});
  r.add({pick(7, 30), pick(59, 100), pick(29, 50), pick(30, 50), 0.5});
  run.add({enter});
  run.type("aster");
  run.add({enter, space});
  run.add({"3"});
  r.add({pick(2, 3), pick(11, 25)});
  run.add({right, enter});
  drifts(3);
  r.add(pick(2, 10));
  run.add({enter});
  r.add({pick(0, 30), pick(54, 100), pick(19, 50), pick(27, 50), pick(20, 30), pick(5, 21)});
  r.add({pick(0, 5), pick(2, 5), pick(3, 5)});
  run.add({enter, space});
  run.type("bold");
  run.add({enter, space});
  // Day 3, the ground's upkeep: Anna extends her ground, Bernd sends a
  // horse to pasture for three days.
  r.add(eventDraw(2));
  run.add({"4", enter, space});
  drifts(4);
  run.add({space});
  run.add({"6", enter, right, right, enter, space});
  drifts(4);
  // Day 4, the stables' upkeep: the vet for Anna, Bernd extends his
  // stables into debt.
  r.add(eventDraw(3));
  run.add({"7"});
  r.add({pick(4, 10), pick(4, 10), pick(4, 10)});
  run.add({space});
  drifts(4);
  run.add({space});
  run.add({"5", enter, space});
  drifts(4);
  run.add({space, space});
  // Day 5, the trainer's salary: Anna's form training, Bernd cannot pay a
  // rent; both are warned of their debts.
  r.add(eventDraw(4));
  run.add({"1", "1", enter, enter, space});
  drifts(4);
  run.add({space, space});
  run.add({"1"});
  r.add({pick(1, 3), pick(9, 20)});
  run.add({space});
  drifts(4);
  run.add({space, space});
  // Day 6, the jockeys' salary.
  r.add(eventDraw(5));
  run.add({"0"});
  drifts(4);
  run.add({space, space});
  run.add({"0"});
  drifts(4);
  run.add({space, space});
  // The announcement: outsiders first, chance decides.
  run.add({space});
  r.add(pick(49, 100));
  run.add({space, enter, right, enter, space});
}

// The first wait whose screen shows the text at the place, else the end.
size_t firstWait(const std::vector<ScreenBuffer>& seen, int row, int column, const std::string& text, size_t from = 0) {
  for (size_t i = from; i < seen.size(); ++i)
    if (rowOf(seen[i], row, column, column + static_cast<int>(text.size()) - 1).find(text) == 0) return i;
  return seen.size();
}

TEST(EnglishWeek, WritesTheGermanWeeksFilesOnTheSameCellsAndColours) {
  Play german(Language::German), english(Language::English);
  for (Play* play : {&german, &english}) {
    scriptWeek(*play);
    EXPECT_EQ(runManagement(play->t.env), NextProgram::RaceEntry);
    EXPECT_EQ(play->keys.size(), 0u);
    EXPECT_EQ(play->t.random.left(), 0u);
  }
  // The saves of every turn and the hand-over, byte for byte.
  EXPECT_EQ(filesIn(english.t.folder.path()), filesIn(german.t.folder.path()));
  expectTheGermanColours(english, german);

  const std::vector<ScreenBuffer>& seen = english.seen;
  // The first turn: the status screen with the main menu.
  EXPECT_EQ(rowsOf(seen[0], 1, 22),
            "┌───────────────────────────┐ ┌────────────────────────────────────────────────┐\n"
            "│   ANNA                    │ │         6 days to the race.                    │\n"
            "└───────────────────────────┘ └────────────────────────────────────────────────┘\n"
            "┌───────────────────────────┐ ┌────────────────────────────────────────────────┐\n"
            "│ CASH            700,000   │ │HORSE    RUNS VAL FORM STR CON ST SP ES HEA PAS │\n"
            "│                           │ │                                                │\n"
            "│ TRAINING GROUND   1       │ │BLITZ       0I 10I  5 I 50I 25I 0I 0I 0I 99I 0  │\n"
            "│ STABLES           4       │ │WIND        0I 12I  5 I 50I 25I 0I 0I 0I 99I 0  │\n"
            "│                           │ │                                                │\n"
            "│ TRAINER     20            │ │                                                │\n"
            "│                           │ │                                                │\n"
            "│            VAL    FORM    │ │                                                │\n"
            "│                           │ │                                                │\n"
            "│ JOCKEY 1    10     5      │ │                                                │\n"
            "│ JOCKEY 2     0     0      │ │                                                │\n"
            "│ JOCKEY 3     0     0      │ │                                                │\n"
            "└───────────────────────────┘ └────────────────────────────────────────────────┘\n"
            "┌───────────────────────────┐ ┌────────────────────────────────────────────────┐\n"
            "│                           │ │ (1) TRAINING           (5) STABLES             │\n"
            "│   PLEASE CHOOSE           │ │ (2) JOCKEY             (6) PASTURE             │\n"
            "│                           │ │ (3) TRAINER            (7) VET                 │\n"
            "│                           │ │ (4) TRAINING GROUND    (0) NO ACTION           │\n");

  // The market: its menu, then the offered horse with YES and NO.
  const size_t market = firstWait(seen, 20, 3, "H O R S E   F A I R");
  ASSERT_LT(market + 1, seen.size());
  EXPECT_EQ(rowsOf(seen[market], 19, 22, 2, 79),
            "                           │ │ Buy or sell a horse?\n"
            " H O R S E   F A I R       │ │\n"
            "                           │ │   BUY           SELL           BACK\n"
            "                           │ │\n");
  EXPECT_EQ(colours(seen[market], 21, 33), std::pair(0, 7));
  EXPECT_EQ(cellsOf(seen[market], 21, 33, 48), "  BUY           ");
  EXPECT_EQ(rowsOf(seen[market + 1], 19, 22, 2, 79),
            "                           │ │    Do you want to buy the horse?\n"
            " H O R S E   F A I R       │ │\n"
            "      YES       NO         │ │    PRICE   VAL  FORM  STR  CON HEA\n"
            "                           │ │   160,000 I   8 I 5 I  60 I 30I 80\n");
  const size_t named = firstWait(seen, 20, 33, "The horse's name : <aster", market);
  ASSERT_LT(named + 1, seen.size());
  EXPECT_EQ(rowOf(seen[named + 1], 9, 32, 79), "ASTER       0I  8I  5 I 60I 30I 0I 0I 0I 80I 0");
  EXPECT_EQ(rowOf(seen[named + 1], 22, 33, 79), "Press any key.");

  // The auction: a stud farm's bid and the raise offered to the player,
  // then the horse won.
  const size_t auction = firstWait(seen, 19, 33, "PUMPERNICKEL bids");
  ASSERT_LT(auction + 1, seen.size());
  EXPECT_EQ(rowsOf(seen[auction], 19, 22, 2, 79),
            "                           │ │ PUMPERNICKEL bids 8,000 DM\n"
            " H O R S E   A U C T I O N │ │ Raise by 12,000 DM?\n"
            "      YES       NO         │ │  VAL   FORM  STR   CON   HEA\n"
            "                           │ │    1 I  5 I  55 I  20 I  77\n");
  EXPECT_EQ(rowsOf(seen[auction + 1], 19, 20, 33, 79),
            "You won the horse for 20,000 DM.\n"
            "Press any key.\n");

  // A charge with its amount, the debt warning, and the announcement's
  // prize and questions.
  EXPECT_LT(firstWait(seen, 20, 33, "this week comes to 10,000 DM"), seen.size());
  EXPECT_LT(firstWait(seen, 20, 33, "The horse's form: 5"), seen.size());
  const size_t warned = firstWait(seen, 20, 3, "  D E B T S");
  ASSERT_LT(warned, seen.size());
  EXPECT_EQ(rowsOf(seen[warned], 19, 22, 33, 79),
            "If you are still in debt next week,\n"
            "you will have to sell\n"
            "your property!!!\n"
            "Press any key.\n");
  const ScreenBuffer& questions = seen[seen.size() - 2];
  EXPECT_EQ(rowOf(questions, 20, 22, 56), "   is worth 500,000 DM.");
  EXPECT_EQ(rowsOf(questions, 11, 15, 6, 76),
            "   Should the outsiders or the     ││ As the horses advance, should\n"
            "   favourites get the better       ││    their value or chance\n"
            "   starting places?                ││       decide?\n"
            "                                   ││\n"
            "     OUTSIDERS     FAVOURITES      ││        VALUE       CHANCE\n");
}

// English chosen at a key wait in mid-week, as the page's toolbar does:
// the next status screen is English in every label, not only in the texts
// drawn each day.
TEST(EnglishWeek, ChosenInMidWeekTheNextStatusScreenIsEnglishThroughout) {
  Play run(Language::German);
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
  startNewGame(s, names, 1);
  s.player(1).cash = 700000;
  ASSERT_TRUE(saveProgress(s, Program::Management, ContinueFlag::GoOn, NextProgram::Management, {"WOCHE 1 1 0 000000"},
                           run.t.folder.path()));
  ScriptedRandom& r = run.t.random;
  // Day 1, the feed: no action, the language switched at the main menu.
  r.add(eventDraw(1));
  run.add({"0"});
  r.add({driftStay, driftStay});
  run.add({space});
  // Day 2: its status screen is the last wait.
  r.add(eventDraw(2));
  run.t.console.setKeySource([&run]() -> std::string {
    run.seen.push_back(run.t.console.screen());
    if (run.seen.size() == 1) run.t.console.setLanguage(Language::English);
    if (run.keys.empty()) throw KeyScriptExhausted("the status screen of day 2");
    std::string k = run.keys.front();
    run.keys.pop_front();
    return k;
  });
  RUN_UNTIL_KEYS_RUN_OUT(runManagement(run.t.env));
  ASSERT_EQ(run.seen.size(), 3u);
  EXPECT_EQ(rowsOf(run.seen[2], 2, 10),
            "│   ANNA                    │ │         5 days to the race.                    │\n"
            "└───────────────────────────┘ └────────────────────────────────────────────────┘\n"
            "┌───────────────────────────┐ ┌────────────────────────────────────────────────┐\n"
            "│ CASH            698,000   │ │HORSE    RUNS VAL FORM STR CON ST SP ES HEA PAS │\n"
            "│                           │ │                                                │\n"
            "│ TRAINING GROUND   0       │ │BLITZ       0I 10I  5 I 50I 25I 0I 0I 0I 99I 0  │\n"
            "│ STABLES           2       │ │                                                │\n"
            "│                           │ │                                                │\n"
            "│ TRAINER     10            │ │                                                │\n");
  EXPECT_EQ(rowsOf(run.seen[2], 14, 14, 1, 29), "│ JOCKEY 1    10     5      │\n");
  EXPECT_EQ(rowOf(run.seen[2], 20, 3, 28), "  PLEASE CHOOSE");
}

// Selling at the auction and a forced sale, on the status screen of a new
// stable: the lines built of words and amounts.
// The day bar counts in English ("1 day", "6 days") and stays "Tag(e)" in
// German, on the German cells.
TEST(EnglishWeek, TheDayBarCountsTheDays) {
  const struct {
    Language language;
    int day;
    const char* bar;
  } cases[] = {{Language::German, 1, "Noch 6 Tag(e) bis zum Rennen."},
               {Language::German, 6, "Noch 1 Tag(e) bis zum Rennen."},
               {Language::English, 1, " 6 days to the race.         "},
               {Language::English, 6, " 1 day to the race.          "}};
  for (const auto& c : cases) {
    Play play(c.language);
    ManagementContext ctx{play.t.env};
    ctx.week.day = c.day;
    showDaysLeft(ctx);
    EXPECT_EQ(play.t.console.text(2, 40, 29), c.bar);
    EXPECT_EQ(play.t.console.text(2, 69, 1), " ");
  }
}

TEST(EnglishSales, TheAuctionsBidsAndTheForcedSale) {
  Play german(Language::German), english(Language::English);
  std::vector<std::string> auctionScreens[2];
  for (Play* play : {&german, &english}) {
    ManagementContext ctx{play->t.env};
    std::array<NewPlayer, maxPlayers> names{{{"ANNA", padName("BLITZ")}}};
    startNewGame(ctx.state, names, 1);
    ctx.week.day = 1;
    ctx.week.currentPlayer = 1;
    redrawStatusScreen(ctx);
    showPlayerName(ctx);
    showPlayerValues(ctx);
    showHorseList(ctx);
    // VERSTEIGERN, the first horse at 20000 DM at least; the bidders stop
    // at 75000 DM. NEIN at 20000, JA at 30000.
    play->add({right, enter, enter});
    play->type("20000");
    play->add({enter, right, enter, enter, space, space});
    play->t.random.add(0.5);
    for (int i = 1; i < 10; ++i) play->t.random.add(0.0);
    play->t.random.add(pick(0, 5));
    horseAuction(ctx);
    // Still in debt a week after the warning: one unit of ground sold.
    ctx.player().cash = -1000;
    ctx.player().groundUnits = 1;
    ctx.player().debtStatus = 2;
    play->add({enter, enter, space});
    debtCheck(ctx);
    EXPECT_EQ(play->keys.size(), 0u);
    EXPECT_EQ(play->t.random.left(), 0u);
    EXPECT_EQ(ctx.player().cash, 124000);
  }
  expectTheGermanColours(english, german);
  const std::vector<ScreenBuffer>& seen = english.seen;
  ASSERT_EQ(seen.size(), 17u);
  EXPECT_EQ(rowOf(seen[0], 19, 33, 79), "Buy or sell a horse?");
  EXPECT_EQ(rowOf(seen[3], 20, 33, 79), "Please enter a minimum bid:    <         >");
  EXPECT_EQ(rowOf(seen[9], 19, 33, 79), "The bid stands at 20,000 DM. Accept?");
  EXPECT_EQ(rowOf(seen[11], 19, 33, 79), "The bid stands at 30,000 DM. Accept?");
  EXPECT_EQ(rowsOf(seen[13], 20, 22, 33, 79),
            "Congratulations! You have sold the horse\n"
            "for 30,000 DM.\n"
            "Press any key.\n");
  EXPECT_EQ(rowOf(seen[13], 5, 3, 28), "CASH            130,000");
  EXPECT_EQ(rowsOf(seen[14], 19, 21, 33, 79),
            "Sorry, you are still in debt.\n"
            "What do you want to sell?\n"
            " TRAINING GROUND     STABLES             HORSE\n");
  EXPECT_EQ(cellsOf(seen[14], 21, 33, 51), " TRAINING GROUND   ");
  EXPECT_EQ(colours(seen[14], 21, 51), std::pair(0, 7));
  EXPECT_EQ(rowsOf(seen[15], 19, 20, 33, 79),
            "How many units of ground?\n"
            " 1\n");
  EXPECT_EQ(rowOf(seen[16], 19, 33, 79), "The sale brings you 125,000 DM");
}

// A damaged save before anything is played, and a save that fails.
TEST(EnglishSaves, ADamagedSaveAndAFailedSaveAreToldInEnglish) {
  Play damaged(Language::English);
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
  startNewGame(s, names, 1);
  s.continueFlag = ContinueFlag::GoOn;
  ASSERT_TRUE(saveForHandOver(s, Program::RaceDay, NextProgram::Management, damaged.t.folder.path()));
  std::filesystem::remove(damaged.t.folder.path() / horseFileName);
  damaged.add({right, enter});  // BEENDEN
  EXPECT_EQ(runCheckedManagement(damaged.t.env), NextProgram::End);
  ASSERT_EQ(damaged.seen.size(), 2u);
  const std::string report = rowsOf(damaged.seen[0], 5, 13, 3, 76);
  EXPECT_EQ(report.substr(0, report.find("BESCHÄDIGT-")),
            "The saved game is damaged and will not be played:\n"
            "\n"
            "PFERDE.DAT   The file is missing.\n"
            "\n"
            "NEW GAME puts the files, unchanged, into the folder\n");
  EXPECT_EQ(report.substr(report.find(";\n")),
            ";\n"
            "QUIT leaves everything as it is.\n"
            "\n"
            "                  NEW GAME            QUIT\n");

  Play failed(Language::English);
  ManagementContext ctx{failed.t.env};
  startNewGame(ctx.state, names, 1);
  failed.add({"N"});
  failed.t.files.writeError = ENOSPC;
  EXPECT_THROW(saveWeekPoint(ctx, weekStart, false), SaveAbandoned);
  ASSERT_EQ(failed.seen.size(), 1u);
  EXPECT_EQ(rowOf(failed.seen[0], 7, 12, 68), "The game could not be saved.");
  EXPECT_EQ(rowOf(failed.seen[0], 10, 12, 19), "Folder:");
  EXPECT_EQ(rowsOf(failed.seen[0], 11, 16, 12, 68),
            "Reason: no space left\n"
            "\n"
            "\n"
            "Try again? (Y)es (N)o\n"
            "With (N)o the game ends; the last whole save\n"
            "is kept.\n");
}

// A saved game that is not under way: the title as it is in German, the
// resume question, and for a new game the introduction, the number of
// players and the names screen, all in English on the German cells.
TEST(EnglishStart, TitleResumeQuestionAndNamesScreen) {
  Play german(Language::German), english(Language::English);
  for (Play* play : {&german, &english}) {
    GameState s;
    std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
    startNewGame(s, names, 1);
    s.continueFlag = ContinueFlag::Stop;
    ASSERT_TRUE(saveGameState(s, Program::RaceDay, play->t.folder.path()));
    // Title, NEIN, the introduction, two players, their names, NEIN, then
    // the first name again.
    play->add({space, right, enter, space, right, enter});
    play->type("anna");
    play->add({enter});
    play->type("blitz");
    play->add({enter});
    play->type("bernd");
    play->add({enter});
    play->type("wind");
    play->add({enter, right, enter});
    EXPECT_THROW(runManagement(play->t.env), KeyScriptExhausted);
    EXPECT_EQ(play->t.random.left(), 0u);
  }
  expectTheGermanColours(english, german);

  const std::vector<ScreenBuffer>& seen = english.seen;
  EXPECT_EQ(rowsOf(seen[0], 1, screenRows), rowsOf(german.seen[0], 1, screenRows)) << "the title";
  EXPECT_EQ(rowsOf(seen[1], 5, 13),
            "                  ┌────────────────────────────────────────┐\n"
            "                  │                                        │\n"
            "                  │         Do you want to resume          │\n"
            "                  │                                        │\n"
            "                  │             a saved game?              │\n"
            "                  │                                        │\n"
            "                  │               YES       NO             │\n"
            "                  │                                        │\n"
            "                  └────────────────────────────────────────┘\n");
  EXPECT_EQ(cellsOf(seen[1], 11, 33, 38), "  YES ");
  EXPECT_EQ(colours(seen[1], 11, 33), std::pair(0, 7));
  // The introduction and the number of players below it.
  EXPECT_EQ(rowsOf(seen[4], 7, 18, 19, 60),
            "│    A strategy game of horse            │\n"
            "│                                        │\n"
            "│       racing for four players          │\n"
            "│                                        │\n"
            "│    hungry for bets and races           │\n"
            "│                                        │\n"
            "└────────────────────────────────────────┘\n"
            "┌────────────────────────────────────────┐\n"
            "│            How many players            │\n"
            "│                                        │\n"
            "│            will take part?             │\n"
            "│                                        │\n");
  // The names screen of two players, at the question whether all is right.
  const size_t okay = firstWait(seen, 16, 9, " ALL CORRECT?");
  ASSERT_LT(okay, seen.size());
  EXPECT_EQ(rowsOf(seen[okay], 8, 16, 10, 75),
            "Now enter the names of the players and their horses:\n"
            "\n"
            "Name of player  1   : <anna        >\n"
            "What is your horse called : <blitz               >\n"
            "Name of player  2   : <bernd       >\n"
            "What is your horse called : <wind                >\n"
            "\n"
            "\n"
            "ALL CORRECT?             YES       NO\n");
  // NEIN asks for every name again.
  EXPECT_EQ(rowOf(seen.back(), 10, 10, 75), "Name of player  1   : <            >");
}

}  // namespace
}  // namespace korven::testing
