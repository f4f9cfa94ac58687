// The three programs' logic and their saves in a real process, killed with
// SIGKILL at random moments just after a save has begun, and started again
// as the players would (KORVEN1 first). After every kill the saved game and
// the record of the program that comes next are wholly the ones from before
// that save or wholly the ones it was writing, never one without the other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <algorithm>
#include <map>
#include <vector>
#include <thread>

#include "common/datafiles.h"
#include "common/ring.h"
#include "support/fixtures.h"
#include "support/soak.h"

namespace korven::testing {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// The child's save hook: tells the parent that a save has begun, and keeps
// a copy of the files of a save once they are all written (the record is
// the last of them; the commit marker follows), so the parent knows what
// "new" means.
int notifyFd = -1;
fs::path gameFolder, copiesFolder;
int copies = 0;
const std::string recordTemp = std::string(dueRecordFileName) + ".NEU";

bool childHook(int step) {
  if (step == 1) (void)!::write(notifyFd, "s", 1);
  if (fs::exists(gameFolder / recordTemp) && !fs::exists(gameFolder / "SPEICHER.MRK.NEU") &&
      !fs::exists(gameFolder / "SPEICHER.MRK")) {
    const fs::path tmp = copiesFolder / ("tmp" + std::to_string(copies));
    fs::create_directories(tmp);
    for (const auto& e : fs::directory_iterator(gameFolder)) {
      const std::string name = e.path().filename().string();
      if (name.size() > 4 && name.substr(name.size() - 4) == ".NEU")
        fs::copy_file(e.path(), tmp / name.substr(0, name.size() - 4));
    }
    fs::rename(tmp, copiesFolder / ("save" + std::to_string(copies++)));
  }
  return true;
}

// A folder after a save of the given files over it.
Files savedOver(Files files, const fs::path& save) {
  for (const auto& [name, bytes] : testing::filesIn(save)) files[name] = bytes;
  return files;
}

TEST(ReliabilityRingKill, KilledDuringSavesTheGameIsAlwaysWhole) {
  const int kills = 300;
  ScratchFolder folder, copies;
  std::mt19937 rng(2026);
  // The kills spread over twice a save's time, measured here; a busy
  // machine saves slower than it measured, so the spread follows where the
  // kills land: wider after a kill that left the old game, narrower after
  // one that left the new one.
  double window = [] {
    ScratchFolder timing;
    return 2.0 * saveMicroseconds(timing.path(), true);
  }();
  const double widest = 50 * window;
  Files before;  // nothing yet: an empty folder
  int stillOld = 0, nowNew = 0;
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      notifyFd = fds[1];
      gameFolder = folder.path();
      copiesFolder = copies.path();
      SoakOptions o;
      o.saveStep = childHook;
      o.seed = 500 + static_cast<std::uint64_t>(k);
      o.weeks = 1000000;
      o.players = 0;  // KORVEN1 on whatever the folder holds, as after a crash
      const SoakReport r = runSoak(o, folder.path());
      for (const auto& f : r.failures) std::fprintf(stderr, "%s\n", f.c_str());
      ::_exit(r.failures.empty() ? 0 : 3);
    }
    ::close(fds[1]);
    // Wait for a save to begin, then kill somewhere inside or just after it.
    pollfd p{fds[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 20000), 1) << "no save within 20 s";
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, static_cast<int>(window))(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run stopped by itself with " << WEXITSTATUS(status);

    // The next start recovers first; then the folder must be one whole
    // save: the one before, or one of those begun since, each over the last.
    SaveStore(folder.path()).recover();
    const Files now = testing::filesIn(folder.path());
    std::vector<Files> written;
    Files state = before;
    for (int c = 0; fs::exists(copies.path() / ("save" + std::to_string(c))); ++c)
      written.push_back(state = savedOver(state, copies.path() / ("save" + std::to_string(c))));
    SCOPED_TRACE(::testing::Message() << "kill " << k);
    if (now == before) {
      ++stillOld;
      window = std::min(widest, window * 1.1);
    } else {
      EXPECT_NE(std::find(written.begin(), written.end(), now), written.end())
          << "the saved game is neither the old nor a new one";
      ++nowNew;
      window *= 0.9;
    }
    // Once anything is saved, the record is there and fits the files.
    if (!now.empty()) {
      EXPECT_TRUE(dueProgram(folder.path()).has_value()) << "a save without its record, or a record without its save";
    }
    for (const auto& e : fs::directory_iterator(folder.path())) EXPECT_EQ(e.path().extension(), ".DAT") << e.path();
    fs::remove_all(copies.path());
    fs::create_directories(copies.path());
    before = now;
  }
  std::printf("%d kills during saves: %d left the old game, %d the new one\n", kills, stillOld, nowNew);
  // The kills fell on both sides of the commit.
  EXPECT_GT(stillOld, kills / 20);
  EXPECT_GT(nowNew, kills / 20);
}

}  // namespace
}  // namespace korven::testing
