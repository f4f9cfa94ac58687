/*
 * Plays the race announcement of the management program from a script of keys and random draws,
 * then checks the screens, the state and the files left behind. Keys and draws are queued first,
 * then announceRace runs through two pauses, the start rule, the advance rule and a last pause
 * before the save. Where a script stops early, the screen at the waiting key is examined, and the
 * next run begins the announcement again from its first screen. The last tests make writing fail
 * and answer the question that follows.
 */
#include <gtest/gtest.h>

#include "common/datafiles.h"
#include "common/savefolder.h"
#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

const std::string enter = keys::plain(keys::enter);
const std::string right = keys::extended(keys::right);

class AnnouncementTest : public StableTest {
 protected:
  void SetUp() override {
    StableTest::SetUp();
    newGame(2);
    // Stop is set first so that the GoOn read back from the save must come from the announcement
    // itself.
    ctx.state.continueFlag = ContinueFlag::Stop;
  }
  // The keys of the whole announcement: two pauses, the two rules, one more pause.
  void answer(bool outsiders, bool byValue) {
    con.type("  ");
    // The first answer of each rule is already selected, so Enter alone takes it and one step
    // right takes the second.
    if (!outsiders) con.key(right);
    con.key(enter);
    if (!byValue) con.key(right);
    con.key(enter);
    con.type(" ");
  }
  // Raw bytes, for checks on exact columns; the failed-save tests rely on an empty string when
  // nothing was written.
  std::string saved(const char* file) { return readWholeFile(t.env.folder / file); }
};

TEST_F(AnnouncementTest, SavesTheRulesThePrizeAndTheCounter) {
  struct Case {
    bool outsiders, byValue;
    int counterBefore, counterAfter;
    char startRule, advanceByChance;
  };
  // The counter runs from 1 to 10 and starts over: 10 becomes 1, 0 becomes 1, and 9 becomes 10,
  // the one case with two digits.
  const Case cases[] = {{true, true, 10, 1, 'A', 'N'}, {false, false, 0, 1, 'F', 'J'}, {true, false, 9, 10, 'A', 'J'}};
  for (const Case& cs : cases) {
    ctx.state.raceCounter = cs.counterBefore;
    rnd.add(0.555);  // floor(55.5 + 1) = 56
    answer(cs.outsiders, cs.byValue);
    announceRace(ctx);
    EXPECT_EQ(con.keysLeft(), 0u);
    const std::string header = saved("SPIELER.DAT").substr(0, 12);
    // Numbers carry a leading blank and are padded to a fixed width, so both " 10" and " 1 " take
    // three characters and the header stays at 12.
    EXPECT_EQ(header, std::string("N") + (cs.counterAfter == 10 ? " 10" : " 1 ") + " 2" + cs.startRule +
                          cs.advanceByChance + " 56 ");
    const GameState back = loadGameState(Program::Management, t.env.folder);
    EXPECT_EQ(back.continueFlag, ContinueFlag::GoOn);
    EXPECT_EQ(back.raceCounter, cs.counterAfter);
    EXPECT_EQ(back.prizeUnits, 56);
    EXPECT_EQ(back.player(2).name, padName("BERND"));
    EXPECT_EQ(back.horse(1, 1), horse(1));
  }
}

TEST_F(AnnouncementTest, PrizeDraw) {
  struct Case {
    double r;
    int units;
  };
  // The draw gives floor(100 r + 1), but never less than 10 units: 0.085 gives 9 and comes out as
  // 10, 0.105 gives 11, 0.995 gives 100.
  const Case cases[] = {{0.0, 10}, {0.085, 10}, {0.095, 10}, {0.105, 11}, {0.995, 100}};
  for (const Case& cs : cases) {
    rnd.add(cs.r);
    answer(true, true);
    announceRace(ctx);
    EXPECT_EQ(ctx.state.prizeUnits, cs.units) << cs.r;
  }
}

