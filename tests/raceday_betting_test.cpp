/*
 * Drives the betting dialog of a race day with scripted keys and compares the screen, the stored
 * bets and the players' cash with what the dialog should leave. A test first sets up the players,
 * then queues its keys with screen checks between them, and only then calls run() or readStake(),
 * which play the queue through. The fixture supplies six starters and shared helpers; the
 * parameterised suites derive from it and repeat one dialog over a table of cases. Stakes are
 * typed and stored in thousands of DM while cash is in DM, so an accepted 12.345 takes 12345 from
 * the cash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/raceday_field.h"

namespace korven {
namespace {

using testing::computerEntry;
using testing::RaceDayFixture;

class BettingTest : public ::testing::Test {
 protected:
  // Must stay the first member: con and ctx below are references into it, and members are
  // initialised in the order they are declared.
  RaceDayFixture f;
  testing::CheckedConsole& con = f.console;
  RaceDayContext& ctx = f.ctx;

  BettingTest() {
    f.setField({computerEntry("ALPHA", 50, 55), computerEntry("BRAVO", 30, 20), computerEntry("CHARLIE", 20, 10),
                computerEntry("DELTA", 10, 9), computerEntry("ECHO", 10, 90), computerEntry("FOXTROTT", 10, 0)});
    // A single player who can afford any permitted stake; tests that need other cash or more
    // players call players() again, which overwrites this.
    players({100000});
  }
  // Sets cash, name and player count together. Players are numbered from 1, so {5000, 500} gives
  // SPIELER1 5000 DM and SPIELER2 500 DM.
  void players(std::initializer_list<float> cash) {
    int p = 0;
    for (float c : cash) {
      ++p;
      ctx.state.player(p).cash = c;
      ctx.state.player(p).name = padName("SPIELER" + std::to_string(p));
    }
    ctx.state.playerCount = p;
  }
  // Item n of a menu that starts on item 1.
  void choose(int n) {
    for (int i = 1; i < n; ++i) con.key(keys::extended(keys::down));
    con.enter();
  }
  // The amount is in thousands of DM; an empty string sends just the enter key.
  void stake(const std::string& typed) {
    con.type(typed);
    con.enter();
  }
  // The order matters: the odds are computed before the table shows them, and the dialog's
  // starters' menu is later drawn over the names in that table.
  void run() {
    computeOdds(ctx);
    showOddsTable(ctx);
    takeBets(ctx);
  }
  // Runs until the script has no key left, to look at the screen there.
  void runUntilKeysEnd() { EXPECT_THROW(run(), KeyScriptExhausted); }
  const Bet& bet(int p) const { return ctx.bets.at(static_cast<size_t>(p)); }
  std::string screenAt(int row, int column, int length) const { return con.text(row, column, length); }

  // Queues a check among the keys: it sees the screen after the keys queued before it are used up
  // and before those queued after it are taken.
  void atKeysEnd(std::function<void()> check) { con.atKeysEnd(std::move(check)); }
  // A check that never ran would otherwise let its test pass without having looked at anything.
  void TearDown() override { EXPECT_EQ(con.checksLeft(), 0u) << "a screen check was never reached"; }
};

// For a refused entry the last two fields describe the second attempt with 1: 50.5 against 100000
// DM ends with stake 1 and 99000 DM left.
struct StakeCase {
  float cash;
  const char* typed;
  bool refused;  // then the stake is asked again and 1 is typed
  float stakeKept;
  float cashLeft;
};

class StakeTest : public BettingTest, public ::testing::WithParamInterface<StakeCase> {};

TEST_P(StakeTest, AcceptedOrAskedAgain) {
  const StakeCase& c = GetParam();
  players({c.cash});
  choose(1);  // SIEG
  choose(2);  // BRAVO
  stake(c.typed);
  // One key closes the refusal, then the stake is typed anew; the horse is not asked for again.
  if (c.refused) {
    con.type("x");
    stake("1");
  }
  run();
  // Shows that the dialog took the expected path: had an entry marked as refused been accepted,
  // the keys for the second attempt would still be queued.
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(bet(1).betForm, BetForm::Win);
  EXPECT_EQ(bet(1).betStarter, 2);
  EXPECT_EQ(bet(1).betHorse, padName("BRAVO"));
  EXPECT_FLOAT_EQ(bet(1).stake, c.stakeKept);
  EXPECT_FLOAT_EQ(ctx.state.player(1).cash, c.cashLeft);
}

// The rows sit in pairs around the limits: 50 and 50.5 for the maximum, 12 and 12.001 for a cash
// of 12000. An empty or zero stake is accepted, costs nothing and still stores the bet form and
// the horse.
INSTANTIATE_TEST_SUITE_P(Stakes, StakeTest,
                         ::testing::Values(StakeCase{1000, "1", false, 1, 0},           // exactly 1000 DM may bet
                                           StakeCase{100000, "50", false, 50, 50000},   // the maximum
                                           StakeCase{100000, "50.5", true, 1, 99000},   // above the maximum
                                           StakeCase{12000, "12", false, 12, 0},        // the whole cash
                                           StakeCase{12000, "12.001", true, 1, 11000},  // one DM too much
                                           StakeCase{12345, "12.345", false, 12.345f, 0},
                                           StakeCase{10000, "1.5", false, 1.5f, 8500},
                                           // A German decimal comma is the point.
                                           StakeCase{10000, "2,5", false, 2.5f, 7500},
                                           StakeCase{10000, "0,2", false, 0.2f, 9800},
                                           StakeCase{10000, "", false, 0, 10000},       // empty entry: stake 0
                                           StakeCase{10000, "0", false, 0, 10000}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and needs each to be unique: 12345 with 12.345 becomes
                           // Cash12345Stake12_345. Rows of equal cash with "2,5" and "2.5" would
                           // therefore collide.
                           std::string stake = info.param.typed;
                           for (char& c : stake)
                             if (c == '.' || c == ',') c = '_';
                           return "Cash" + std::to_string(static_cast<int>(info.param.cash)) + "Stake" +
                                  (stake.empty() ? "Empty" : stake);
                         });

TEST_F(BettingTest, TooLittleCashGetsNoDialog) {
  // 999 DM is one short of the smallest cash that may bet; the stake table above holds the other
  // side of that limit with 1000.
  players({999, 5000});
  con.type("x");  // closes the message for player 1
  choose(4);      // player 2: KEINE WETTTE
  run();
  EXPECT_EQ(bet(1).betForm, BetForm::None);
  EXPECT_FLOAT_EQ(ctx.state.player(1).cash, 999);
  EXPECT_EQ(con.keysLeft(), 0u);
}

// The no-money line keeps the colours in force: after a bet the dialog's
// yellow on blue, after "KEINE WETTTE" the menu's cyan on black.
TEST_F(BettingTest, NoMoneyLineAfterABetIsYellowOnBlue) {
  players({5000, 500});
  choose(1);
  choose(1);
  stake("1");
  // The keys run out while player 2's message waits for one, so the line is still on the screen
  // for the checks.
  runUntilKeysEnd();
  EXPECT_EQ(screenAt(19, 10, 42), " Leider haben Sie kein Geld um zu wetten, ");
  EXPECT_EQ(con.colours(19, 10), std::make_pair(14, 1));
}

TEST_F(BettingTest, NoMoneyLineAfterKeineWettteIsCyanOnBlack) {
  players({5000, 500});
  choose(4);
  runUntilKeysEnd();
  EXPECT_EQ(screenAt(19, 10, 42), " Leider haben Sie kein Geld um zu wetten, ");
  EXPECT_EQ(con.colours(19, 10), std::make_pair(3, 0));
}

// The next player's question takes the no-money line away: nothing of it
// stays left of the question or beyond its end, in either of its colours.
struct NoMoneyCase {
  const char* label;
  bool firstPassesBy;  // player 1 says KEINE WETTTE, player 2 has no money
};

// GoogleTest finds this by the type's namespace and prints the label for a case instead of its raw
// bytes.
void PrintTo(const NoMoneyCase& c, std::ostream* os) { *os << c.label; }

class NoMoneyLineTest : public BettingTest, public ::testing::WithParamInterface<NoMoneyCase> {};

// Without the pass, player 1 is the poor one and the line is yellow on blue; with it, player 1
// declines first and player 2's line is cyan on black. Either way the player after the poor one
// gets the question that must cover it.
TEST_P(NoMoneyLineTest, GoesWithTheNextQuestion) {
  const bool passes = GetParam().firstPassesBy;
  if (passes) players({5000, 500, 5000});
  else players({500, 5000});
  const int poor = passes ? 2 : 1;
  // A name of the full 20 characters, so that the poor player's name is as long as the question
  // has to cope with.
  ctx.state.player(poor).name = padName("KUNIGUNDE VON BERGEN");
  if (passes) choose(4);
  con.type("x");
  atKeysEnd([&] {
    const std::string next = "SPIELER" + std::to_string(poor + 1);
    // Columns 15 to 79 are 65 wide: 5 blanks, 29 characters of question, and 31 for the name and
    // its blanks. SPIELER2 takes 8 of those and leaves 23.
    EXPECT_EQ(screenAt(19, 15, 65),
              std::string(5, ' ') + "Welche Wettform möchten Sie, " + next + std::string(31 - next.size(), ' '));
    for (int column = 15; column <= 79; ++column) EXPECT_EQ(con.colours(19, column), std::make_pair(14, 1)) << column;
  });
  choose(4);
  run();
}

INSTANTIATE_TEST_SUITE_P(Colours, NoMoneyLineTest,
                         ::testing::Values(NoMoneyCase{"YellowOnBlue", false}, NoMoneyCase{"CyanOnBlack", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BettingTest, FirstPlayerWithoutMoneySeesYellowOnBlue) {
  players({0});
  runUntilKeysEnd();
  EXPECT_EQ(con.colours(19, 10), std::make_pair(14, 1));
}

TEST_F(BettingTest, KeineWettteLeavesNoBet) {
  players({5000, 5000});
  choose(4);
  choose(4);
  run();
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(bet(p).betForm, BetForm::None);
    EXPECT_FLOAT_EQ(bet(p).stake, 0);
    EXPECT_EQ(bet(p).betHorse, "");
    EXPECT_FLOAT_EQ(ctx.state.player(p).cash, 5000);
  }
}

TEST_F(BettingTest, FormMenuAndPrompt) {
  // No key is queued, so the run stops at the very first menu.
  runUntilKeysEnd();
  EXPECT_EQ(screenAt(19, 20, 37), "Welche Wettform möchten Sie, SPIELER1");
  EXPECT_EQ(con.colours(19, 20), std::make_pair(14, 1));
  const char* items[] = {"SIEG        ", "PLATZ       ", "EINLAUF     ", "KEINE WETTTE"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screenAt(19 + i, 3, 12), items[i]);
  EXPECT_EQ(con.colours(19, 3), std::make_pair(4, 7));  // the current item
  EXPECT_EQ(con.colours(20, 3), std::make_pair(3, 0));
}

TEST_F(BettingTest, PlaceBetScreensFromHorseToAcceptance) {
  players({60000});
  choose(2);  // PLATZ
  atKeysEnd([&] {
    EXPECT_EQ(screenAt(20, 20, 29), "Auf welches Pferd setzen Sie?");
    EXPECT_EQ(con.colours(20, 20), std::make_pair(14, 1));
    // The starters' menu lies over the odds table's names: 15 characters.
    EXPECT_EQ(screenAt(7, 3, 19), "ALPHA            1:");
    EXPECT_EQ(con.colours(7, 3), std::make_pair(4, 7));
    EXPECT_EQ(con.colours(7, 17), std::make_pair(4, 7));
    EXPECT_EQ(con.colours(7, 18), std::make_pair(14, 1));
    EXPECT_EQ(con.colours(8, 3), std::make_pair(3, 0));
    EXPECT_EQ(con.colours(8, 18), std::make_pair(14, 1));
    EXPECT_EQ(screenAt(12, 3, 15), "FOXTROTT       ");
  });
  choose(3);  // CHARLIE
  atKeysEnd([&] {
    // The prompt is 42 characters from column 20, so it ends at column 61 and the entry field
    // starts at 62.
    EXPECT_EQ(screenAt(21, 20, 42), "Wieviel möchten Sie riskieren (in TDM)? ->");
    EXPECT_EQ(con.cursorRow(), 21);
    EXPECT_EQ(con.cursorColumn(), 62);
    EXPECT_TRUE(con.cursorVisible());
  });
  // 55 is within the cash of 60000 DM, so it is the maximum that refuses it.
  stake("55");
  atKeysEnd([&] {
    EXPECT_EQ(screenAt(21, 20, 49), "Der Höchsteinsatz ist 50.000 DM." + std::string(17, ' '));
  });
  con.type("x");
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 20, 44), "Wieviel möchten Sie riskieren (in TDM)? ->  "); });
  // 61 breaks both limits, and the message about the cash shows that the cash is compared before
  // the maximum.
  stake("61");
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 20, 49), "Soviel Geld haben Sie nicht.                     "); });
  con.type("x");
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 62, 6), "      "); });
  stake("50");
  run();
  EXPECT_EQ(bet(1).betForm, BetForm::Place);
  EXPECT_EQ(bet(1).betHorse, padName("CHARLIE"));
  EXPECT_FLOAT_EQ(bet(1).stake, 50);
  EXPECT_FLOAT_EQ(ctx.state.player(1).cash, 10000);
  for (int row = 19; row <= 21; ++row) EXPECT_EQ(screenAt(row, 20, 48), std::string(48, ' ')) << row;
  EXPECT_EQ(screenAt(19, 3, 12), "SIEG        ");  // the form menu stays
}

TEST_F(BettingTest, ForecastRefusesAHorseTwiceAndFreesAllForTheNextPlayer) {
  players({100000, 100000});
  choose(3);  // EINLAUF
  atKeysEnd([&] { EXPECT_EQ(screenAt(20, 20, 25), "Wählen Sie Platz  1 aus. "); });
  choose(2);  // BRAVO for place 1
  atKeysEnd([&] { EXPECT_EQ(screenAt(20, 20, 25), "Wählen Sie Platz  2 aus. "); });
  // A refused pick does not use up the place: after the message place 2 is asked for again.
  choose(2);  // BRAVO again
  atKeysEnd([&] {
    EXPECT_EQ(screenAt(20, 20, 39), "Sie haben dieses Pferd bereits gewählt.");
    EXPECT_EQ(con.colours(20, 20), std::make_pair(14, 1));
  });
  con.type("x");
  // The refusal is 39 characters and the prompt only 24, so the blanks prove that its tail has
  // been wiped.
  atKeysEnd([&] { EXPECT_EQ(screenAt(20, 20, 57), "Wählen Sie Platz  2 aus." + std::string(33, ' ')); });
  choose(1);  // ALPHA for place 2
  choose(6);  // FOXTROTT for place 3
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 20, 43), "Wieviel möchten Sie riskieren (in TDM)? -> "); });
  stake("2");
  // Player 2 takes the same three horses again.
  choose(3);
  choose(2);
  choose(1);
  choose(6);
  stake("3");
  run();
  EXPECT_EQ(con.keysLeft(), 0u);
  // Element 0 is unused; places 1 to 3 hold the horses in the order picked, here starters 2, 1 and
  // 6.
  const std::array<std::string, 4> horses{"", padName("BRAVO"), padName("ALPHA"), padName("FOXTROTT")};
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(bet(p).betForm, BetForm::Forecast);
    EXPECT_EQ(bet(p).forecastHorses, horses);
    EXPECT_EQ(bet(p).forecastStarters, (std::array<int, 4>{0, 2, 1, 6}));
  }
  EXPECT_FLOAT_EQ(ctx.state.player(1).cash, 98000);
  EXPECT_FLOAT_EQ(ctx.state.player(2).cash, 97000);
  // The marks must be cleared after each player, or player 2's BRAVO would have been refused as
  // already chosen.
  for (int k = 1; k <= maxStarters; ++k) EXPECT_EQ(ctx.forecastChosen.at(static_cast<size_t>(k)), 0);
  for (int row = 19; row <= 21; ++row) EXPECT_EQ(screenAt(row, 15, 38), std::string(38, ' ')) << row;
}

TEST_F(BettingTest, ForecastStakeIsAskedAgainAfterEitherRefusal) {
  players({60000});
  choose(3);
  choose(1);
  choose(2);
  choose(3);
  // As with the other bet forms, the cash is compared first: 61 exceeds both limits, while 51
  // further down exceeds the maximum alone.
  stake("61");
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 20, 45), "Soviel Geld haben Sie nicht.                 "); });
  con.type("x");
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 20, 50), "Wieviel möchten Sie riskieren (in TDM)? -> " + std::string(7, ' ')); });
  stake("51");
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 20, 32), "Der Höchsteinsatz ist 50.000 DM."); });
  con.type("x");
  stake("5");
  run();
  EXPECT_EQ(bet(1).betForm, BetForm::Forecast);
  EXPECT_FLOAT_EQ(bet(1).stake, 5);
  EXPECT_FLOAT_EQ(ctx.state.player(1).cash, 55000);
}

// A refusal stands alone from column 20 to the end of the stake field: no
// digit of the typed stake and no end of the prompt beside it.
struct RefusalCase {
  const char* label;
  int form;  // 1 SIEG, 3 EINLAUF
  const char* typed;
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class StakeRefusalTest : public BettingTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StakeRefusalTest, StandsAloneOnTheStakeLine) {
  const RefusalCase& c = GetParam();
  choose(c.form);
  // Picks starter 1 for SIEG and starters 1, 2 and 3 for EINLAUF, all different so that no refusal
  // of a repeated horse interferes.
  for (int i = 0; i < (c.form == 3 ? 3 : 1); ++i) choose(i + 1);
  stake(c.typed);
  atKeysEnd([&] {
    const std::string message = c.message;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes. The ö takes two bytes,
    // so the message about the maximum has 33 bytes but 32 characters and needs 16 blanks to fill
    // the 48 columns.
    const auto letters = std::count_if(message.begin(), message.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
    EXPECT_EQ(screenAt(21, 20, 48), message + std::string(static_cast<size_t>(48 - letters), ' '));
    EXPECT_EQ(screenAt(21, 68, 12), std::string(12, ' '));
    EXPECT_EQ(con.colours(21, 67), std::make_pair(14, 1));
  });
  con.type("x");
  stake("1");
  run();
  EXPECT_FLOAT_EQ(bet(1).stake, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StakeRefusalTest,
    ::testing::Values(RefusalCase{"TooMuchForTheCash", 1, "9999", "Soviel Geld haben Sie nicht."},
                      RefusalCase{"TooMuchForTheCashFullField", 1, "999999", "Soviel Geld haben Sie nicht."},
                      RefusalCase{"AboveTheMaximum", 1, "50.5", "Der Höchsteinsatz ist 50.000 DM."},
                      RefusalCase{"ForecastTooMuchForTheCash", 3, "9999", "Soviel Geld haben Sie nicht."},
                      RefusalCase{"ForecastAboveTheMaximum", 3, "50.5", "Der Höchsteinsatz ist 50.000 DM."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BettingTest, StakeEntryTakesDigitsAndOnePointOnly) {
  // The minus, the letter and the second point are ignored, which leaves 1.25; backspace makes it
  // 1.2 and the 7 makes it 1.27.
  con.type("-1a.2.5");
  con.key(keys::plain(keys::backspace));
  con.type("7");
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 62, 7), "1.27   "); });
  con.enter();
  // Set before the call because readStake is expected to leave the field in the colour in force.
  ctx.con.setColor(14, 1);
  EXPECT_FLOAT_EQ(readStake(ctx, 21, 62), 1.27f);
  EXPECT_EQ(con.colours(21, 62), std::make_pair(14, 1));
  EXPECT_FALSE(con.cursorVisible());
}

// The comma is shown as the point it is taken for, and like the point only once.
TEST_F(BettingTest, StakeEntryShowsACommaAsThePoint) {
  con.type("1,2,5.");
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 62, 7), "1.25   "); });
  con.enter();
  EXPECT_FLOAT_EQ(readStake(ctx, 21, 62), 1.25f);
}

TEST_F(BettingTest, StakeEntryHoldsSixCharactersAndBackspaceOnEmptyDoesNothing) {
  con.key(keys::plain(keys::backspace));
  con.type("123456789");
  con.enter();
  // The digits after the sixth are dropped, not scrolled. The result lies far above the maximum
  // stake, as readStake only reads the number and the limits are applied elsewhere.
  EXPECT_FLOAT_EQ(readStake(ctx, 21, 62), 123456);
  EXPECT_EQ(screenAt(21, 62, 7), "123456 ");
}

TEST_F(BettingTest, AnAcceptedStakeOfFullWidthLeavesNothingBehind) {
  players({100000, 100000});
  choose(1);
  choose(1);
  // Six characters fill the field from column 62 to 67, the widest entry there is to wipe.
  stake("12.345");
  atKeysEnd([&] { EXPECT_EQ(screenAt(21, 20, 60), std::string(60, ' ')); });
  choose(4);  // the next player sees a clean dialog
  run();
  EXPECT_FLOAT_EQ(bet(1).stake, 12.345f);
}
// An accepted bet takes its whole dialog away: the question with a name of
// full length, the horse or place prompt, the stake prompt and the stake.
struct AcceptedCase {
  const char* label;
  int form;
};

void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.label; }

class AcceptedBetTest : public BettingTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedBetTest, LeavesNothingOfTheDialog) {
  ctx.state.player(1).name = padName("KUNIGUNDE VON BERGEN");
  choose(GetParam().form);
  for (int i = 0; i < (GetParam().form == 3 ? 3 : 1); ++i) choose(i + 1);
  stake("12.345");
  run();
  // The menu's item numbers and the values of BetForm must agree: 1 is Win, 2 Place and 3
  // Forecast. Reordering either one breaks this.
  EXPECT_EQ(bet(1).betForm, static_cast<BetForm>(GetParam().form));
  for (int row = 19; row <= 21; ++row) EXPECT_EQ(screenAt(row, 15, 65), std::string(65, ' ')) << row;
  // Column 68 is where the question ends with a 20-character name: 20 + 29 + 20 - 1. It must be
  // blanked in the dialog's own colours.
  EXPECT_EQ(con.colours(19, 68), std::make_pair(14, 1));
}

INSTANTIATE_TEST_SUITE_P(Forms, AcceptedBetTest,
                         ::testing::Values(AcceptedCase{"Sieg", 1}, AcceptedCase{"Platz", 2},
                                           AcceptedCase{"Einlauf", 3}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korven
