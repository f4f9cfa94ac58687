#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>

#include "common/datafiles.h"
#include "common/fields.h"
#include "common/screen.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace korven {
namespace {

using testing::ScratchFolder;
using testing::FaultyFiles;
using testing::writeFile;

GameState twoPlayerGame() {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{};
  names[0] = {padName("ANNA"), padName("BLITZ")};
  names[1] = {padName("J\x94RG"), "DONNERWETTER GEHT LOS"};
  startNewGame(s, names, 2);
  s.startRule = StartRule::Favourites;
  s.advanceByChance = AdvanceRule::ByValue;
  s.prizeUnits = 45;
  return s;
}

TEST(DataFiles, NewGameRecordsByteForByte) {
  const GameState s = twoPlayerGame();
  const GameFiles f = encodeGameFiles(s, Program::Management);
  ASSERT_EQ(f.players.size(), 5u * 47);
  ASSERT_EQ(f.horses.size(), 40u * 57);
  ASSERT_EQ(f.jockeys.size(), 12u * 13);

  EXPECT_EQ(f.jockeys.substr(0, 13), " 10  5  5 0  ");
  EXPECT_EQ(f.jockeys.substr(13, 13), " 0   0  0 0  ");  // slot 2: value, form and true form 0
  EXPECT_EQ(f.players.substr(0, 47), "N 0  2FN 45 " + std::string(35, ' '));
  EXPECT_EQ(f.players.substr(47, 47), " 100000    0  2  10 ANNA                 1  1 0");
  EXPECT_EQ(f.horses.substr(0, 57), "BLITZ                10   5  5  50  25  0  0  0  99  0 0 ");
  // The management program writes empty slots with a bare "0" in every number field.
  EXPECT_EQ(f.horses.substr(57, 57), std::string(20, ' ') + "0    0  0  0   0   0  0  0  0   0 0  ");
  // A name longer than its field is cut to 20 characters.
  EXPECT_EQ(f.horses.substr(10 * 57, 20), "DONNERWETTER GEHT LO");
}

TEST(DataFiles, FlavoursOfFlagRideEntryAndEmptySlots) {
  GameState s = twoPlayerGame();
  s.jockey(1, 1).rideEntry = 3;
  s.continueFlag = ContinueFlag::Stop;
  const GameFiles management = encodeGameFiles(s, Program::Management);
  const GameFiles entry = encodeGameFiles(s, Program::RaceEntry);
  const GameFiles day = encodeGameFiles(s, Program::RaceDay);
  EXPECT_EQ(management.players[0], 'N');
  EXPECT_EQ(entry.players[0], ' ');
  EXPECT_EQ(day.players[0], 'J');
  EXPECT_EQ(management.jockeys.substr(10, 3), "0  ");
  EXPECT_EQ(entry.jockeys.substr(10, 3), " 3 ");
  // The other two programs write every field from memory: an empty slot's numbers as " 0".
  EXPECT_EQ(entry.horses.substr(57 + 20, 5), " 0   ");
  EXPECT_EQ(day.horses.substr(57 + 20, 5), " 0   ");

  // rideEntry is not read by the race entry program, read by the race day program.
  EXPECT_EQ(decodeGameFiles(entry, Program::RaceEntry).jockey(1, 1).rideEntry, 0);
  EXPECT_EQ(decodeGameFiles(entry, Program::RaceDay).jockey(1, 1).rideEntry, 3);
  // After a management save an empty slot reads back as all 0 with a blank name.
  const GameState back = decodeGameFiles(management, Program::Management);
  EXPECT_EQ(back.horse(1, 2).name, std::string(20, ' '));
  EXPECT_EQ(back.horse(1, 2).value, 0);
  EXPECT_EQ(back.horse(1, 2).racesRun, 0);
}

// The header's three one-letter codes read by every program and written
// back by every program. The letters the game writes and the blank come
// back as they were; any other letter is read as the game plays it (the
// flag as a stop, the start rule as the outsiders', the advance by value)
// and written back as that. The stable week always writes "N" as its flag
// and the race entry a blank; the race day writes the flag it holds.
TEST(DataFiles, HeaderCodesDecodeAndEncodeBackAsTheGameWritesThem) {
  struct Case {
    char code;
    ContinueFlag flag;
    StartRule rule;
    AdvanceRule advance;
    std::string writtenBack;  // flag, start rule and advance as the race day writes them
  };
  const Case cases[] = {
      {'N', ContinueFlag::GoOn, StartRule::Outsiders, AdvanceRule::ByValue, "NAN"},
      {'J', ContinueFlag::Stop, StartRule::Outsiders, AdvanceRule::ByChance, "JAJ"},
      {'A', ContinueFlag::Stop, StartRule::Outsiders, AdvanceRule::ByValue, "JAN"},
      {'F', ContinueFlag::Stop, StartRule::Favourites, AdvanceRule::ByValue, "JFN"},
      {' ', ContinueFlag::None, StartRule::Unset, AdvanceRule::Unset, "   "},
      {'f', ContinueFlag::Stop, StartRule::Outsiders, AdvanceRule::ByValue, "JAN"},
      {'\x8e', ContinueFlag::Stop, StartRule::Outsiders, AdvanceRule::ByValue, "JAN"},
  };
  const GameFiles game = encodeGameFiles(twoPlayerGame(), Program::RaceDay);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << static_cast<int>(static_cast<unsigned char>(c.code)));
    GameFiles f = game;
    f.players[0] = f.players[6] = f.players[7] = c.code;
    for (Program reader : {Program::Management, Program::RaceEntry, Program::RaceDay}) {
      const GameState s = decodeGameFiles(f, reader);
      EXPECT_EQ(s.continueFlag, c.flag);
      EXPECT_EQ(s.startRule, c.rule);
      EXPECT_EQ(s.advanceByChance, c.advance);
      const std::string rules = c.writtenBack.substr(1);
      EXPECT_EQ(encodeGameFiles(s, Program::Management).players.substr(0, 8), "N 0  2" + rules);
      EXPECT_EQ(encodeGameFiles(s, Program::RaceEntry).players.substr(0, 8), "  0  2" + rules);
      const std::string day = encodeGameFiles(s, Program::RaceDay).players;
      EXPECT_EQ(std::string() + day[0] + day[6] + day[7], c.writtenBack);
      EXPECT_EQ(day.substr(47), f.players.substr(47));
    }
  }
  // A header cut short before its rules, or no file at all: a missing code
  // reads as a blank and is written back as one.
  struct Short {
    std::string players, writtenBack;
  };
  for (const Short& c : {Short{"N 0  2", "N  "}, Short{"", "   "}}) {
    GameFiles f = game;
    f.players = c.players;
    const std::string day = encodeGameFiles(decodeGameFiles(f, Program::RaceDay), Program::RaceDay).players;
    EXPECT_EQ(std::string() + day[0] + day[6] + day[7], c.writtenBack) << c.players;
  }
}