TEST_F(AnnouncementTest, Screens) {
  // The prize is drawn only after the first pause. This run stops before that, so the draw stays
  // queued and serves the second run, which adds none of its own.
  rnd.add(0.995);
  RUN_UNTIL_KEYS_RUN_OUT(announceRace(ctx));
  EXPECT_EQ(con.text(7, 22, 28), "     P F E R D E R E N N E N");
  EXPECT_EQ(con.text(9, 22, 32), "Melden Sie Ihre Pferde zum Start");
  EXPECT_EQ(textLike(11, 22, "und schließen Sie Ihre Wetten ab."), "und schließen Sie Ihre Wetten ab.");
  EXPECT_EQ(con.text(5, 19, 1), "┌");
  EXPECT_EQ(con.text(13, 57, 1), "┘");
  EXPECT_EQ(colours(5, 19), c(7, 0));
  EXPECT_EQ(colours(1, 1), c(0, 3));

  con.type(" ");
  RUN_UNTIL_KEYS_RUN_OUT(announceRace(ctx));
  EXPECT_EQ(con.text(16, 22, 25), "        Das Rennen um den");
  EXPECT_EQ(con.text(18, 22, 28), "    GROSSEN PREIS der ORMINA");
  // 0.995 draws 100 units, shown as 1000000 DM, so one unit is 10000 DM.
  EXPECT_EQ(con.text(20, 22, 32), "   ist mit DM 1000000 dotiert.  ");
  EXPECT_EQ(colours(20, 22), c(7, 1));

  rnd.add(0.995);
  con.type("  ");
  RUN_UNTIL_KEYS_RUN_OUT(announceRace(ctx));
  EXPECT_EQ(textLike(11, 8, " Sollen die Außenseiter oder"), " Sollen die Außenseiter oder");
  EXPECT_EQ(con.text(13, 8, 27), " Startpositionen bekommen ?");
  EXPECT_EQ(con.text(15, 10, 14), " AUSSENSEITER ");
  EXPECT_EQ(colours(15, 10), c(0, 7));
  EXPECT_EQ(con.text(15, 24, 11), " FAVORITEN ");
  EXPECT_EQ(colours(11, 8), c(7, 4));

  rnd.add(0.995);
  con.type("  ");
  con.key(enter);
  RUN_UNTIL_KEYS_RUN_OUT(announceRace(ctx));
  EXPECT_EQ(textLike(11, 44, "Soll beim Vorrücken der Pferde"), "Soll beim Vorrücken der Pferde");
  EXPECT_EQ(con.text(13, 44, 24), "      entscheident sein?");
  EXPECT_EQ(con.text(15, 46, 14), "     WERT     ");
  EXPECT_EQ(con.text(15, 60, 11), "   ZUFALL  ");
  EXPECT_EQ(con.text(9, 42, 1), "┌");

  rnd.add(0.995);
  answer(true, true);
  announceRace(ctx);
  EXPECT_EQ(textLike(7, 22, "Die Pferde werden zum Aufwärm-"), "Die Pferde werden zum Aufwärm-");
  EXPECT_EQ(textLike(9, 22, "platz geführt. Bitte warten ..."), "platz geführt. Bitte warten ...");
  EXPECT_EQ(colours(7, 22), c(1, 7));
  EXPECT_EQ(colours(1, 1), c(0, 3));
}

// The management program's save: empty horse slots as "0", no rides.
TEST_F(AnnouncementTest, SavesWithTheManagementFlavour) {
  // With a ride set in memory, the "0" found in the file shows that the save leaves it out.
  jockey(1).rideEntry = 3;
  rnd.add(0.5);
  answer(true, true);
  announceRace(ctx);
  const std::string horses = saved("PFERDE.DAT");
  EXPECT_EQ(horses.substr(57 + 20, 5), "0    ");
  EXPECT_EQ(saved("JOCKEY.DAT").substr(10, 3), "0  ");
}

// A failed save is not taken for a success: the players may try again.
TEST_F(AnnouncementTest, FailedSaveCanBeTriedAgain) {
  int failing = 1;
  // Fails while the count is above zero, so with 1 just the first write fails and a retry gets
  // through. The count is captured by reference, and setting it again arms the fault anew.
  t.files.writeFault = [&] { return failing-- > 0 ? ENOSPC : 0; };
  rnd.add(0.5);
  answer(true, true);
  RUN_UNTIL_KEYS_RUN_OUT(announceRace(ctx));
  EXPECT_EQ(con.text(7, 12, 42), "Das Spiel konnte nicht gespeichert werden.");
  EXPECT_EQ(con.text(11, 12, 28), "Grund:  kein Platz mehr frei");
  EXPECT_EQ(con.text(14, 12, 34), "Noch einmal versuchen? (J)a (N)ein");
  EXPECT_EQ(con.offer().keys, "JN");
  EXPECT_EQ(colours(7, 12), c(7, 4));
  EXPECT_EQ(saved("SPIELER.DAT"), "");

  failing = 1;
  // The counter is put back so that the expected 1 does not depend on what the broken-off run left
  // in memory.
  ctx.state.raceCounter = 0;
  rnd.add(0.5);
  answer(true, true);
  con.type("j");
  announceRace(ctx);
  EXPECT_EQ(loadGameState(Program::Management, t.env.folder).raceCounter, 1);
  // The warm-up screen stands again.
  EXPECT_EQ(textLike(7, 22, "Die Pferde werden zum Aufwärm-"), "Die Pferde werden zum Aufwärm-");
}

TEST_F(AnnouncementTest, FailedSaveGivenUpEndsWithoutASave) {
  // This error stays for every write, so J leads to the same question again and only N gets out,
  // by an exception that carries the error of the save.
  t.files.writeError = EACCES;
  rnd.add(0.5);
  answer(true, true);
  con.type("J");  // fails again
  con.type("N");
  try {
    announceRace(ctx);
    ADD_FAILURE() << "the save was given up";
  } catch (const SaveAbandoned& e) {
    EXPECT_EQ(e.result.error, EACCES);
  }
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(saved("SPIELER.DAT"), "");
}

}  // namespace
}  // namespace korven::testing
