// The save folder as a host takes it: the probe of a save's steps, the lock
// of one copy per folder, and the German words for what went wrong.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/savefolder.h"
#include "support/fixtures.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// A default-constructed directory iterator is the end, so a folder whose first entry is already
// the end is empty. It throws if the folder can't be opened.
bool empty(const fs::path& folder) { return fs::directory_iterator(folder) == fs::directory_iterator(); }

// The result is 0 or the errno value of the step that failed, which the tests compare directly.
int probe(const fs::path& folder) { return SaveStore(folder).probe(); }
FolderLock lockSaveFolder(const fs::path& folder) {
  // The lock outlives the store in these children, which end at once.
  static std::vector<std::unique_ptr<SaveStore>> kept;
  // The static list keeps the store alive after this function returns, until the child process
  // exits, and the pointers keep each store at its address when the list grows.
  kept.push_back(std::make_unique<SaveStore>(folder));
  return kept.back()->lock();
}

TEST(SaveFolder, TheProbeTakesASavesStepsAndLeavesNothing) {
  ScratchFolder folder;
  EXPECT_EQ(probe(folder.path()), 0);
  EXPECT_TRUE(empty(folder.path()));
  // What a stopped probe left is cleared.
  testing::writeFile(folder.path() / "SPEICHERPROBE.NEU", "x");
  EXPECT_EQ(probe(folder.path()), 0);
  EXPECT_TRUE(empty(folder.path()));

  // The cause must come through unchanged: a folder that isn't there gives ENOENT, a plain file in
  // its place ENOTDIR.
  EXPECT_EQ(probe(folder.path() / "fehlt"), ENOENT);
  testing::writeFile(folder.path() / "datei", "x");
  EXPECT_EQ(probe(folder.path() / "datei"), ENOTDIR);
  // Must go before the next check, which expects an empty folder again.
  fs::remove(folder.path() / "datei");

  testing::FaultyFiles files(folder.path());
  // Makes writing fail as on a full disk. The probe has to report this cause and still clear away
  // the file it began.
  files.writeError = ENOSPC;
  EXPECT_EQ(SaveStore(folder.path(), files).probe(), ENOSPC);
  EXPECT_TRUE(empty(folder.path()));
}

// A save that cannot be finished is found by the host's claim before
// anything is played, with the file and its cause, and finished by the
// claim after the cause is gone.
TEST(SaveFolder, TheClaimFinishesAnInterruptedSaveOrSaysWhyItCannot) {
  ScratchFolder folder;
  GameState game;
  game.playerCount = 1;
  game.player(1).cash = 5;
  ASSERT_TRUE(saveGameState(game, Program::Management, folder.path()));
  fs::remove(folder.path() / playerFileName);
  // A directory under the player file's name stands in the way of the next save, which therefore
  // fails part of the way through.
  fs::create_directory(folder.path() / playerFileName);
  game.player(1).cash = 6;
  ASSERT_FALSE(saveGameState(game, Program::Management, folder.path()));
  std::string message;
  {
    // The block ends this store before a second one claims the same folder.
    SaveStore store(folder.path());
    EXPECT_EQ(claimSaveFolder(store, message), folderUnusableStatus);
  }
  EXPECT_NE(message.find("Die letzte Speicherung kann nicht abgeschlossen werden: SPIELER.DAT: "), std::string::npos)
      << message;
  // The cause is removed, not the save: what the failed attempt left in the folder stays for the
  // claim to finish.
  fs::remove(folder.path() / playerFileName);
  message.clear();
  SaveStore store(folder.path());
  EXPECT_EQ(claimSaveFolder(store, message), 0) << message;
  // 6 is the amount of the interrupted save, 5 that of the one before, so the claim completed the
  // later save and didn't fall back.
  EXPECT_EQ(loadGameState(Program::Management, store).player(1).cash, 6.0f);
}

