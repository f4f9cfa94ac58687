/*
 * Checks the way from the saved game and field to the odds table on the screen. loadRaceDay fills
 * the context from the files, computeOdds turns horse and jockey values into ratings, odds and the
 * purse, and showOddsTable prints them. The steps share one context and must run in this order, as
 * the table shows the odds computed before it. The screen tests read fixed rows and columns, with
 * starter 1 on row 7 and the others below.
 */
#include <gtest/gtest.h>

#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/racefiles.h"
#include "support/raceday_field.h"

namespace korven {
namespace {

using testing::computerEntry;
using testing::playerEntry;
using testing::RaceDayFixture;

// The four lists run in parallel: index i describes starter i + 1. All must be as long as values,
// whose size drives the loops without a further check.
struct OddsCase {
  std::vector<float> values;
  std::vector<float> jockeyValues;
  std::vector<int> ratings;
  std::vector<int> odds;
};

// The leading colons reach the test library; inside korven a plain testing:: means the project's
// own helpers.
class OddsTest : public ::testing::TestWithParam<OddsCase> {};

// A rating is the horse's value plus a tenth of the jockey's, rounded down: 50 + 5.5 gives 55.
// Odds are the sum of the ratings divided by the starter's rating, again rounded down: 147 / 55
// gives 2 and 147 / 10 gives 14. A jockey can outweigh the horse: value 10 with a jockey of 90
// rates 19, ahead of a horse of 10 with a jockey of 9.
TEST_P(OddsTest, RatingsAndOdds) {
  const OddsCase& c = GetParam();
  RaceDayFixture f;
  std::vector<RaceEntry> field;
  for (size_t i = 0; i < c.values.size(); ++i)
    field.push_back(computerEntry("PFERD " + std::to_string(i + 1), c.values[i], c.jockeyValues[i]));
  f.setField(field);
  // The purse is 1000 DM for each unit.
  f.ctx.state.prizeUnits = 30;
  computeOdds(f.ctx);
  EXPECT_FLOAT_EQ(f.ctx.racePurse, 30000);
  for (size_t i = 0; i < c.values.size(); ++i) {
    const Starter& s = f.ctx.race.starter(static_cast<int>(i + 1));
    EXPECT_EQ(s.rating, c.ratings[i]) << "starter " << i + 1;
    EXPECT_FLOAT_EQ(s.entry.odds, static_cast<float>(c.odds[i])) << "starter " << i + 1;
  }
}

// Looked up by the index of the case, so the names must stay in the order of the values below and
// match them in number.
const char* const oddsCaseNames[] = {"WorkedExample", "EqualField", "EightStarters", "RatingAboveHalfTheSum",
                                    "RatingZeroCountsAsOne"};

INSTANTIATE_TEST_SUITE_P(
    Fields, OddsTest,
    ::testing::Values(
        // The worked example: sum 147.
        OddsCase{{50, 30, 20, 10, 10, 10}, {55, 20, 10, 9, 90, 0}, {55, 32, 21, 10, 19, 10}, {2, 4, 7, 14, 7, 14}},
        OddsCase{{20, 20, 20, 20, 20, 20}, {30, 30, 30, 30, 30, 30}, {23, 23, 23, 23, 23, 23}, {6, 6, 6, 6, 6, 6}},
        OddsCase{std::vector<float>(8, 40), std::vector<float>(8, 55), std::vector<int>(8, 45), std::vector<int>(8, 8)},
        // A rating above half the sum: odds 1.
        OddsCase{{100, 10, 10, 10, 10, 10}, {100, 0, 0, 0, 0, 0}, {110, 10, 10, 10, 10, 10}, {1, 16, 16, 16, 16, 16}},
        // A rating of 0 counts as 1, so every starter still has odds.
        OddsCase{{0, 10, 10, 10, 10, 10}, {5, 0, 0, 0, 0, 0}, {1, 10, 10, 10, 10, 10}, {51, 5, 5, 5, 5, 5}}),
    [](const auto& info) { return std::string(oddsCaseNames[info.index]); });

// Writes a game and a field to the folder, loads them into an untouched context and compares.
// Settings that differ from one another are used, so a value read into the wrong place shows up.
TEST(RaceDayLoad, ReadsGameAndFieldInEntryOrder) {
  RaceDayFixture f;
  GameState state;
  startNewGame(state, {NewPlayer{"ANNA", "BLITZ"}, NewPlayer{"BERT", "DONNER"}}, 2);
  state.prizeUnits = 42;
  state.startRule = StartRule::Outsiders;
  state.advanceByChance = AdvanceRule::ByChance;
  state.jockey(1, 1).rideEntry = 1;
  ASSERT_TRUE(saveGameState(state, Program::RaceEntry, f.folder.path()));
  RaceField field{};
  // Entries count from 1. The player's horse takes the first place and six computer horses follow,
  // matching the FieldCount of 1 and 6 below, which adds up to the seven starters expected.
  field[1] = playerEntry("BLITZ", 1, 10, 10);
  for (int k = 2; k <= 7; ++k) field[static_cast<size_t>(k)] = computerEntry("RECHNER " + std::to_string(k), 20, 30);
  ASSERT_TRUE(writeRaceFiles(field, FieldCount{1, 6}, f.folder.path()));

  loadRaceDay(f.ctx);
  EXPECT_EQ(f.ctx.state.playerCount, 2);
  EXPECT_EQ(f.ctx.state.prizeUnits, 42);
  EXPECT_EQ(f.ctx.state.jockey(1, 1).rideEntry, 1);
  EXPECT_EQ(f.ctx.state.player(2).name, padName("BERT"));
  EXPECT_EQ(f.ctx.race.starterCount, 7);
  // Whole entries are compared before computeOdds runs, because that writes the odds into them.
  EXPECT_EQ(f.ctx.race.starter(1).entry, field[1]);
  EXPECT_EQ(f.ctx.race.starter(7).entry, field[7]);
  // The place behind the last starter has to be marked as not present.
  EXPECT_EQ(f.ctx.race.starter(8).entry.present, 0);
  EXPECT_EQ(f.ctx.state.startRule, StartRule::Outsiders);
  EXPECT_EQ(f.ctx.state.advanceByChance, AdvanceRule::ByChance);
  computeOdds(f.ctx);
  EXPECT_FLOAT_EQ(f.ctx.racePurse, 42000);
}

class OddsScreenTest : public ::testing::Test {
 protected:
  RaceDayFixture f;
  void SetUp() override {
    // The table has room for 17 letters, so the name loses more there and touches the odds. The
    // values that follow fill their columns to the full width or come close to it.
    RaceEntry first = playerEntry("EIN SEHR LANGER NAME!", 1, 50, 55);  // 21 letters: cut to 20
    first.strength = 100;
    first.condition = 99;
    first.startSkill = 10;
    first.sprintSkill = 9;
    first.endSpurtSkill = 8;
    first.jockeyTrueForm = 10;
    f.setField({first, computerEntry("B", 30, 20), computerEntry("C", 20, 10), computerEntry("D", 10, 9),
                computerEntry("E", 10, 90), computerEntry("F", 10, 0)});
    computeOdds(f.ctx);
    showOddsTable(f.ctx);
  }
};

TEST_F(OddsScreenTest, PanelsTitleAndHeads) {
  const auto& c = f.console;
  EXPECT_EQ(c.colours(1, 1), std::make_pair(0, 7));    // white screen
  EXPECT_EQ(c.colours(25, 80), std::make_pair(0, 7));
  EXPECT_EQ(c.colours(1, 28), std::make_pair(0, 7));   // left of the title box
  EXPECT_EQ(c.colours(1, 29), std::make_pair(14, 1));
  EXPECT_EQ(c.colours(3, 54), std::make_pair(14, 1));
  EXPECT_EQ(c.colours(3, 55), std::make_pair(0, 7));
  EXPECT_EQ(c.colours(12, 40), std::make_pair(14, 1));  // inside the table box
  EXPECT_EQ(c.colours(24, 1), std::make_pair(0, 7));    // below the dialog box
  EXPECT_EQ(c.text(1, 29, 26), "┌────────────────────────┐");
  EXPECT_EQ(c.text(2, 29, 26), "│ W E T T Q U O T E N    │");
  EXPECT_EQ(c.text(4, 1, 1), "┌");
  EXPECT_EQ(c.text(17, 80, 1), "┘");
  EXPECT_EQ(c.text(18, 1, 1), "┌");
  EXPECT_EQ(c.text(23, 80, 1), "┘");
  EXPECT_EQ(c.text(5, 3, 77), "PFERD            QUOTE  WERT FORM  KRA   KON   ST   SP   EN     JOCKEY  FORM ");
}

TEST_F(OddsScreenTest, StarterLinesUnderTheirHeads) {
  const auto& c = f.console;
  // Ratings 55 32 21 10 19 10, sum 147.
  struct Field {
    // Where a column starts and how wide it is, with its text for starter 1 on row 7 and starter 2
    // on row 8. Numbers are set to the right, so shorter ones carry blanks in front.
    int column, length;
    const char* first;
    const char* second;
  };
  const Field fields[] = {
      {3, 17, "EIN SEHR LANGER N", "B                "},
      {20, 2, "1:", "1:"},
      {22, 2, " 2", " 4"},     // QUOTE
      {27, 3, " 50", " 30"},   // WERT
      {34, 1, "?", "?"},       // FORM, never shown
      {38, 3, "100", " 60"},   // KRA
      {44, 3, " 99", " 40"},   // KON
      {50, 2, "10", " 3"},     // ST
      {55, 2, " 9", " 4"},     // SP
      {60, 2, " 8", " 5"},     // EN
      {69, 3, " 55", " 20"},   // JOCKEY
      {75, 2, "10", " 6"},     // FORM of the jockey
  };
  for (const Field& fd : fields) {
    EXPECT_EQ(c.text(7, fd.column, fd.length), fd.first) << "column " << fd.column;
    EXPECT_EQ(c.text(8, fd.column, fd.length), fd.second) << "column " << fd.column;
  }
  EXPECT_EQ(c.text(7, 1, 80),
            "│ EIN SEHR LANGER N1: 2    50    ?   100    99   10    9    8        55   10   │");
  // Starter 4 on row 10 has rating 10, and 147 / 10 gives odds of 14.
  EXPECT_EQ(c.text(10, 20, 10), "1:14    10");
  EXPECT_EQ(c.text(12, 3, 1), "F");
  // Row 13 would hold a seventh starter and must stay blank inside the frame.
  EXPECT_EQ(c.text(13, 2, 78), std::string(78, ' '));
  EXPECT_EQ(c.colours(7, 22), std::make_pair(14, 1));
  EXPECT_EQ(c.colours(7, 34), std::make_pair(14, 1));
}

TEST(OddsScreen, OddsOfThreeDigitsKeepTheOtherColumns) {
  RaceDayFixture f;
  // Ratings 1 and five of 110: odds 551 and 5.
  std::vector<RaceEntry> field{computerEntry("KLEIN", 0, 0)};
  // Each of these rates 100 + 10 = 110, and the first horse's 0 counts as 1, so the sum is 551.
  // That gives 551 / 1 and 551 / 110 = 5.
  for (int i = 0; i < 5; ++i) field.push_back(computerEntry("GROSS", 100, 100));
  f.setField(field);
  computeOdds(f.ctx);
  showOddsTable(f.ctx);
  // The third digit takes one of the blanks behind the odds; the value still ends in column 29.
  EXPECT_EQ(f.console.text(7, 20, 10), "1:551    0");
  EXPECT_EQ(f.console.text(7, 34, 7), "?    60");
  EXPECT_EQ(f.console.text(8, 20, 10), "1: 5   100");
}

TEST(OddsScreen, AbsentEntriesLeaveNoGap) {
  RaceDayFixture f;
  RaceEntry gone = computerEntry("WEG", 10, 10);
  // An absent entry between two present ones must neither be listed nor count in the odds.
  gone.present = 0;
  f.setField({computerEntry("EINS", 10, 10), gone, computerEntry("DREI", 10, 10)});
  computeOdds(f.ctx);
  showOddsTable(f.ctx);
  // The two present horses rate 10 + 1 = 11 each, so 22 / 11 gives 2. With the absent one counted
  // it would be 3.
  EXPECT_FLOAT_EQ(f.ctx.race.starter(1).entry.odds, 2);
  EXPECT_EQ(f.console.text(7, 3, 4), "EINS");
  EXPECT_EQ(f.console.text(8, 3, 4), "DREI");
  EXPECT_EQ(f.console.text(9, 3, 4), "    ");
}

}  // namespace
}  // namespace korven
