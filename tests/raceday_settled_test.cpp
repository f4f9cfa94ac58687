// A race is settled the moment it ends: before its first key the game is
// saved with every change of the race and its outcome, so a stop from then
// on never runs it again. A new start shows the result screens again from
// the saved outcome, then the end question; after the last of them only
// the end question is left.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <vector>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "raceday/raceday.h"
#include "support/raceday_field.h"

namespace korven {
namespace {

using testing::computerEntry;
using testing::playerEntry;
using testing::RaceDayFixture;

// One player with two horses in the race and a forecast, the race laid down
// by hand: BLITZ wins, DONNER drops out.
class SettledRace : public ::testing::Test {
 protected:
  void SetUp() override {
    GameState state = testing::blitzGame();
    Player& p = state.player(1);
    p.horseCount = 2;
    p.jockeyCount = 2;
    state.horse(1, 2) = state.horse(1, 1);
    state.horse(1, 2).name = padName("DONNER");
    state.horse(1, 1).racesRun = state.horse(1, 2).racesRun = 1;
    state.jockey(1, 2) = state.jockey(1, 1);
    state.jockey(1, 1).rideEntry = 1;
    state.jockey(1, 2).rideEntry = 2;
    RaceField field{};
    field[1] = playerEntry("BLITZ", 1, 10, 10);
    field[2] = playerEntry("DONNER", 2, 10, 10);
    for (int k = 3; k <= 6; ++k) field[static_cast<size_t>(k)] = computerEntry("RECHNER " + std::to_string(k), 20, 30);
    ASSERT_TRUE(saveForHandOver(state, field, FieldCount{2, 4}, f.folder.path()));
    entrySave = files();
  }

  // The race day of the fixture up to its race: the odds, a forecast of
  // BLITZ, RECHNER 3, RECHNER 5, and the result by hand.
  void runTheRace() {
    RaceDayContext& ctx = f.ctx;
    loadRaceDay(ctx);
    computeOdds(ctx);
    showOddsTable(ctx);
    con.key(keys::extended(keys::down));
    con.key(keys::extended(keys::down));
    con.enter();  // EINLAUF
    for (int pick : {1, 3, 5}) {
      for (int i = 1; i < pick; ++i) con.key(keys::extended(keys::down));
      con.enter();
    }
    con.type("2");
    con.enter();
    takeBets(ctx);
    const int places[] = {0, 1, 6, 2, 3, 4, 5};
    for (int k = 1; k <= 6; ++k) {
      Starter& s = ctx.race.starter(k);
      s.startPosition = k;
      s.finishPlace = places[k];
      s.droppedOut = k == 2 ? 1 : 0;
      s.arrivalPlace = k == 2 ? 0 : places[k];
      ctx.race.finishName.at(static_cast<size_t>(places[k])) = s.entry.name;
      ctx.race.finishOdds.at(static_cast<size_t>(places[k])) = k == 2 ? 0 : s.entry.odds;
    }
    ctx.race.arrivedCount = 5;
    ctx.race.droppedCount = 1;
    ctx.race.starter(1).entry.strength = 45;
    f.random.add(0.5);  // BLITZ's trainer
  }

  std::map<std::string, std::string> files() const { return testing::filesIn(f.folder.path()); }
  // A new start of the race day on the saved files, on the given console
  // and without a single draw.
  NextProgram startAgain(MemoryConsole& console) {
    ScriptedRandom noDraws;
    ProgramEnv env{console, noDraws, f.folder.path()};
    return runRaceDay(env);
  }
  GameState saved() const { return loadGameState(Program::RaceDay, f.folder.path()); }

  // Each screen the program waits on, with the key that answers it.
  void recordScreens(MemoryConsole& console, std::vector<std::string>& screens, const std::string& lastKey) {
    console.setKeySource([&console, &screens, lastKey] {
      screens.push_back(console.screenText());
      return screens.back().find("Stelle beenden?") != std::string::npos ? lastKey : std::string("x");
    });
  }

