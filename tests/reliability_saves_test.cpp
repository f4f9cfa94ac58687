// A save that stops anywhere (a step refused, a file torn half-way, the
// process killed) leaves the saved game wholly old or wholly new.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <vector>
#include <random>
#include <thread>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/screen.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"
#include "support/soak.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::writeFile;

struct GameBytes {
  std::string players, horses, jockeys;
  bool operator==(const GameBytes&) const = default;
};

GameBytes onDisk(const fs::path& folder) {
  return {readWholeFile(folder / playerFileName), readWholeFile(folder / horseFileName),
          readWholeFile(folder / jockeyFileName)};
}

GameBytes written(const GameState& s, Program writer) {
  const GameFiles f = encodeGameFiles(s, writer);
  return {f.players, f.horses, f.jockeys};
}

// A game whose every file says which one it is: cash, horse and jockey
// values all carry the generation.
GameState generation(int g) {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{};
  names[0] = {padName("ANNA"), padName("BLITZ")};
  names[1] = {padName("J\x94RG"), padName("DONNER")};
  startNewGame(s, names, 2);
  s.raceCounter = g % 11;
  s.player(1).cash = static_cast<float>(g);
  s.horse(2, 1).value = static_cast<float>(g % 100 + 1);
  s.horse(2, 1).racesRun = static_cast<float>(g / 100 % 50);
  s.jockey(1, 1).value = static_cast<float>(g % 100 + 1);
  s.jockey(1, 1).form = static_cast<float>(g / 100 % 10);
  return s;
}

bool onlyDataFilesLeft(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() != ".DAT") return false;
  return true;
}

// The step the hook refuses, and what the "dying" save leaves of the file
// it was writing when it stops: nothing, or a torn half.
int stopAt = 0;
bool tearFile = false;
fs::path hookFolder;
const char* tornName = nullptr;

bool stopHook(int step) {
  if (step < stopAt) return true;
  if (tearFile && tornName != nullptr) writeFile(hookFolder / tornName, "N 1 torn");
  return false;
}

// A save on a store of the folder whose steps go through stopHook.
template <typename Save>
bool stoppable(const fs::path& folder, Save save) {
  testing::FaultyFiles files(folder);
  files.stepAllowed = stopHook;
  SaveStore store(folder, files);
  return save(store);
}

void recover(const fs::path& folder) { SaveStore(folder).recover(); }

const Program programs[] = {Program::Management, Program::RaceEntry, Program::RaceDay};

TEST(ReliabilitySaves, EveryStepOfAGameSaveForEveryProgram) {
  int interrupted = 0;
  for (Program writer : programs) {
    const GameState oldGame = generation(1);
    const GameState newGame = generation(202);
    for (tearFile = false;; tearFile = true) {
      for (stopAt = 1; stopAt <= 12; ++stopAt) {
        ScratchFolder folder;
        hookFolder = folder.path();
        // The temporary of the file being written when the save stops.
        static const char* const temps[] = {"SPIELER.DAT.NEU", "PFERDE.DAT.NEU", "JOCKEY.DAT.NEU", "SPEICHER.MRK.NEU"};
        tornName = stopAt <= 4 ? temps[stopAt - 1] : nullptr;
        ASSERT_TRUE(saveGameState(oldGame, writer, folder.path()));
        const bool done = stoppable(folder.path(), [&](SaveStore& store) { return saveGameState(newGame, writer, store); });
        interrupted += done ? 0 : 1;

        recover(folder.path());
        const GameBytes now = onDisk(folder.path());
        SCOPED_TRACE(::testing::Message() << "stopped before step " << stopAt << (tearFile ? ", torn" : ""));
        EXPECT_TRUE(now == written(oldGame, writer) || now == written(newGame, writer));
        if (done) {
          EXPECT_EQ(now, written(newGame, writer));
        }
        EXPECT_TRUE(onlyDataFilesLeft(folder.path()));
      }
      if (tearFile) break;
    }
  }
  EXPECT_GT(interrupted, 50);
}

