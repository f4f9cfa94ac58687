/*
 * Checks how settled bets are paid out and shown, against a race laid down by hand instead of run.
 * A test records bets straight into the context, then queues one check and one key for each
 * player's screen, in player order, and only then lets the settlement run. The checks are called
 * back while the settlement waits for a key, so they see the screen as the player would; cash is
 * compared afterwards. Stakes are recorded in thousands, so 5 means 5000 DM. Settlement adds only
 * winnings, which is why a lost bet leaves the starting 1000 unchanged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/raceday_field.h"

namespace korven {
namespace {

using testing::computerEntry;
using testing::RaceDayFixture;

// Result: A B C D E F in places 1..6 with odds 3 7 1 4 5 6; a test may let
// horses drop out.
class SettlementTest : public ::testing::Test {
 protected:
  // Declared first because members are initialised in this order and the two references below bind
  // to parts of it.
  RaceDayFixture f;
  testing::CheckedConsole& con = f.console;
  RaceDayContext& ctx = f.ctx;

  SettlementTest() {
    // Index 0 is a filler: starters, places and players count from 1.
    const float odds[] = {0, 3, 7, 1, 4, 5, 6};
    ctx.race.starterCount = 6;
    for (int k = 1; k <= 6; ++k) {
      Starter& s = ctx.race.starter(k);
      s.entry = computerEntry(std::string(1, static_cast<char>('A' + k - 1)), 10, 10);
      s.entry.odds = odds[k];
      s.fieldNumber = k;
      s.startPosition = k;
      s.finishPlace = k;
      // The finish tables are indexed by place, the starters by number; here both are k. A test
      // that changes a starter must keep its row in these tables in step.
      ctx.race.finishName.at(static_cast<size_t>(k)) = s.entry.name;
      ctx.race.finishOdds.at(static_cast<size_t>(k)) = odds[k];
    }
    ctx.state.playerCount = 1;
    // All four players are set up though playerCount is 1, so a test with more players only has to
    // raise the count.
    for (int p = 1; p <= 4; ++p) {
      ctx.state.player(p).name = padName("SPIELER" + std::to_string(p));
      ctx.state.player(p).cash = 1000;
    }
  }
  static std::string horse(char letter) { return padName(std::string(1, letter)); }
  // Gives starter B the name of starter A, the winner.
  void namesakeOfTheWinner() {
    // Only the name changes, in both the entry and the finish table. B keeps its field number,
    // second place and odds of 7, so a payout shows which of the two was meant.
    ctx.race.starter(2).entry.name = horse('A');
    ctx.race.finishName.at(2) = horse('A');
  }
  void dropOut(char letter) {
    // 'A' gives starter 1, 'F' starter 6. The finish place stays as it was, and only the odds
    // stored at that place become 0.
    Starter& s = ctx.race.starter(letter - 'A' + 1);
    s.droppedOut = 1;
    ctx.race.finishOdds.at(static_cast<size_t>(s.finishPlace)) = 0;
  }
  // Form 1 is shown as SIEG, 2 as PLATZ and 3 as EINLAUF. The reference returned lets the callers
  // below fill in the chosen horse.
  Bet& bet(int p, int form, float stake) {
    Bet& b = ctx.bets.at(static_cast<size_t>(p));
    b.betForm = static_cast<BetForm>(form);
    b.stake = stake;
    return b;
  }
  // Bets on starters by their letters, as the bet menu records them.
  const Starter& chosen(char letter) const { return ctx.race.starter(letter - 'A' + 1); }
  // Number and name are copied at the time of the call, so changes to a starter's name must come
  // before the bet.
  void single(int p, int form, float stake, char letter) {
    Bet& b = bet(p, form, stake);
    b.betStarter = chosen(letter).fieldNumber;
    b.betHorse = chosen(letter).entry.name;
  }
  void forecast(int p, float stake, const char* letters) {
    Bet& b = bet(p, 3, stake);
    // Slots run from 1 to 3 while the letters start at 0, so letters must hold at least three
    // characters.
    for (int i = 1; i <= 3; ++i) {
      b.forecastStarters.at(static_cast<size_t>(i)) = chosen(letters[i - 1]).fieldNumber;
      b.forecastHorses.at(static_cast<size_t>(i)) = chosen(letters[i - 1]).entry.name;
    }
  }
  // The settlement screen of the next player, checked at its key wait.
  void screen(std::function<void()> check) {
    // The check has to be queued before its key: it belongs to the wait reached when the keys
    // queued so far are used up.
    con.atKeysEnd(std::move(check));
    con.type("x");
  }
  void run() {
    // With too few screens, keys or checks would be left over, so the two counts prove that each
    // queued screen was really reached.
    settleBets(ctx);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(con.checksLeft(), 0u);
  }
  std::string line(int row, int column) const {
    // Column 46 is the bet box, read 32 wide; other columns are read 53 wide. With the trailing
    // blanks cut off, a cleared row compares equal to an empty string.
    std::string t = con.text(row, column, column == 46 ? 32 : 53);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  std::vector<std::string> horseBox() const {
    std::vector<std::string> rows;
    for (int r = 16; r <= 20; ++r) rows.push_back(line(r, 14));
    return rows;
  }
  float cash(int p) const { return ctx.state.player(p).cash; }
};

TEST_F(SettlementTest, WinBetOnTheWinner) {
  single(1, 1, 5, 'A');
  screen([&] {
    EXPECT_EQ(line(3, 46), "SPIELER1");
    EXPECT_EQ(line(5, 46), "Wetteinsatz:  5000 DM");
    EXPECT_EQ(line(7, 46), "Wettform: SIEG");
    EXPECT_EQ(line(9, 46), "A");
    EXPECT_EQ(horseBox(), (std::vector<std::string>{"Gratuliere, Sie haben gewonnen!!!",
                                                    "Bei einem Wetteinsatz von DM  5000", "und einer Quote von 1: 3",
                                                    "bekommen Sie DM 15000 ausgezahlt.", "Bitte Taste drücken."}));
    EXPECT_EQ(con.colours(16, 14), std::make_pair(0, 7));
  });
  run();
  // 5000 x 3 = 15000 is added to the 1000.
  EXPECT_FLOAT_EQ(cash(1), 16000);
  // The stake is converted to DM in the bet itself, so it no longer holds the 5 that was recorded.
  EXPECT_FLOAT_EQ(ctx.bets[1].stake, 5000);
  // After the key both boxes must be blank, or this text would remain under whatever is shown
  // next.
  for (int row = 2; row <= 13; ++row) EXPECT_EQ(line(row, 46), "") << row;
  for (int row = 16; row <= 20; ++row) EXPECT_EQ(line(row, 14), "") << row;
}

TEST_F(SettlementTest, PlaceBetOnSecondAndThird) {
  ctx.state.playerCount = 2;
  // A place bet pays half the odds: 5000 x 7 / 2 = 17500 for B, and 5000 x 1 / 2 = 2500 for C,
  // which is less than the stake.
  single(1, 2, 5, 'B');  // odds 7, second
  single(2, 2, 5, 'C');  // odds 1, third
  screen([&] {
    EXPECT_EQ(line(7, 46), "Wettform: PLATZ");
    EXPECT_EQ(horseBox(), (std::vector<std::string>{"Gratuliere, Sie haben gewonnen!!!",
                                                    "Bei einem Wetteinsatz von DM 5000", "und einer Quote von 2: 7",
                                                    "bekommen Sie DM 17500 ausgezahlt.", "Bitte Taste drücken."}));
  });
  screen([&] {
    EXPECT_EQ(line(3, 46), "SPIELER2");
    EXPECT_EQ(line(18, 14), "und einer Quote von 2: 1");
    EXPECT_EQ(line(19, 14), "bekommen Sie DM 2500 ausgezahlt.");
  });
  run();
  EXPECT_FLOAT_EQ(cash(1), 18500);
  EXPECT_FLOAT_EQ(cash(2), 3500);
}

TEST_F(SettlementTest, LostBets) {
  ctx.state.playerCount = 3;
  single(1, 2, 5, 'A');  // the winner does not win a place bet
  single(2, 1, 5, 'B');
  single(3, 2, 5, 'D');
  const std::vector<std::string> lost{"Leider haben Sie nicht gewonnen.",
                                      "Vielleicht haben Sie das nächste Mal mehr Glück.", "", "",
                                      "Bitte Taste drücken."};
  for (int p = 1; p <= 3; ++p) screen([&] { EXPECT_EQ(horseBox(), lost); });
  run();
  for (int p = 1; p <= 3; ++p) EXPECT_FLOAT_EQ(cash(p), 1000);
}

struct ForecastCase {
  const char* letters;
  std::vector<std::string> lines;  // rows 16..18
  float payout;                    // 0: lost
};

class ForecastTest : public SettlementTest, public ::testing::WithParamInterface<ForecastCase> {};

TEST_P(ForecastTest, Grades) {
  const ForecastCase& c = GetParam();
  forecast(1, 2, c.letters);
  screen([&] {
    EXPECT_EQ(line(7, 46), "Wettform: EINLAUF");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(line(9 + i, 46), std::string(1, c.letters[i]));
    std::vector<std::string> box = horseBox();
    // Row 20 holds the key prompt and is checked below; only rows 16 to 18 differ from grade to
    // grade.
    box.resize(3);
    EXPECT_EQ(box, c.lines);
    EXPECT_EQ(line(20, 14), "Bitte Taste drücken.");
  });
  run();
  EXPECT_FLOAT_EQ(cash(1), 1000 + c.payout);
}

const std::vector<std::string> lostLines{"Leider haben Sie nicht gewonnen.",
                                         "Vielleicht haben Sie das nächste Mal mehr Glück.", ""};

// Read against the order A B C with 2000 DM staked: three in place pay 20-fold, two in place
// 10-fold. ACB has only A in place but all three among the first three, so 5-fold. BAD has two
// among the first three, neither in place, so 3-fold. In ADE a single hit, even in its place, pays
// nothing. The letters also name the tests, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    AgainstABC, ForecastTest,
    ::testing::Values(ForecastCase{"ABC",
                                   {"Gratuliere, Sie haben den richtigen Einlauf",
                                    "vorhergesagt. Sie erhalten das 20-fache Ihres", "Wetteinsatzes: DM  40000"},
                                   40000},
                      ForecastCase{"ABD",
                                   {"Gratuliere, Sie haben den richtigen Einlauf",
                                    "von zwei Pferden vorhergesagt. Sie erhalten das",
                                    "10-fache Ihres Wetteinsatzes: DM  20000"},
                                   20000},
                      ForecastCase{"BCA",
                                   {"Gratuliere, Sie haben alle drei Pferde richtig",
                                    "vorhergesagt. Sie erhalten das 5-fache Ihres", "Wetteinsatzes: DM  10000"},
                                   10000},
                      ForecastCase{"ACB",
                                   {"Gratuliere, Sie haben alle drei Pferde richtig",
                                    "vorhergesagt. Sie erhalten das 5-fache Ihres", "Wetteinsatzes: DM  10000"},
                                   10000},
                      ForecastCase{"BAD",
                                   {"Gratuliere, Sie haben zwei von drei Pferden richtig",
                                    "vorhergesagt. Sie erhalten das 3-fache Ihres", "Wetteinsatzes: DM  6000"},
                                   6000},
                      ForecastCase{"ADE", lostLines, 0}),
    [](const auto& info) { return std::string(info.param.letters); });

TEST_F(SettlementTest, StakeZeroDidNotBetWhateverTheForm) {
  ctx.state.playerCount = 3;
  // This bet and the next would both win with a stake; the zero alone decides.
  single(1, 1, 0, 'A');
  forecast(2, 0, "ABC");
  // player 3: no bet at all
  for (int p = 1; p <= 3; ++p)
    screen([&, p] {
      // p is captured by value because the checks run inside run(), when the loop has already
      // ended.
      EXPECT_EQ(line(3, 46), "SPIELER" + std::to_string(p));
      EXPECT_EQ(line(4, 46), "hat nicht gewettet.");
      EXPECT_EQ(line(5, 46), "Bitte Taste drücken.");
      EXPECT_EQ(line(7, 46), "");
      EXPECT_EQ(line(16, 14), "");
    });
  run();
  for (int p = 1; p <= 3; ++p) EXPECT_FLOAT_EQ(cash(p), 1000);
}

TEST_F(SettlementTest, RemovesTheHorseHeadsFirst) {
  ctx.con.printAt(17, 14, "Pferd              Wert  Kraft  Kon  St  Sp  En  Ges");
  // Without players no screen waits for a key, so the row can only have been blanked by the
  // clearing at the start.
  ctx.state.playerCount = 0;
  settleBets(ctx);
  EXPECT_EQ(line(17, 14), "");
}

// A horse that dropped out holds a place but wins nothing for its backers.
TEST_F(SettlementTest, DroppedOutWinnerLosesTheWinBet) {
  // A still holds place 1, but with odds of 0.
  for (char c = 'A'; c <= 'F'; ++c) dropOut(c);
  single(1, 1, 5, 'A');
  screen([&] { EXPECT_EQ(line(16, 14), "Leider haben Sie nicht gewonnen."); });
  run();
  EXPECT_FLOAT_EQ(cash(1), 1000);
}

// In a forecast a horse that dropped out counts at its place like any other.
TEST_F(SettlementTest, DroppedOutHorseAtPlaceThreeLosesThePlaceBetAndCountsInAForecast) {
  for (char c = 'C'; c <= 'F'; ++c) dropOut(c);
  ctx.state.playerCount = 4;
  single(1, 2, 5, 'C');
  forecast(2, 1, "BAC");  // C in its place, all three among the first three
  forecast(3, 1, "ABC");  // the right order
  forecast(4, 1, "ABD");  // A and B in place; D, dropped out at 4, is not among the first three
  screen([&] { EXPECT_EQ(line(16, 14), "Leider haben Sie nicht gewonnen."); });
  screen([&] { EXPECT_EQ(line(16, 14), "Gratuliere, Sie haben alle drei Pferde richtig"); });
  screen([&] { EXPECT_EQ(line(17, 14), "vorhergesagt. Sie erhalten das 20-fache Ihres"); });
  screen([&] { EXPECT_EQ(line(17, 14), "von zwei Pferden vorhergesagt. Sie erhalten das"); });
  run();
  EXPECT_FLOAT_EQ(cash(1), 1000);
  // On 1000 DM each: BAC pays 5-fold, ABC 20-fold and ABD 10-fold, each added to the starting
  // 1000.
  EXPECT_FLOAT_EQ(cash(2), 6000);
  EXPECT_FLOAT_EQ(cash(3), 21000);
  EXPECT_FLOAT_EQ(cash(4), 11000);
}

// Starter B, second, bears the winner A's name: a bet stands by the starter
// chosen, never by a namesake's place.
struct NamesakeCase {
  // Used as the test's name, so it must be unique and free of blanks.
  const char* label;
  int form;
  const char* letters;  // one for SIEG and PLATZ, three for EINLAUF
  float payout;         // 0: lost
};

// GoogleTest calls this to print the parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const NamesakeCase& c, std::ostream* os) { *os << c.label; }

class NamesakeTest : public SettlementTest, public ::testing::WithParamInterface<NamesakeCase> {};

TEST_P(NamesakeTest, BetStandsByTheStarterChosen) {
  const NamesakeCase& c = GetParam();
  // Must come before the bet, which copies the horse's name when it is recorded.
  namesakeOfTheWinner();
  if (c.form == 3) forecast(1, 2, c.letters);
  else single(1, c.form, 2, c.letters[0]);
  // Nothing is checked on the screen, but the settlement still needs its key.
  screen([] {});
  run();
  EXPECT_FLOAT_EQ(cash(1), 1000 + c.payout);
}

// Going by names, B would pass for the winner and BAC would look like three in place, paying
// 40000. Going by starters, B is second: its win bet loses, its place bet pays 2000 x 7 / 2 =
// 7000, and BAC pays 10000.
INSTANTIATE_TEST_SUITE_P(
    SecondBearsTheWinnersName, NamesakeTest,
    ::testing::Values(NamesakeCase{"WinOnTheNamesakeLoses", 1, "B", 0},
                      NamesakeCase{"WinOnTheWinnerWins", 1, "A", 2000 * 3},
                      NamesakeCase{"PlaceOnTheWinnerLoses", 2, "A", 0},
                      NamesakeCase{"PlaceOnTheNamesakeWins", 2, "B", 2000 * 7 / 2},
                      // B A C: only C in its place, all three among the first three.
                      NamesakeCase{"ForecastSwappedIsNotInPlace", 3, "BAC", 5 * 2000},
                      NamesakeCase{"ForecastInPlace", 3, "ABC", 20 * 2000}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korven
