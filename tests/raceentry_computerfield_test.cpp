// The computer field: how many horses, the prize raise, every draw in order.
#include <gtest/gtest.h>

#include <set>

#include "raceentry/context.h"
#include "support/raceentry_setup.h"

namespace korven {
namespace {

// Declares t before ctx because the context is built on t.env and members are constructed in that
// order. A new context has no player entries, which the second test relies on.
class ComputerFieldTest : public ::testing::Test {
 protected:
  testing::TestEnv t;
  RaceEntryContext ctx{t.env};
  const RaceEntry& entry(int e) const { return ctx.field.at(static_cast<size_t>(e)); }
};

TEST_F(ComputerFieldTest, SixOrMorePlayerEntriesNeedNoComputerHorseAndKeepThePrize) {
  for (int entries : {6, 7, 8}) {
    SCOPED_TRACE(entries);
    ctx.playerEntryCount = entries;
    ctx.state.prizeUnits = 20;
    // The prize stays at 20 here although it is below 30: the raise happens only when computer
    // horses are added.
    addComputerField(ctx);  // the empty script fails loudly on any draw
    EXPECT_EQ(ctx.computerEntryCount, 0);
    EXPECT_EQ(ctx.state.prizeUnits, 20);
    EXPECT_EQ(entry(entries + 1), RaceEntry{});
  }
}

TEST_F(ComputerFieldTest, NoEntryGivesSixComputerHorsesWithDifferentNames) {
  ctx.state.prizeUnits = 20;
  // Per horse: value, trueForm, strength, condition, three skills, the name
  // (drawn again while taken), the jockey's value and true form.
  const std::vector<std::vector<double>> nameDraws{{0.0}, {0.05, 0.95}, {0.35}, {0.05, 0.95, 0.55}, {0.25}, {0.15}};
  for (const auto& names : nameDraws) {
    t.random.add({0.5, 0.3, 0.5, 0.1, 0.0, 0.5, 0.95});
    for (double r : names) t.random.add(r);
    t.random.add({0.5, 0.99});
  }
  addComputerField(ctx);

  EXPECT_EQ(t.random.left(), 0u);
  EXPECT_EQ(ctx.computerEntryCount, 6);
  // The raise from 20 to 30 comes before the horses are drawn. With 20 still in force, the value
  // below would be floor(0.5 * (20 - 15) + 10) = 12 instead of 17.
  EXPECT_EQ(ctx.state.prizeUnits, 30);
  const char* expectedNames[] = {"WEIGHTWATCHER  ", "FLOTTE LOTTE   ", "LIGHTING FLASH ",
                                 "MONEY MAKER    ", "RUMPELSTILZCHEN", "GRETEL         "};
  for (int e = 1; e <= 6; ++e) {
    SCOPED_TRACE(e);
    RaceEntry expected;
    expected.name = expectedNames[e - 1];
    expected.controlMark = "YW";
    expected.value = 17;      // floor(0.5 * (30 - 15) + 10)
    expected.trueForm = 4;    // floor(0.3 * 10 + 1)
    expected.strength = 55;   // floor(0.5 * 30 + 40)
    expected.condition = 43;  // floor(0.1 * 30 + 40)
    expected.startSkill = 0;
    expected.sprintSkill = 5;
    expected.endSpurtSkill = 10;
    // Fits floor(0.5 * 90 + 10) = 55, in the range 10 to 99.
    expected.jockeyValue = 55;
    expected.entryLetter = "X";
    expected.jockeyTrueForm = 10;
    expected.present = 1;
    EXPECT_EQ(entry(e), expected);
  }
  EXPECT_EQ(entry(7), RaceEntry{});
}

TEST_F(ComputerFieldTest, ComputerHorsesFollowThePlayersEntries) {
  ctx.playerEntryCount = 4;
  ctx.field[4].name = "MEIN PFERD";
  ctx.state.prizeUnits = 55;
  // The name is the eighth of the ten draws. Four player entries leave two places up to six, so
  // two such sets are needed, and the horses go to field 5 and 6.
  for (double name : {0.45, 0.75}) t.random.add({0, 0, 0, 0, 0, 0, 0, name, 0, 0});
  addComputerField(ctx);
  EXPECT_EQ(ctx.computerEntryCount, 2);
  EXPECT_EQ(ctx.state.prizeUnits, 55);
  EXPECT_EQ(ctx.field[4].name, "MEIN PFERD");
  EXPECT_EQ(entry(5).name, "GOOD BOY       ");
  EXPECT_EQ(entry(6).name, "AQUAMARIN      ");
  EXPECT_EQ(entry(7), RaceEntry{});
}

// One r serves for all ten draws of a horse, so each case puts every attribute at the same end of
// its range.
struct DrawEnds {
  int prizeBefore;
  double r;
  int prizeAfter, value, trueForm, strengthAndCondition, skills, jockeyValue, jockeyTrueForm;
};

class DrawEndsTest : public ComputerFieldTest, public ::testing::WithParamInterface<DrawEnds> {};

TEST_P(DrawEndsTest, EveryDrawStaysInItsRange) {
  const DrawEnds d = GetParam();
  // Five entries leave room for a single computer horse at index 6. No name can be taken yet, so
  // exactly ten draws are used.
  ctx.playerEntryCount = 5;
  ctx.state.prizeUnits = d.prizeBefore;
  for (int i = 0; i < 10; ++i) t.random.add(d.r);
  addComputerField(ctx);

  EXPECT_EQ(t.random.left(), 0u);
  const RaceEntry& e = entry(6);
  EXPECT_EQ(ctx.state.prizeUnits, d.prizeAfter);
  EXPECT_EQ(e.value, d.value);
  EXPECT_EQ(e.trueForm, d.trueForm);
  EXPECT_EQ(e.strength, d.strengthAndCondition);
  EXPECT_EQ(e.condition, d.strengthAndCondition);
  EXPECT_EQ(e.startSkill, d.skills);
  EXPECT_EQ(e.sprintSkill, d.skills);
  EXPECT_EQ(e.endSpurtSkill, d.skills);
  EXPECT_EQ(e.jockeyValue, d.jockeyValue);
  EXPECT_EQ(e.jockeyTrueForm, d.jockeyTrueForm);
  EXPECT_EQ(e.name, computerHorseName(d.r < 0.5 ? 1 : 10));
}

constexpr double top = 0.99999994;  // the largest r below 1 in single precision steps

// Worked for prize 100 and the highest r: value is floor(top * 85 + 10) = 94, while strength uses
// the cap of 50 and gives floor(top * 50 + 40) = 89.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DrawEndsTest,
    ::testing::Values(
        // value 10..prizeUnits - 6, strength and condition 40..cap + 39, cap = min(prizeUnits, 50)
        DrawEnds{30, 0.0, 30, 10, 1, 40, 0, 10, 1}, DrawEnds{30, top, 30, 24, 10, 69, 10, 99, 10},
        DrawEnds{10, top, 30, 24, 10, 69, 10, 99, 10},   // raised to 30 first
        DrawEnds{29, 0.0, 30, 10, 1, 40, 0, 10, 1},
        DrawEnds{50, top, 50, 44, 10, 89, 10, 99, 10},   // cap reached
        DrawEnds{100, top, 100, 94, 10, 89, 10, 99, 10}, // cap held at 50
        DrawEnds{100, 0.0, 100, 10, 1, 40, 0, 10, 1}),
    [](const auto& info) {
      // Prize 30 and prize 100 each occur with both ends, so the prize alone would not give the
      // unique test names that GoogleTest requires.
      return "Prize" + std::to_string(info.param.prizeBefore) + (info.param.r == 0.0 ? "LowestDraws" : "HighestDraws");
    });

// Up to six computer horses need different names. Ten distinct ones leave a free name for each, so
// drawing again can end.
TEST(ComputerHorseNames, AreFifteenCharactersEachAndAllDifferent) {
  std::set<std::string> names;
  for (int c = 1; c <= computerNameCount; ++c) {
    EXPECT_EQ(computerHorseName(c).size(), 15u) << c;
    names.insert(computerHorseName(c));
  }
  EXPECT_EQ(names.size(), 10u);
}

}  // namespace
}  // namespace korven