TEST(ReliabilitySaves, RaceFilesStoppedAtEveryStep) {
  RaceField oldField{}, newField{};
  oldField[1].name = padName("ALT");
  oldField[1].present = 1;
  newField[1].name = padName("NEU");
  newField[1].present = 1;
  newField[2].name = padName("NOCH EINER");
  for (stopAt = 1; stopAt <= 10; ++stopAt) {
    ScratchFolder folder;
    ASSERT_TRUE(writeRaceFiles(oldField, {1, 5}, folder.path()));
    const std::string oldRace = readWholeFile(folder.path() / raceFileName);
    const std::string oldCount = readWholeFile(folder.path() / fieldCountFileName);
    tearFile = false;
    const bool done = stoppable(folder.path(), [&](SaveStore& store) { return writeRaceFiles(newField, {2, 4}, store); });
    recover(folder.path());
    RaceField back{};
    FieldCount count;
    readRaceFiles(back, count, folder.path());
    const std::string race = readWholeFile(folder.path() / raceFileName);
    SCOPED_TRACE(::testing::Message() << "stopped before step " << stopAt);
    if (race == oldRace) {
      EXPECT_FALSE(done);
      EXPECT_EQ(readWholeFile(folder.path() / fieldCountFileName), oldCount);
    } else {
      EXPECT_EQ(back[1].name, padName("NEU"));
      EXPECT_EQ(count, (FieldCount{2, 4}));
    }
  }
}

// Each program's save before its hand-over, stopped before every one of its
// steps, with or without a torn temporary: after the recovery of the next
// start the folder is wholly the old save with its record or wholly the new
// one with its record, and the record names the program of that save.
struct HandOverSave {
  const char* label;
  NextProgram before, after;  // what the old and the new record say
};
// Shown by its label in test lists and messages.
void PrintTo(const HandOverSave& c, std::ostream* os) { *os << c.label; }

class HandOverSaveStopped : public ::testing::TestWithParam<HandOverSave> {};

bool saveAs(SaveStore& store, NextProgram next, int g) {
  GameState s = generation(g);
  switch (next) {
    case NextProgram::RaceEntry:
      return saveForHandOver(s, Program::Management, next, store);
    case NextProgram::RaceDay: {
      RaceField field{};
      field[1].name = padName("RENNER " + std::to_string(g));
      field[1].present = 1;
      return saveForHandOver(s, field, {1, 5}, store);
    }
    default:
      s.continueFlag = next == NextProgram::End ? ContinueFlag::Stop : ContinueFlag::GoOn;
      return saveForHandOver(s, Program::RaceDay, next, store);
  }
}

void saveAs(const fs::path& folder, NextProgram next, int g) {
  SaveStore store(folder);
  saveAs(store, next, g);
}

std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = readWholeFile(e.path());
  return files;
}

TEST_P(HandOverSaveStopped, LeavesTheOldOrTheNewSaveEachWithItsRecord) {
  const HandOverSave& c = GetParam();
  // Both folders hold a race field from before, as a game after its first race does.
  ScratchFolder oldFolder, newFolder;
  saveAs(oldFolder.path(), NextProgram::RaceDay, 7);
  saveAs(newFolder.path(), NextProgram::RaceDay, 7);
  saveAs(oldFolder.path(), c.before, 1);
  saveAs(newFolder.path(), c.before, 1);
  saveAs(newFolder.path(), c.after, 202);
  const auto oldFiles = filesIn(oldFolder.path());
  const auto newFiles = filesIn(newFolder.path());
  ASSERT_NE(oldFiles, newFiles);
  int stoppedOld = 0, stoppedNew = 0;
  for (tearFile = false;; tearFile = true) {
    for (stopAt = 1; stopAt <= 20; ++stopAt) {
      SCOPED_TRACE(::testing::Message() << "stopped before step " << stopAt << (tearFile ? ", torn" : ""));
      ScratchFolder folder;
      for (const auto& [name, bytes] : oldFiles) writeFile(folder.path() / name, bytes);
      hookFolder = folder.path();
      // The temporary being written when the save stops: the files in the
      // order of the save, the record last, then the commit marker.
      std::vector<std::string> temps = {"SPIELER.DAT.NEU", "PFERDE.DAT.NEU", "JOCKEY.DAT.NEU"};
      if (c.after == NextProgram::RaceDay) temps.insert(temps.end(), {"RENNEN.DAT.NEU", "WETTE.DAT.NEU"});
      temps.insert(temps.end(), {std::string(dueRecordFileName) + ".NEU", "TASTEN.DAT.NEU", "SPEICHER.MRK.NEU"});
      tornName = stopAt <= static_cast<int>(temps.size()) ? temps[static_cast<size_t>(stopAt - 1)].c_str() : nullptr;
      const bool done = stoppable(folder.path(), [&](SaveStore& store) { return saveAs(store, c.after, 202); });

      recover(folder.path());
      const auto now = filesIn(folder.path());
      if (now == oldFiles) {
        EXPECT_FALSE(done);
        EXPECT_EQ(dueProgram(folder.path()), c.before);
        ++stoppedOld;
      } else {
        EXPECT_EQ(now, newFiles) << "neither the old save nor the new one";
        EXPECT_EQ(dueProgram(folder.path()), c.after);
        ++stoppedNew;
      }
    }
    if (tearFile) break;
  }
  // The stops fell on both sides of the commit.
  EXPECT_GT(stoppedOld, 4);
  EXPECT_GT(stoppedNew, 4);
}