TEST(DataFiles, RoundTripKeepsNamesCashAndFractions) {
  GameState s = twoPlayerGame();
  s.player(1).cash = -2500;
  s.player(2).cash = 25000.25f;
  s.player(1).name = "ABCDEFGHIJKLMNOPQRST";
  s.horse(2, 1).name = padName("\x84\x94\x81\xE1 MIXED");
  ScratchFolder folder;
  ASSERT_TRUE(saveGameState(s, Program::RaceDay, folder.path()));
  const GameState back = loadGameState(Program::RaceDay, folder.path());
  EXPECT_EQ(back.player(1).cash, -2500);
  EXPECT_EQ(back.player(2).cash, 25000.25f);
  EXPECT_EQ(back.player(1).name, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(back.player(2).name, padName("J\x94RG"));  // trailing blanks to 20 characters
  EXPECT_EQ(back.horse(2, 1).name, padName("\x84\x94\x81\xE1 MIXED"));
  EXPECT_EQ(back.playerCount, 2);
  EXPECT_EQ(back.prizeUnits, 45);
  EXPECT_EQ(back.startRule, StartRule::Favourites);
  // Everything but the names' padding is as it was.
  GameState expected = s;
  for (int p = 1; p <= maxPlayers; ++p) expected.player(p).name = padName(expected.player(p).name);
  for (auto& h : expected.horses) h.name = padName(h.name);
  expected.horses[0] = back.horses[0];
  expected.players[0] = back.players[0];
  EXPECT_EQ(back, expected);
}

TEST(DataFiles, MissingShortAndDamagedFilesLoadWithoutCrash) {
  ScratchFolder folder;
  GameState empty = loadGameState(Program::Management, folder.path());
  EXPECT_EQ(empty.playerCount, 0);
  EXPECT_NE(empty.continueFlag, ContinueFlag::GoOn);

  // Short files, letters in number fields, huge counts, control bytes in a name.
  writeFile(folder.path() / "SPIELER.DAT", "N 3 9FJ 20 " + std::string(36, ' ') + "nan       99 -5  1e99\x1b[2JEVIL           77 9-3");
  writeFile(folder.path() / "PFERDE.DAT", "SHORT");
  writeFile(folder.path() / "JOCKEY.DAT", "1e99abc");
  const GameState s = loadGameState(Program::Management, folder.path());
  EXPECT_EQ(s.continueFlag, ContinueFlag::GoOn);
  EXPECT_EQ(s.raceCounter, 3);
  EXPECT_EQ(s.playerCount, 4);  // held to 1..4
  EXPECT_EQ(s.player(1).cash, 0);
  EXPECT_EQ(s.player(1).groundUnits, 10);
  EXPECT_EQ(s.player(1).stableUnits, 0);
  EXPECT_EQ(s.player(1).trainerValue, 999);  // " 1e9": held to the most four places can write
  EXPECT_EQ(s.player(1).horseCount, 10);
  EXPECT_EQ(s.player(1).jockeyCount, 3);
  EXPECT_GE(s.player(1).debtStatus, 0);
  EXPECT_LE(s.player(1).debtStatus, 2);
  EXPECT_EQ(s.horse(1, 1).name, padName("SHORT"));
  EXPECT_EQ(s.jockey(1, 1).value, 0);
  EXPECT_EQ(s.player(3).name, std::string(20, ' '));
}

// Each number field of every record holds a value far too large for it
// ("9e30" where " 9999" is the most the field can be written with): it loads
// as the largest value its width can write back as itself, of the same sign,
// and a save writes it back unchanged. For the cash that is 999999936: the
// float nearest to 999999999 is 1e9, which takes ten digits.
TEST(DataFiles, HugeNumbersLoadHeldToWhatTheirFieldCanWriteBack) {
  struct Damage {
    const char* what;
    std::map<size_t, std::string> textOfWidth;
    std::map<size_t, float> heldOfWidth;
  };
  const Damage damages[] = {
      {"huge", {{2, "99"}, {3, "9e9"}, {4, "9e30"}, {5, "9e30"}, {10, "1e38"}},
       {{2, 9}, {3, 99}, {4, 999}, {5, 9999}, {10, 999999936.0f}}},
      {"huge below zero", {{2, "-9"}, {3, "-99"}, {4, "-9e9"}, {5, "-9e30"}, {10, "-1e38"}},
       {{2, -9}, {3, -99}, {4, -999}, {5, -9999}, {10, -999999936.0f}}},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    auto field = [&](size_t width) { return fields::text(d.textOfWidth.at(width), width); };
    auto held = [&](size_t width) { return d.heldOfWidth.at(width); };
    GameFiles f;
    f.players = "N" + field(3) + field(2) + "FJ" + field(4) + std::string(35, ' ');
    for (int p = 1; p <= maxPlayers; ++p)
      f.players += field(10) + field(3) + field(3) + field(4) + padName("ANNA") + field(3) + field(2) + field(2);
    for (int i = 1; i <= 40; ++i) {
      f.horses += padName("BLITZ") + field(5);
      for (size_t width : {3, 3, 4, 4, 3, 3, 3, 4, 2, 3}) f.horses += field(width);
    }
    for (int i = 1; i <= 12; ++i) f.jockeys += field(4) + field(3) + field(3) + field(3);

    const GameState s = decodeGameFiles(f, Program::RaceDay);
    const Player& pl = s.player(4);
    EXPECT_EQ(pl.cash, held(10));
    EXPECT_EQ(pl.trainerValue, held(4));
    const Horse& h = s.horse(4, 10);
    const float horseNumbers[] = {h.value, h.form,        h.trueForm,      h.strength, h.condition, h.startSkill,
                                  h.sprintSkill, h.endSpurtSkill, h.health, h.pastureDays, h.racesRun};
    const size_t horseWidths[] = {5, 3, 3, 4, 4, 3, 3, 3, 4, 2, 3};
    for (size_t i = 0; i < std::size(horseNumbers); ++i) EXPECT_EQ(horseNumbers[i], held(horseWidths[i])) << "field " << i;
    const Jockey& j = s.jockey(4, 3);
    EXPECT_EQ(j.value, held(4));
    EXPECT_EQ(j.form, held(3));
    EXPECT_EQ(j.trueForm, held(3));
    const GameFiles back = encodeGameFiles(s, Program::RaceDay);
    const std::string cashField = back.players.substr(playerRecordLength, 10);
    EXPECT_EQ(cashField, std::string(held(10) < 0 ? "-" : " ") + "999999936");
    EXPECT_EQ(parseNumber(cashField), held(10));
    EXPECT_EQ(decodeGameFiles(back, Program::RaceDay), s);
  }
}

TEST(DataFiles, SaveStoppedAtAnyStepLeavesTheOldOrTheNewGame) {
  const GameState oldGame = twoPlayerGame();
  GameState newGame = oldGame;
  newGame.player(1).cash = 1;
  newGame.horse(2, 1).value = 77;
  newGame.jockey(1, 1).value = 55;
  const auto roundTrip = [](const GameState& g) {
    ScratchFolder f;
    saveGameState(g, Program::RaceDay, f.path());
    return loadGameState(Program::RaceDay, f.path());
  };
  const GameState oldBack = roundTrip(oldGame), newBack = roundTrip(newGame);
  for (int stopAt = 1; stopAt <= 12; ++stopAt) {
    ScratchFolder folder;
    ASSERT_TRUE(saveGameState(oldGame, Program::RaceDay, folder.path()));
    bool done = false;
    {
      // The program is killed at this step: nothing after it happens.
      FaultyFiles files(folder.path());
      files.stepAllowed = [stopAt](int step) { return step < stopAt; };
      SaveStore store(folder.path(), files);
      done = static_cast<bool>(saveGameState(newGame, Program::RaceDay, store));
    }
    const GameState back = loadGameState(Program::RaceDay, folder.path());
    EXPECT_TRUE(back == oldBack || back == newBack) << "stopped at step " << stopAt;
    if (done) {
      EXPECT_EQ(back, newBack);
    }
    // Nothing is left lying about after the next load.
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
      EXPECT_EQ(e.path().extension(), ".DAT") << e.path();
  }
}

// A host that keeps the folder in memory copies it to durable storage at each
// folder sync. Whichever sync that storage refuses, it holds a whole game,
// the new one whenever the save said it was done.
TEST(DataFiles, EverySyncIsStoredAndARefusalBeforeTheCommitFailsTheSave) {
  const GameState oldGame = twoPlayerGame();
  GameState newGame = oldGame;
  newGame.player(1).cash = 1;
  const auto copyFolder = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const auto& e : std::filesystem::directory_iterator(to)) std::filesystem::remove(e.path());
    for (const auto& e : std::filesystem::directory_iterator(from)) std::filesystem::copy(e.path(), to / e.path().filename());
  };
  for (int refuseAt = 1; refuseAt <= 4; ++refuseAt) {
    ScratchFolder folder;
    ScratchFolder copy;
    ASSERT_TRUE(saveGameState(oldGame, Program::RaceDay, folder.path()));
    copyFolder(folder.path(), copy.path());
    FaultyFiles files(folder.path());
    int calls = 0;
    files.syncAllowed = [&] {
      if (++calls == refuseAt) return false;
      copyFolder(folder.path(), copy.path());
      return true;
    };
    SaveStore store(folder.path(), files);
    const SaveResult done = saveGameState(newGame, Program::RaceDay, store);
    const float cash = loadGameState(Program::RaceDay, copy.path()).player(1).cash;
    SCOPED_TRACE(::testing::Message() << "refused at sync " << refuseAt);
    EXPECT_TRUE(cash == 1.0f || cash == oldGame.player(1).cash);
    if (done) {
      EXPECT_EQ(cash, 1.0f);
    } else {
      EXPECT_EQ(done.error, storageRefused);
      EXPECT_EQ(done.file, "");
    }
    EXPECT_EQ(static_cast<bool>(done), refuseAt > 1) << "a save is done once its marker is durable";
  }
}

