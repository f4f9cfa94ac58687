// The save after every turn of the stable week against a bare program that
// writes the same files durably: each file to a temporary, flushed and
// renamed into place, the folder flushed once. The game's save adds its
// commit marker (so that the files change together or not at all), two
// more flushes of the folder, the record of the week and its fingerprint.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "bench/support.h"
#include "common/datafiles.h"
#include "common/ring.h"

namespace korven::bench {
namespace {

namespace fs = std::filesystem;

const RecordLines weekLine = {"WOCHE 3 2 4 101100"};

void BM_DaySave(benchmark::State& st, bool onDisk) {
  ScratchFolder folder("daysave", onDisk);
  const GameState game = sampleGame();
  for (auto _ : st)
    if (!saveProgress(game, Program::Management, ContinueFlag::GoOn, NextProgram::Management, weekLine, folder.path()))
      st.SkipWithError("save failed");
}

bool writeDurably(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

void BM_BareDurableWrites(benchmark::State& st, bool onDisk) {
  ScratchFolder folder("barewrites", onDisk);
  // The same four files with the same bytes, made once.
  if (!saveProgress(sampleGame(), Program::Management, ContinueFlag::GoOn, NextProgram::Management, weekLine,
                    folder.path())) {
    st.SkipWithError("save failed");
    return;
  }
  std::vector<std::pair<fs::path, std::string>> files;
  for (const char* name : {playerFileName, horseFileName, jockeyFileName, dueRecordFileName})
    files.emplace_back(folder.path() / name, readWholeFile(folder.path() / name));
  for (auto _ : st) {
    bool ok = true;
    for (const auto& [path, bytes] : files) {
      const fs::path temp = path.string() + ".NEU";
      ok = ok && writeDurably(temp, bytes) && std::rename(temp.c_str(), path.c_str()) == 0;
    }
    const int dir = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) ::close(dir);
    if (!ok) st.SkipWithError("write failed");
  }
}

BENCHMARK_CAPTURE(BM_DaySave, memory, false);
BENCHMARK_CAPTURE(BM_BareDurableWrites, memory, false);
BENCHMARK_CAPTURE(BM_DaySave, disk, true);
BENCHMARK_CAPTURE(BM_BareDurableWrites, disk, true);

}  // namespace
}  // namespace korven::bench