// Runs the function in a child process; its exit status.
template <typename F>
int inChild(F f) {
  const pid_t pid = ::fork();
  // _exit ends the child without running the test program's exit handlers or the destructors of
  // objects copied by fork, such as the scratch folder. The status keeps 8 bits, enough for the
  // small values returned here.
  if (pid == 0) ::_exit(f());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status; -1 can't be mistaken for one, as those are 0 to
  // 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaveFolder, OneCopyHoldsTheLockHandsItOnAndLosesItWhenItDies) {
  ScratchFolder folder;
  const fs::path path = folder.path();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const FolderLock lock = lockSaveFolder(path);
    // The program it starts in its place keeps the descriptor, and with it
    // the lock.
    const int handedOn = inChild([&] { return static_cast<int>(lockSaveFolder(path)); });
    const char answer[2] = {static_cast<char>(lock), static_cast<char>(handedOn)};
    (void)!::write(fds[1], answer, 2);
    ::pause();
    ::_exit(0);
  }
  char answer[2] = {};
  // Blocks until the holder has its lock and its child has answered, so the checks below can't run
  // too early. Two bytes are written to the pipe in one piece and arrive together.
  ASSERT_EQ(::read(fds[0], answer, 2), 2);
  EXPECT_EQ(static_cast<FolderLock>(answer[0]), FolderLock::Taken);
  EXPECT_EQ(static_cast<FolderLock>(answer[1]), FolderLock::Inherited);
  // Another copy, with no descriptor of its own predecessor.
  EXPECT_EQ(inChild([&] { return static_cast<int>(lockSaveFolder(path)); }), static_cast<int>(FolderLock::InUse));
  EXPECT_TRUE(empty(path)) << "the lock is on the folder itself";

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // The holder was killed and waited for, so the system has closed its descriptors and the lock is
  // free without any clean-up by the holder.
  EXPECT_EQ(inChild([&] { return static_cast<int>(lockSaveFolder(path)); }), static_cast<int>(FolderLock::Taken));
  // A folder that can't be opened is neither taken nor in use.
  EXPECT_EQ(inChild([&] { return static_cast<int>(lockSaveFolder(path / "fehlt")); }),
            static_cast<int>(FolderLock::Unlocked));
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(SaveFolder, CausesAndMessagesInGerman) {
  const struct {
    int error;
    const char* cause;
  } causes[] = {{EACCES, "keine Schreibrechte"},     {EPERM, "keine Schreibrechte"},
                {ENOSPC, "kein Platz mehr frei"},    {EDQUOT, "kein Platz mehr frei"},
                {ENOENT, "den Ordner gibt es nicht"}, {EROFS, "der Ordner ist schreibgeschützt"},
                {0, "der Speicher hat das Spiel nicht angenommen"}};
  // Error 0 stands for a failure without a system error and has words of its own.
  for (const auto& c : causes) EXPECT_EQ(cp437ToUtf8(saveErrorCause(c.error)), c.cause) << c.error;
  // EMLINK has no words of its own and falls back to its number. The comparison stops at the
  // bracket, because what follows isn't fixed here.
  const std::string other = "Systemfehler " + std::to_string(EMLINK) + " (";
  EXPECT_EQ(saveErrorCause(EMLINK).substr(0, other.size()), other);

  EXPECT_EQ(folderUnusableMessage("/spiele/montag", ENOSPC),
            "Das Spiel kann nicht gespeichert werden: kein Platz mehr frei.\n"
            "Ordner: /spiele/montag\n"
            "Starten Sie es mit einem anderen Ordner: korven ORDNER\n");
  // The path is given with a slash at its end, and the message shows it without.
  EXPECT_EQ(folderInUseMessage("/spiele/montag/"),
            "Dieses Spiel wird schon in einem anderen Fenster gespielt.\n"
            "Ordner: /spiele/montag\n"
            "Spielen Sie dort weiter, oder starten Sie ein anderes Spiel: korven ORDNER\n");
  // The folder's name is UTF-8 and must come out byte for byte, without a change to the screen's
  // code page.
  EXPECT_EQ(std::string(SaveAbandoned("/spiele/m\xc3\xa4rz", SaveResult::failed(EACCES)).what()),
            "Das Spiel wurde beendet, ohne zu speichern: keine Schreibrechte.\n"
            "Der zuletzt ganz gespeicherte Spielstand bleibt erhalten.\n"
            "Ordner: /spiele/m\xc3\xa4rz\n"
            "Starten Sie es mit einem anderen Ordner: korven ORDNER\n");
  // On a screen line: the end of a long path.
  EXPECT_EQ(folderText("/" + std::string(60, 'a') + "/spiel", 20), "...aaaaaaaaaaa/spiel");
}

TEST(SaveFolder, CausesAndMessagesInEnglish) {
  constexpr Language en = Language::English;
  const struct {
    int error;
    const char* cause;
  } causes[] = {{EACCES, "no permission to write"},     {ENOSPC, "no space left"},
                {ENOENT, "the folder does not exist"},  {ENOTDIR, "that is not a folder"},
                {EROFS, "the folder is read-only"},     {EIO, "error writing to the disk"},
                {0, "the storage did not take the game"}};
  // The language is passed explicitly here; without it the same function answers in German, as the
  // test above relies on.
  for (const auto& c : causes) EXPECT_EQ(cp437ToUtf8(saveErrorCause(c.error, en)), c.cause) << c.error;
  const std::string other = "system error " + std::to_string(EMLINK) + " (";
  EXPECT_EQ(saveErrorCause(EMLINK, en).substr(0, other.size()), other);

  EXPECT_EQ(folderUnusableMessage("/spiele/montag", ENOSPC, en),
            "The game cannot be saved: no space left.\n"
            "Folder: /spiele/montag\n"
            "Start it with another folder: korven FOLDER\n");
  EXPECT_EQ(folderInUseMessage("/spiele/montag/", en),
            "This game is already being played in another window.\n"
            "Folder: /spiele/montag\n"
            "Play on there, or start another game: korven FOLDER\n");
  // The English text comes from the function, while the German test reads it from the exception's
  // what().
  EXPECT_EQ(saveAbandonedMessage("/spiele/m\xc3\xa4rz", SaveResult::failed(EACCES), en),
            "The game has ended without saving: no permission to write.\n"
            "The last complete save is kept.\n"
            "Folder: /spiele/m\xc3\xa4rz\n"
            "Start it with another folder: korven FOLDER\n");
}

}  // namespace
}  // namespace korven