TEST(DataFiles, SaveIntoAMissingFolderFailsAndSaysSo) {
  const SaveResult done = saveGameState(twoPlayerGame(), Program::Management, "/nonexistent-folder-for-korven/x");
  EXPECT_FALSE(done);
  EXPECT_EQ(done.error, ENOENT);
}

TEST(DataFiles, AFailedWriteNamesItsCauseAndLeavesTheOldGame) {
  ScratchFolder folder;
  const GameState oldGame = twoPlayerGame();
  GameState newGame = oldGame;
  newGame.player(1).cash = 1;
  ASSERT_TRUE(saveGameState(oldGame, Program::Management, folder.path()));
  FaultyFiles files(folder.path());
  SaveStore store(folder.path(), files);
  files.writeError = ENOSPC;
  const SaveResult failed = saveGameState(newGame, Program::Management, store);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error, ENOSPC);
  EXPECT_EQ(loadGameState(Program::Management, store).player(1).cash, oldGame.player(1).cash);
  files.writeError = 0;
  EXPECT_TRUE(saveGameState(newGame, Program::Management, store));
  // Another game's store in the same process knows nothing of this one's
  // failure.
  ScratchFolder other;
  EXPECT_TRUE(saveGameState(oldGame, Program::Management, other.path()));
}