INSTANTIATE_TEST_SUITE_P(
    ReliabilitySaves, HandOverSaveStopped,
    ::testing::Values(HandOverSave{"StableWeek", NextProgram::Management, NextProgram::RaceEntry},
                      HandOverSave{"RaceEntry", NextProgram::RaceEntry, NextProgram::RaceDay},
                      HandOverSave{"RaceDayGoesOn", NextProgram::RaceDay, NextProgram::Management},
                      HandOverSave{"RaceDayStops", NextProgram::RaceDay, NextProgram::End}),
    [](const ::testing::TestParamInfo<HandOverSave>& info) { return std::string(info.param.label); });

// A save that failed half-way (the program lives on) followed by the next
// save in the same folder, as the race entry writes the race files right
// after the game files: the game must still be whole.
TEST(ReliabilitySaves, AFailedSaveFollowedByAnotherSaveLeavesAWholeGame) {
  const GameState oldGame = generation(1);
  const GameState newGame = generation(202);
  RaceField field{};
  field[1].name = padName("RENNER");
  for (stopAt = 1; stopAt <= 12; ++stopAt) {
    ScratchFolder folder;
    ASSERT_TRUE(saveGameState(oldGame, Program::RaceEntry, folder.path()));
    tearFile = false;
    stoppable(folder.path(), [&](SaveStore& store) { return saveGameState(newGame, Program::RaceEntry, store); });
    ASSERT_TRUE(writeRaceFiles(field, {1, 5}, folder.path()));
    const GameState back = loadGameState(Program::RaceDay, folder.path());
    const GameBytes now = onDisk(folder.path());
    SCOPED_TRACE(::testing::Message() << "stopped before step " << stopAt);
    EXPECT_TRUE(now == written(oldGame, Program::RaceEntry) || now == written(newGame, Program::RaceEntry));
    EXPECT_TRUE(onlyDataFilesLeft(folder.path()));
    RaceField race{};
    FieldCount count;
    readRaceFiles(race, count, folder.path());
    EXPECT_EQ(race[1].name, padName("RENNER"));
  }
}

// A real process saving one generation after the other is killed at random
// moments after its first save has begun; after the recovery of the next
// start the game on disk is always one whole generation.
int saveBegunFd = -1;
bool tellSaveBegun(int step) {
  if (step == 1) (void)!::write(saveBegunFd, "s", 1);
  return true;
}

TEST(ReliabilitySaves, KilledWhileSavingLeavesOneWholeGeneration) {
  const int kills = 150;
  std::mt19937 delays(4711);
  int oldKept = 0, newKept = 0;
  const int window = [] {
    ScratchFolder timing;
    return 2 * testing::saveMicroseconds(timing.path());
  }();
  ScratchFolder folder;
  ASSERT_TRUE(saveGameState(generation(0), Program::RaceDay, folder.path()));
  int last = 0;
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      saveBegunFd = fds[1];
      testing::FaultyFiles files(folder.path());
      files.stepAllowed = tellSaveBegun;
      SaveStore store(folder.path(), files);
      store.recover();
      for (int g = last + 1;; ++g) saveGameState(generation(g), Program::RaceDay, store);
    }
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 20000), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, window)(delays)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    const GameState back = loadGameState(Program::RaceDay, folder.path());
    const int g = static_cast<int>(back.player(1).cash);
    ASSERT_GE(g, last) << "kill " << k << ": an older game came back";
    EXPECT_EQ(onDisk(folder.path()), written(generation(g), Program::RaceDay)) << "kill " << k << ", generation " << g;
    EXPECT_TRUE(onlyDataFilesLeft(folder.path()));
    (g > last ? newKept : oldKept) += 1;
    last = g;
  }
  // The kills fell on both sides of a commit.
  EXPECT_GT(oldKept, 5);
  EXPECT_GT(newKept, 5);
  std::printf("%d kills while saving: %d kept the old game, %d a new one\n", kills, oldKept, newKept);
}

}  // namespace
}  // namespace korven
