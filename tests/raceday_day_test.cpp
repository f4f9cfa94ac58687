#include <gtest/gtest.h>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "raceday/engine.h"
#include "support/raceday_field.h"

namespace korven {
namespace {

using testing::computerEntry;
using testing::playerEntry;
using testing::RaceDayFixture;

// The race day around the race: files in, odds, a bet, a race result laid
// down by hand, prizes, settlement and the save.
TEST(RaceDayAroundTheRace, BetPrizeAndChangesReachTheSavedGame) {
  RaceDayFixture f;
  ASSERT_TRUE(saveGameState(testing::blitzGame(), Program::RaceEntry, f.folder.path()));
  ASSERT_TRUE(writeRaceFiles(testing::blitzField(), FieldCount{1, 5}, f.folder.path()));

  RaceDayContext& ctx = f.ctx;
  auto& con = f.console;
  loadRaceDay(ctx);
  computeOdds(ctx);  // sum 126: BLITZ 11, the others 5
  showOddsTable(ctx);
  EXPECT_EQ(con.text(7, 3, 23), "BLITZ            1:11  ");
  con.enter();       // SIEG
  con.enter();       // BLITZ
  con.type("5");
  con.enter();
  takeBets(ctx);
  EXPECT_FLOAT_EQ(ctx.state.player(1).cash, 95000);

  // Outsiders first: BLITZ starts from the front and wins, the rest follow.
  for (int k = 1; k <= 6; ++k) {
    Starter& s = ctx.race.starter(k);
    s.startPosition = k;
    s.finishPlace = k;
    s.arrivalPlace = k;
    ctx.race.finishName.at(static_cast<size_t>(k)) = s.entry.name;
    ctx.race.finishOdds.at(static_cast<size_t>(k)) = s.entry.odds;
  }
  ctx.race.starter(1).entry.strength = 45;
  f.random.add(0.5);
  con.type("xxx");  // end notice, notice box, owner block
  showRaceResult(ctx);
  con.type("x");
  settleBets(ctx);
  con.type("n");
  EXPECT_EQ(endRaceDay(ctx), NextProgram::Management);

  const GameState saved = loadGameState(Program::Management, f.folder.path());
  EXPECT_EQ(saved.continueFlag, ContinueFlag::GoOn);
  EXPECT_EQ(saved.raceCounter, 3);
  EXPECT_EQ(saved.prizeUnits, 30);
  // 100000 - 5000 stake + 13500 prize + 5000 x 11 payout.
  EXPECT_FLOAT_EQ(saved.player(1).cash, 163500);
  const Horse& h = saved.horse(1, 1);
  EXPECT_FLOAT_EQ(h.value, 18);     // (5 x 5 + 5 x 11) / 10 = 8
  EXPECT_FLOAT_EQ(h.strength, 45);
  EXPECT_FLOAT_EQ(h.health, 83);    // 5 x 50 / 50 + 10 + 1
  EXPECT_FLOAT_EQ(saved.jockey(1, 1).value, 14);
  EXPECT_FLOAT_EQ(saved.player(1).trainerValue, 15);  // floor(0.5 x 8 + 1) = 5
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(f.random.left(), 0u);
}

// A player's horse named like a computer horse: the bet on the player's one,
// chosen in the bet menu, follows it through the start order and loses when
// the computer's namesake wins.
TEST(RaceDayAroundTheRace, BetOnANamesakeStandsByTheStarterChosen) {
  RaceDayFixture f;
  GameState state;
  startNewGame(state, {NewPlayer{"ANNA", "GOOD BOY"}}, 1);
  state.prizeUnits = 30;
  state.startRule = StartRule::Favourites;
  state.jockey(1, 1).rideEntry = 1;
  ASSERT_TRUE(saveGameState(state, Program::RaceEntry, f.folder.path()));
  RaceField field{};
  field[1] = playerEntry("GOOD BOY", 1, 10, 10);
  field[2] = computerEntry("GOOD BOY", 60, 30);  // the favourite
  for (int k = 3; k <= 6; ++k) field[static_cast<size_t>(k)] = computerEntry("RECHNER " + std::to_string(k), 20, 30);
  ASSERT_TRUE(writeRaceFiles(field, FieldCount{1, 5}, f.folder.path()));

  RaceDayContext& ctx = f.ctx;
  auto& con = f.console;
  loadRaceDay(ctx);
  computeOdds(ctx);
  showOddsTable(ctx);
  con.enter();  // SIEG
  con.enter();  // the first GOOD BOY, the player's
  con.type("5");
  con.enter();
  takeBets(ctx);
  makeStartOrder(ctx.race, ctx.state.startRule);
  placeOnStartGrid(ctx.race);
  ASSERT_EQ(ctx.race.starter(1).entry.controlMark, padName(computerMark));  // the namesake starts as A

  // The field comes home in start order: the computer's GOOD BOY wins.
  for (int k = 1; k <= 6; ++k) {
    Starter& s = ctx.race.starter(k);
    s.finishPlace = s.arrivalPlace = k;
    ctx.race.finishName.at(static_cast<size_t>(k)) = s.entry.name;
    ctx.race.finishOdds.at(static_cast<size_t>(k)) = s.entry.odds;
  }
  con.atKeysEnd([&] {
    EXPECT_EQ(con.text(9, 46, 20), padName("GOOD BOY"));
    EXPECT_EQ(con.text(16, 14, 32), "Leider haben Sie nicht gewonnen.");
  });
  con.type("x");
  settleBets(ctx);
  EXPECT_FLOAT_EQ(ctx.state.player(1).cash, 95000);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(con.checksLeft(), 0u);
}

}  // namespace
}  // namespace korven
