// What the benchmarks share: a scratch folder in memory-backed storage, a
// game in full swing, a race field, the in-memory console that stops a
// program at its first key wait, and a pseudo terminal for the real back
// end and the real programs.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "common/console.h"
#include "common/gamestate.h"
#include "hosts/memory/memory_console.h"
#include "common/racefiles.h"

namespace korven::bench {

// A fresh folder in /dev/shm when there is one (so that the file benchmarks
// measure the game, not the disk), or on the disk of the temporary folder
// when asked for; removed again at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& what, bool onDisk = false);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Four players with full stables: three horses and two jockeys each, in
// the middle of a game that goes on ('N').
GameState sampleGame();

// Two players' horses and four computer horses, as the race entry leaves
// them; `computerOnly` gives six computer horses.
void sampleField(const GameState& state, bool computerOnly, RaceField& field, FieldCount& count);

// Writes the five files of a week's hand-over into the folder.
void writeSampleFiles(const std::filesystem::path& folder);

// Thrown by the key source of a run that is to stop at its first key wait.
struct StopAtKey {};

// Bytes a plain text file would need for these cells: their UTF-8 length.
int cellBytes(const Cell& cell);

// A pseudo terminal with its master side drained by a thread that counts
// the bytes. `mark` writes a marker through the slave and waits until it
// has come out, so that every byte written before it is counted.
class PtyCounter {
 public:
  PtyCounter(int rows, int columns);
  ~PtyCounter();
  int slave() const { return slave_; }
  int master() const { return master_; }
  // Bytes counted so far, after everything written to the slave came out.
  long long settle();
  // The bytes that came out since the last call (for a look at them).
  std::string takeBytes();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<long long> bytes_{0};
  std::atomic<long long> marks_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string seen_;
  std::thread reader_;
};

}  // namespace korven::bench
