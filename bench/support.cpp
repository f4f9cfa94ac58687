/*
 * Builds the game, race field and data files the benchmarks work on, and reads back what is
 * written to a pseudo terminal. The sample game comes first: the field takes its player horses
 * from it, and both are then saved together into a folder. The values set here are constants or
 * simple formulas of the loop counters, so they are the same in each run. The terminal counter
 * shares its counts and a buffer between the calling thread and a reader thread, which must run
 * for as long as a caller waits for a marker.
 */
#include "bench/support.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/screen.h"

namespace korven::bench {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& what, bool onDisk) {
  static int counter = 0;
  const fs::path base = !onDisk && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  // Process id and counter keep folders of parallel processes and of repeated use in one process
  // apart. A folder left over under the same name is emptied first.
  path_ = base / ("korven-bench-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  fs::remove_all(path_, ec);
}

GameState sampleGame() {
  GameState state;
  const std::array<NewPlayer, maxPlayers> names{{
      {"J\x81RGEN", "BLITZ"},
      {"ANNA", "DONNERHUF"},
      {"KARL", "WIRBELWIND"},
      {"GRETE", "SILBERPFEIL"},
  }};
  startNewGame(state, names, 4);
  state.continueFlag = ContinueFlag::GoOn;
  state.raceCounter = 7;
  state.startRule = StartRule::Favourites;
  state.advanceByChance = AdvanceRule::ByValue;
  state.prizeUnits = 40;
  for (int p = 1; p <= 4; ++p) {
    Player& pl = state.player(p);
    pl.horseCount = 3;
    pl.jockeyCount = 2;
    pl.stableUnits = 4;
    pl.groundUnits = 2;
    pl.cash = 985000.5f + 1000 * p;
    for (int k = 1; k <= 3; ++k) {
      Horse& h = state.horse(p, k);
      // Horse 1 keeps its name, and the others are derived from it. Cut to 14 characters, a blank
      // and one digit make 16 at most.
      if (k > 1) h.name = state.horse(p, 1).name.substr(0, 14) + " " + std::to_string(k);
      h.racesRun = 3 + k;
      // The formula gives the horses of a stable different values: player 2's third horse gets 20
      // + 15 + 2 = 37.
      h.value = 20 + 5 * k + p;
      h.form = h.trueForm = 4 + k;
      h.strength = 70;
      h.condition = 45;
      h.startSkill = 2 + k;
      h.sprintSkill = 3;
      h.endSpurtSkill = 1 + k;
      h.health = 95;
    }
    for (int k = 1; k <= 2; ++k) {
      Jockey& j = state.jockey(p, k);
      j.value = 12 + k;
      j.form = j.trueForm = 6;
    }
  }
  return state;
}

namespace {

// Copies the horse's racing figures into an entry. The odds are left for the caller to set. The
// jockey's form of 6 is the one sampleGame gives its jockeys.
RaceEntry entryFor(const Horse& h, const std::string& controlMark, const std::string& letter, float jockeyValue) {
  RaceEntry e;
  e.name = padName(h.name);
  e.controlMark = padName(controlMark);
  e.value = h.value;
  e.trueForm = h.trueForm;
  e.strength = h.strength;
  e.condition = h.condition;
  e.startSkill = h.startSkill;
  e.sprintSkill = h.sprintSkill;
  e.endSpurtSkill = h.endSpurtSkill;
  e.jockeyValue = jockeyValue;
  e.entryLetter = padName(letter).substr(0, 5);
  e.jockeyTrueForm = 6;
  e.present = 1;
  return e;
}

}  // namespace

// Both outputs are reset first, so old contents do not matter. Entries start at index 1, since `n`
// is raised before it is used, and slot 0 stays as constructed.
void sampleField(const GameState& state, bool computerOnly, RaceField& field, FieldCount& count) {
  field = RaceField{};
  const char* computerNames[] = {"ABENDROT", "STURMWIND", "NACHTFALKE", "MORGENSTERN", "GOLDREGEN", "EISBLUME"};
  int n = 0;
  count = FieldCount{};
  if (!computerOnly) {
    for (int p = 1; p <= 2; ++p) {
      const Horse& h = state.horse(p, 1);
      // The letter is taken before `n` goes up, so the two horses get A and B, with odds 3.5 and
      // 4.5. The 13 is the value of each player's first jockey in sampleGame (12 + 1).
      RaceEntry e = entryFor(h, h.name, std::string(1, static_cast<char>('A' + n)), 13);
      e.odds = 3.5f + n;
      field[static_cast<size_t>(++n)] = e;
      count.playerEntryCount += 1;
    }
  }
  // Fills the field up to six. After two player horses `c` runs from 0 to 3, otherwise from 0 to
  // 5, which uses up the six names; a larger field needs more names. For `c` = 3 the value is 30,
  // the strength 75 and the odds 2.5 + 4.5 = 7.
  for (int c = 0; n < 6; ++c) {
    Horse h;
    h.name = computerNames[c];
    h.value = 18 + 4 * c;
    h.trueForm = 5 + c % 3;
    h.strength = 60 + 5 * c;
    h.condition = 40;
    h.startSkill = 2 + c % 4;
    h.sprintSkill = 3 + c % 3;
    h.endSpurtSkill = 2 + c % 5;
    RaceEntry e = entryFor(h, computerMark, "X", 10 + c);
    e.odds = 2.5f + 1.5f * c;
    field[static_cast<size_t>(++n)] = e;
    count.computerEntryCount += 1;
  }
}

void writeSampleFiles(const fs::path& folder) {
  const GameState state = sampleGame();
  RaceField field;
  FieldCount count;
  sampleField(state, false, field, count);
  // Throws on a failed write, so that no benchmark goes on to time a load of missing files.
  if (!saveGameState(state, Program::RaceEntry, folder) || !writeRaceFiles(field, count, folder))
    throw std::runtime_error("cannot write the sample files into " + folder.string());
}

int cellBytes(const Cell& cell) {
  const unsigned u = cp437ToUnicode(cell.ch);
  // The limits are those of UTF-8: a plain letter takes 1 byte, U+00FC 2 and the full block U+2588
  // 3.
  return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
}

namespace {
constexpr char markByte = '\x1d';  // never part of the back end's output
}

PtyCounter::PtyCounter(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("no pseudo terminal");
  // Raw output: the counted bytes are those the back end wrote, not the
  // line discipline's newline translation.
  termios t{};
  ::tcgetattr(slave_, &t);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ::tcsetattr(slave_, TCSANOW, &t);
  // Draining all the time keeps a writer on the slave from blocking on a full terminal buffer. The
  // poll ends after 20 ms at the latest, so the thread notices `stop_` even when no output comes.
  reader_ = std::thread([this] {
    char buffer[65536];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      long long counted = 0;
      std::lock_guard<std::mutex> lock(mutex_);
      for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == markByte) {
          marks_ += 1;
        } else {
          ++counted;
          // The kept copy stops at 65536 bytes until takeBytes empties it; the counting goes on
          // regardless.
          if (seen_.size() < 65536) seen_ += buffer[i];
        }
      }
      bytes_ += counted;
    }
  });
}

PtyCounter::~PtyCounter() {
  // The thread polls and reads `master_`, so it must be joined before the descriptors are closed.
  stop_ = true;
  reader_.join();
  ::close(slave_);
  ::close(master_);
}

// The swap hands over the kept bytes and leaves the buffer empty under the same lock the reader
// takes to append.
std::string PtyCounter::takeBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string out;
  out.swap(seen_);
  return out;
}

long long PtyCounter::settle() {
  // The goal is fixed before the marker is written. Read afterwards, `marks_` might already
  // include it, and the loop would wait for a second marker until the deadline of 5 seconds
  // throws. This suits one caller at a time, as two could compute the same goal.
  const long long want = marks_ + 1;
  if (::write(slave_, &markByte, 1) != 1) throw std::runtime_error("cannot write to the pseudo terminal");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (marks_ < want) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("pseudo terminal stalled");
    std::this_thread::yield();
  }
  return bytes_;
}

}  // namespace korven::bench
