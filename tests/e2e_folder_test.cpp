// The save folder in a real terminal: one copy of the game per folder, its
// lock handed on through the ring and released by the kernel when the game
// is killed; a folder that takes no save found out before anything is
// played, as a user who is not root; a full disk, at the start and in the
// middle of a week, on a small tmpfs where one can be mounted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/ring.h"
#include "common/screen.h"
#include "support/e2e.h"
#include "support/fixtures.h"
#include "support/ring_play.h"
#include "support/shell.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::has;
using testing::pressWhenSettled;
using testing::settled;
using testing::TmuxSession;

using Files = std::map<std::string, std::string>;

// A game of one player, its week saved at its first day with "N".
GameState oneStable() {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
  startNewGame(s, names, 1);
  s.raceCounter = 1;
  s.startRule = StartRule::Favourites;
  s.advanceByChance = AdvanceRule::ByValue;
  s.prizeUnits = 20;
  return s;
}

void weekSavedAtItsStart(const fs::path& folder) {
  ASSERT_TRUE(saveProgress(oneStable(), Program::Management, ContinueFlag::GoOn, NextProgram::Management,
                           {"WOCHE 1 1 0 000000"}, folder));
}

// The pane's text once the program has ended with its message.
std::string messageAfterExit(TmuxSession& s, int& status) {
  status = s.waitForExit();
  return s.screenText();
}

class EndToEndFolder : public testing::EndToEndTest {};

TEST_F(EndToEndFolder, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstEnds) {
  GameState s = oneStable();
  s.horse(1, 1).condition = 60;
  ASSERT_TRUE(saveForHandOver(s, Program::Management, NextProgram::RaceEntry, folder.path()));
  const Files saved = testing::filesIn(folder.path());
  const std::string where = fs::canonical(folder.path()).string();

  // The first copy hands over to the race entry: the lock goes with it.
  TmuxSession first(options());
  ASSERT_TRUE(first.waitFor("Bitte wählen Sie Ihr Pferd")) << first.screenText();

  for (const char* program : {"KORVEN1.EXE", "KORVEN3.QBC"}) {
    SCOPED_TRACE(program);
    TmuxSession second(testing::gameProgram(program, folder.path()));
    int status = 0;
    const std::string pane = messageAfterExit(second, status);
    EXPECT_EQ(status, 5);
    EXPECT_TRUE(has(pane, "Dieses Spiel wird schon in einem anderen Fenster gespielt.\nOrdner: " + where + "\n")) << pane;
    EXPECT_TRUE(has(pane, "oder starten Sie ein anderes Spiel: korven ORDNER")) << pane;
    EXPECT_EQ(testing::filesIn(folder.path()), saved);
  }

  // Killed, the first copy leaves no lock behind.
  const pid_t pid = first.programPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_EQ(first.waitForExit(), 128 + SIGKILL);
  TmuxSession again(options());
  ASSERT_TRUE(again.waitFor("Bitte wählen Sie Ihr Pferd")) << again.screenText();
}

TEST_F(EndToEndFolder, AReadOnlyFolderIsToldBeforeTheTitleToAUserWhoIsNotRoot) {
  // The program where any user may run it, the folder where nobody but
  // its owner may write.
  testing::ScratchFolder programs;
  fs::copy_file(fs::path(KORVEN_BIN_DIR) / "KORVEN1.EXE", programs.path() / "KORVEN1.EXE");
  ASSERT_NO_FATAL_FAILURE(weekSavedAtItsStart(folder.path()));
  const Files saved = testing::filesIn(folder.path());
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  TmuxSession::Options o = testing::gameProgram("KORVEN1.EXE", folder.path());
  o.program = (programs.path() / "KORVEN1.EXE").string();
  if (::geteuid() == 0) o.runUnder = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
  TmuxSession s(o);
  int status = 0;
  const std::string pane = messageAfterExit(s, status);
  fs::permissions(folder.path(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(status, 4);
  EXPECT_TRUE(has(pane, "Das Spiel kann nicht gespeichert werden: keine Schreibrechte.\nOrdner: " +
                            fs::canonical(folder.path()).string() +
                            "\nStarten Sie es mit einem anderen Ordner: korven ORDNER\n"))
      << pane;
  EXPECT_FALSE(has(pane, "BARVERM")) << pane;
  EXPECT_EQ(testing::filesIn(folder.path()), saved);
}

TEST_F(EndToEndFolder, ADamagedSaveIsToldAndKeptAsideForANewGame) {
  ASSERT_NO_FATAL_FAILURE(weekSavedAtItsStart(folder.path()));
  fs::remove(folder.path() / horseFileName);
  const Files saved = testing::filesIn(folder.path());
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor("ist beschädigt und wird nicht gespielt:")) << s.screenText();
  EXPECT_EQ(s.text(7, 3, 29), "PFERDE.DAT   Die Datei fehlt.");
  ASSERT_TRUE(pressWhenSettled(s, "Enter", [](const std::string& now) { return has(now, "Ein Strategiespiel rund um den"); }))
      << s.screenText();
  EXPECT_TRUE(testing::filesIn(folder.path()).empty());
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(folder.path())) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].filename().string().substr(0, 12), "BESCHÄDIGT-");
  EXPECT_EQ(testing::filesIn(aside[0]), saved);
}