// A file of a committed save that cannot be put in place (a folder stands
// where SPIELER.DAT belongs): the save says which and why, its marker stays,
// nothing is read until the cause is gone, and then the save is finished.
TEST(DataFiles, ACommittedSaveWhoseFileCannotBePutInPlaceIsFinishedOnceTheCauseIsGone) {
  ScratchFolder folder;
  const GameState oldGame = twoPlayerGame();
  GameState newGame = oldGame;
  newGame.player(1).cash = 1;
  newGame.horse(1, 1).value = 77;
  ASSERT_TRUE(saveGameState(oldGame, Program::RaceDay, folder.path()));
  std::filesystem::remove(folder.path() / playerFileName);
  std::filesystem::create_directory(folder.path() / playerFileName);
  const SaveResult failed = saveGameState(newGame, Program::RaceDay, folder.path());
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.file, playerFileName);
  EXPECT_TRUE(failed.error == EISDIR || failed.error == EEXIST || failed.error == ENOTEMPTY) << failed.error;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / commitMarkerName));
  // A start meets the same cause and plays nothing; the save stays whole.
  EXPECT_THROW(loadGameState(Program::RaceDay, folder.path()), SaveUnfinished);
  EXPECT_FALSE(SaveStore(folder.path()).recover());
  EXPECT_TRUE(std::filesystem::exists(folder.path() / (std::string(horseFileName) + tempSuffix)));
  std::filesystem::remove(folder.path() / playerFileName);
  const GameState back = loadGameState(Program::RaceDay, folder.path());
  EXPECT_EQ(back.player(1).cash, 1.0f);
  EXPECT_EQ(back.horse(1, 1).value, 77.0f);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / commitMarkerName));
}

// The same with a failure injected into the store: the next save finishes
// the committed one before it writes anything of its own.
TEST(DataFiles, ANewSaveFinishesTheCommittedOneFirst) {
  ScratchFolder folder;
  GameState first = twoPlayerGame(), second = first;
  first.player(1).cash = 1;
  second.player(1).cash = 2;
  FaultyFiles files(folder.path());
  SaveStore store(folder.path(), files);
  files.renameRefusedTo = jockeyFileName;
  files.renameError = EIO;
  const SaveResult failed = saveGameState(first, Program::RaceDay, store);
  EXPECT_EQ(failed.file, jockeyFileName);
  EXPECT_EQ(failed.error, EIO);
  EXPECT_FALSE(saveGameState(second, Program::RaceDay, store)) << "nothing newer goes in while one is unfinished";
  files.renameRefusedTo.clear();
  EXPECT_TRUE(saveGameState(second, Program::RaceDay, store));
  EXPECT_EQ(loadGameState(Program::RaceDay, store).player(1).cash, 2.0f);
}

}  // namespace
}  // namespace korven
