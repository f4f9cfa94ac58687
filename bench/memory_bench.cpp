// Peak memory of the real programs: each one runs alone (in a folder of its
// own, so the hand-over at its end finds no next program and stops there)
// on a pseudo terminal that types keys whenever the screen is still,
// through its whole part of the week with the files it would get.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/support.h"
#include "common/datafiles.h"

namespace korven::bench {
namespace {

namespace fs = std::filesystem;

struct Peak {
  long maxRssKb = 0;
  long keys = 0;
  bool ended = false;  // the program got to its end by itself
  int exitCode = -1;
};

Peak runAlone(const std::string& programName, const fs::path& dataFolder, const fs::path& programFolder) {
  fs::create_directories(programFolder);
  fs::copy_file(fs::path(KORVEN_BIN_DIR) / programName, programFolder / programName,
                fs::copy_options::overwrite_existing);
  const std::string program = (programFolder / programName).string();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    if (::chdir(dataFolder.c_str()) != 0) ::_exit(120);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // A name where one is asked, the fourth choice of a menu (past the
  // horses to "WEITER"), "no" to the race questions, forward on the track.
  const char* cycle[] = {"X", "\x1b[B", "\x1b[B", "\x1b[B", "\r", "n", "v"};
  Peak peak;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool seenOutput = false;
  while (std::chrono::steady_clock::now() < deadline && peak.keys < 3000) {
    pollfd p{master, POLLIN, 0};
    const int ready = ::poll(&p, 1, 15);
    if (ready > 0) {
      char buffer[8192];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // the program has gone
      seenOutput = true;
      continue;
    }
    if (!seenOutput) continue;
    const std::string key = cycle[peak.keys % 7];
    if (::write(master, key.data(), key.size()) != static_cast<ssize_t>(key.size())) break;
    peak.keys += 1;
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, WNOHANG, &usage) == 0) {
    ::kill(pid, SIGTERM);
    ::wait4(pid, &status, 0, &usage);
  } else {
    peak.ended = true;
  }
  ::close(master);
  if (WIFEXITED(status)) peak.exitCode = WEXITSTATUS(status);
  peak.maxRssKb = usage.ru_maxrss;
  return peak;
}

void BM_PeakMemory(benchmark::State& st, const char* programName, Program filesFrom) {
  ScratchFolder folder("memory");
  Peak peak;
  for (auto _ : st) {
    fs::create_directories(folder.path() / "data");
    GameState game = sampleGame();
    RaceField field;
    FieldCount count;
    sampleField(game, false, field, count);
    saveGameState(game, filesFrom, folder.path() / "data");
    writeRaceFiles(field, count, folder.path() / "data");
    peak = runAlone(programName, folder.path() / "data", folder.path() / "programs");
  }
  st.counters["maxRSS_MB"] = static_cast<double>(peak.maxRssKb) / 1024.0;
  st.counters["keys"] = static_cast<double>(peak.keys);
  st.counters["ended"] = peak.ended ? 1 : 0;
  st.counters["exit"] = peak.exitCode;
}

// Each program gets the files its predecessor in the ring writes.
BENCHMARK_CAPTURE(BM_PeakMemory, KORVEN1, "KORVEN1.EXE", Program::RaceDay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, KORVEN2, "KORVEN2.QBC", Program::Management)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, KORVEN3, "KORVEN3.QBC", Program::RaceEntry)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korven::bench