  RaceDayFixture f;
  testing::CheckedConsole& con = f.console;
  std::map<std::string, std::string> entrySave;
};

TEST_F(SettledRace, IsSavedBeforeItsFirstKeyWithEveryChange) {
  runTheRace();
  con.atKeysEnd([&] {
    EXPECT_EQ(con.text(19, 2, 14), "RENNEN BEENDET");
    const GameState s = saved();
    // 100000 - 2000 stake + 13500 prize; DONNER earns nothing; the
    // forecast has BLITZ and RECHNER 3 in their places: 10 x 2000.
    EXPECT_FLOAT_EQ(s.player(1).cash, 131500);
    EXPECT_FLOAT_EQ(s.horse(1, 1).strength, 45);
    EXPECT_FLOAT_EQ(s.horse(1, 2).value, 1);        // 10 - 20, held at 1
    EXPECT_FLOAT_EQ(s.player(1).trainerValue, 4);  // 10 + 4 - 10
    const auto record = dueRecord(f.folder.path());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->program, NextProgram::RaceDay);
    EXPECT_EQ(record->lines.at(0), "ERGEBNIS");
    EXPECT_EQ(readWholeFile(f.folder.path() / raceFileName), entrySave.at(raceFileName));
    EXPECT_EQ(interruptedRaceProgram(f.folder.path()), NextProgram::RaceDay);
  });
  con.type("xxxx");  // end notice, notice box, two owner blocks
  showRaceResult(f.ctx);
  EXPECT_EQ(f.random.left(), 0u);
  EXPECT_EQ(con.checksLeft(), 0u);
}

// Stopped at a result screen: a new start shows the same screens from the
// saved outcome, with no draw and no change, then the end question; the
// answer saves the game once.
TEST_F(SettledRace, ANewStartShowsTheSameScreensAgainAndRunsNoRace) {
  runTheRace();
  std::vector<std::string> first;
  recordScreens(con, first, "n");
  showRaceResult(f.ctx);
  settleBets(f.ctx);
  const std::vector<std::string> shown(first.begin() + 1, first.end());  // without the end notice
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NE(shown[0].find("Alle Pferde haben das Rennen beendet."), std::string::npos);
  EXPECT_NE(shown[3].find("von zwei Pferden vorhergesagt."), std::string::npos) << shown[3];
  const auto settledSave = files();
  const GameState settled = saved();

  // Stopped at each screen in turn: every new start shows the screens
  // before it again and stands at the same screen.
  for (size_t stop = 0; stop < shown.size(); ++stop) {
    SCOPED_TRACE(::testing::Message() << "stopped at screen " << stop);
    MemoryConsole console;
    std::vector<std::string> again;
    recordScreens(console, again, "n");
    if (stop > 0) console.setKeyLimit(static_cast<long>(stop));
    else console.setKeySource(nullptr);
    EXPECT_THROW(startAgain(console), KeyScriptExhausted);
    EXPECT_EQ(again, std::vector<std::string>(shown.begin(), shown.begin() + static_cast<long>(stop)));
    EXPECT_EQ(console.screenText(), shown[stop]);
    EXPECT_EQ(files(), settledSave);
  }

  MemoryConsole console;
  std::vector<std::string> again;
  recordScreens(console, again, "n");
  EXPECT_EQ(startAgain(console), NextProgram::Management);
  ASSERT_EQ(again.size(), shown.size() + 1);
  EXPECT_NE(again.back().find("Stelle beenden? (J)a (N)ein"), std::string::npos);
  GameState after = saved();
  EXPECT_EQ(after.continueFlag, ContinueFlag::GoOn);
  after.continueFlag = settled.continueFlag;
  EXPECT_EQ(after, settled) << "the race's changes made once";
  EXPECT_EQ(dueProgram(f.folder.path()), NextProgram::Management);
}

TEST_F(SettledRace, AfterItsLastScreenOnlyTheEndQuestionIsLeft) {
  runTheRace();
  con.type("xxxx");
  showRaceResult(f.ctx);
  con.type("x");
  settleBets(f.ctx);
  con.atKeysEnd([&] {
    EXPECT_EQ(dueRecord(f.folder.path())->lines, RecordLines{"FRAGE"});
    EXPECT_EQ(interruptedRaceProgram(f.folder.path()), NextProgram::RaceDay);
  });
  con.type("x");
  EXPECT_THROW(endRaceDay(f.ctx), KeyScriptExhausted);
  const auto atQuestion = files();

  MemoryConsole console;
  console.type("j");
  EXPECT_EQ(startAgain(console), NextProgram::End);
  EXPECT_EQ(console.keysRead(), 1);
  EXPECT_EQ(saved().continueFlag, ContinueFlag::Stop);
  EXPECT_FLOAT_EQ(saved().player(1).cash, 131500);
  EXPECT_EQ(dueProgram(f.folder.path()), NextProgram::End);
  EXPECT_NE(files(), atQuestion);
}

// Lines that the fingerprint covers but that are no outcome of this game
// (another version wrote them): the race is not run again, the end
// question is asked.
TEST_F(SettledRace, AnOutcomeThatCannotBeReadLeavesOnlyTheEndQuestion) {
  for (const RecordLines& lines : {RecordLines{"ERGEBNIS", "PLATZ 1 1 0 13500"}, RecordLines{"ANDERES"}}) {
    const GameState s = loadGameState(Program::RaceDay, f.folder.path());
    ASSERT_TRUE(saveProgress(s, Program::RaceDay, ContinueFlag::None, NextProgram::RaceDay, lines, f.folder.path()));
    MemoryConsole console;
    console.type("n");
    EXPECT_EQ(startAgain(console), NextProgram::Management);
    EXPECT_EQ(console.keysRead(), 1);
  }
}

TEST_F(SettledRace, AFailedSaveOfTheOutcomeIsTriedAgainOrEndsWithTheRaceEntrysSave) {
  runTheRace();
  f.files.writeError = ENOSPC;
  con.atKeysEnd([&] {
    EXPECT_EQ(con.text(7, 12, 42), "Das Spiel konnte nicht gespeichert werden.");
    EXPECT_EQ(con.text(11, 12, 28), "Grund:  kein Platz mehr frei");
    EXPECT_EQ(con.text(14, 12, 34), "Noch einmal versuchen? (J)a (N)ein");
    f.files.writeError = 0;
  });
  con.type("xj");  // ignored, then J: the save works now
  // The question stands where the race was: no end notice on it, the
  // notice box comes next.
  con.atKeysEnd([&] {
    EXPECT_EQ(con.text(7, 22, 37), "Alle Pferde haben das Rennen beendet.");
    EXPECT_EQ(con.text(19, 2, 14), std::string(14, ' '));
  });
  con.type("xxx");
  showRaceResult(f.ctx);
  EXPECT_EQ(dueRecord(f.folder.path())->lines.at(0), "ERGEBNIS GEFRAGT");

  // Given up: the game ends, and the race entry's save stays.
  SetUp();
  f.files.writeError = EIO;
  RaceDayContext ctx(f.env);
  loadRaceDay(ctx);
  ctx.settlement = Settlement::Bets;
  con.type("n");
  EXPECT_THROW(saveSettledRace(ctx), SaveAbandoned);
  f.files.writeError = 0;
  EXPECT_EQ(files(), entrySave);
}

}  // namespace
}  // namespace korven