// A tmpfs of its own, when this machine lets the test mount one.
class FullDisk : public testing::EndToEndTest {
 protected:
  void SetUp() override {
    testing::EndToEndTest::SetUp();
    if (IsSkipped()) return;
    disk = folder.path() / "disk";
    fs::create_directories(disk);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "no tmpfs can be mounted here; a failing write is injected by the tests of the saves instead";
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
  }
  // Fills the disk up to its last byte.
  void fill() {
    std::ofstream out(disk / "FUELLUNG", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 1000 && out; ++i) out << block << std::flush;
  }
  TmuxSession::Options onDisk() { return testing::gameProgram("KORVEN1.EXE", disk); }

  fs::path disk;
  bool mounted = false;
};

TEST_F(FullDisk, IsToldAtTheStartAndWhenATurnCannotBeSaved) {
  ASSERT_NO_FATAL_FAILURE(weekSavedAtItsStart(disk));
  const Files saved = testing::filesIn(disk);
  fill();
  {
    TmuxSession s(onDisk());
    int status = 0;
    const std::string pane = messageAfterExit(s, status);
    EXPECT_EQ(status, 4);
    EXPECT_TRUE(has(pane, "Das Spiel kann nicht gespeichert werden: kein Platz mehr frei.\nOrdner: " + disk.string() + "\n"))
        << pane;
  }

  // Room at the start, none when the first turn is to be kept.
  fs::remove(disk / "FUELLUNG");
  TmuxSession s(onDisk());
  ASSERT_TRUE(s.waitFor("BITTE WÄHLEN")) << s.screenText();
  fill();
  ASSERT_NO_FATAL_FAILURE(
      testing::playDaysUntil(s, [](const std::string& now) { return has(now, "Das Spiel konnte nicht gespeichert"); }));
  EXPECT_EQ(s.text(7, 12, 42), "Das Spiel konnte nicht gespeichert werden.");
  EXPECT_EQ(s.text(10, 12, 8 + static_cast<int>(disk.string().size())), "Ordner: " + disk.string());
  EXPECT_EQ(s.text(11, 12, 28), "Grund:  kein Platz mehr frei");
  EXPECT_EQ(s.text(14, 12, 34), "Noch einmal versuchen? (J)a (N)ein");
  // J fails again; N ends the game without the turn.
  s.sendKey("j");
  settled(s);
  ASSERT_TRUE(pressWhenSettled(s, "n", [](const std::string& now) { return has(now, "Das Spiel wurde beendet"); }))
      << s.screenText();
  int status = 0;
  const std::string pane = messageAfterExit(s, status);
  EXPECT_EQ(status, 4);
  EXPECT_TRUE(has(pane, "Das Spiel wurde beendet, ohne zu speichern: kein Platz mehr frei.\n"
                        "Der zuletzt ganz gespeicherte Spielstand bleibt erhalten.\nOrdner: " + disk.string() + "\n"))
      << pane;
  fs::remove(disk / "FUELLUNG");
  // The game's files as they were; the journal of the keys since then
  // stopped where the disk was full.
  Files now = testing::filesIn(disk), before = saved;
  now.erase(journalFileName);
  before.erase(journalFileName);
  EXPECT_EQ(now, before);
}

}  // namespace
}  // namespace korven
