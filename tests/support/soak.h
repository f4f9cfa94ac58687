// The monkey soak: the three programs' logic in one process on the
// in-memory console, handing over through the data files exactly as the
// real programs do, driven by a seeded random source and a seeded stream
// of keys. After every hand-over the files are loaded and the game's
// invariants checked; a failure names the seed that replays it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/gamestate.h"
#include "hosts/memory/memory_console.h"
#include "common/program.h"
#include "common/racefiles.h"
#include "common/random.h"
#include "common/ring.h"
#include "common/savecheck.h"
#include "common/screen.h"
#include "management/management.h"
#include "raceday/context.h"
#include "raceentry/raceentry.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace korven::testing {

struct SoakOptions {
  std::uint64_t seed = 1;
  int weeks = 20;          // race days to play
  int players = 0;         // 0: the monkey sets up the game; 1..4: a prepared new game of that many
  long stallKeys = 4000;   // keys a screen may take without changing before it counts as a trap
  long keysPerProgram = 400000;
  bool verbose = false;
  // For files that were not written by the game: no range checks (the game
  // takes whatever it reads), only that it runs on and hands over.
  bool checkInvariants = true;
  NextProgram start = NextProgram::Management;  // with players 0: the files already in the folder
  int maxHandOvers = 0;  // > 0: stop after that many program runs (to prepare a folder for one program)
  // Asked before each step of every save (see FaultyFiles::stepAllowed).
  std::function<bool(int)> saveStep;
  std::filesystem::path dumpFolder;  // when set, a copy of the files now and then, for the fuzz corpus
  // Chance in a thousand that a program run is stopped at one of its first
  // keys, as by Ctrl+C; the players then start KORVEN1 again.
  int interruptPerMille = 0;
  // The language of each program run in turn, repeated: German and English
  // alternating hand every save, a race under way included, from one
  // edition to the other.
  std::vector<Language> languages{Language::German};
};

struct SoakReport {
  int weeks = 0;      // race days finished
  int handOvers = 0;  // program runs checked
  int stops = 0;      // race days ended with "stop"; the game is started again
  int interruptions = 0;  // program runs stopped half-way (interruptPerMille)
  int resumed = 0;        // race entries and race days taken up again after one
  long keys = 0;
  std::vector<std::string> failures;  // empty when every check held
  std::string lastScreen;
};

namespace fs = std::filesystem;

namespace soak_detail {

struct Trap : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A program run stopped from outside, before it could save.
struct Interrupted {};

inline bool whole(float v) { return std::isfinite(v) && v == std::floor(v); }

class Problems {
 public:
  template <typename... T>
  void add(const T&... parts) {
    if (count_++ >= 12) return;  // the first few say enough
    (out_ << ... << parts);
    out_ << "; ";
  }
  void range(const char* what, int who, double v, double low, double high, bool wholeNumber = true) {
    if (!std::isfinite(v) || v < low || v > high || (wholeNumber && v != std::floor(v)))
      add(what, " of ", who, " is ", v, " (", low, "..", high, ")");
  }
  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
  int count_ = 0;
};

inline bool blankName(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

inline bool emptyHorse(const Horse& h) {
  return blankName(h.name) && h.racesRun == 0 && h.value == 0 && h.form == 0 && h.trueForm == 0 && h.strength == 0 &&
         h.condition == 0 && h.startSkill == 0 && h.sprintSkill == 0 && h.endSpurtSkill == 0 && h.health == 0 &&
         h.pastureDays == 0;
}

inline bool emptyJockey(const Jockey& j) { return j.value == 0 && j.form == 0 && j.trueForm == 0 && j.rideEntry == 0; }

// Which key a player might press, mostly one the screen takes: Enter,
// cursor keys, digits, J/N, letters and umlauts for names; now and then
// one it must ignore.
class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : rng_(seed) {}
  std::string next() {
    const int roll = pick(1000);
    if (roll < 250) return keys::plain(keys::enter);
    if (roll < 360) return keys::extended(keys::down);
    if (roll < 440) return keys::extended(keys::up);
    if (roll < 510) return keys::extended(keys::right);
    if (roll < 560) return keys::extended(keys::left);
    if (roll < 680) return std::string(1, static_cast<char>('0' + pick(8)));
    if (roll < 760) return pick(10) == 0 ? "n" : "N";
    // Rarely "stop" at the end of a race day, so games run long.
    if (roll < 770) return pick(5) == 0 ? (pick(2) == 0 ? "J" : "j") : "N";
    if (roll < 870) {
      static const std::string letters = "ABCDEFGHIKLMOPQRSTUVWXYZabcdefghiklmopqrstuvwxyz äöüÄÖÜß"_cp437;
      return std::string(1, letters[static_cast<size_t>(pick(static_cast<int>(letters.size())))]);
    }
    // Keys no screen is meant to take (or only the line entry does).
    static const int scans[] = {keys::home, keys::end, keys::ins, keys::del, 59, 60, 73, 81};
    switch (pick(7)) {
      case 0: return keys::plain(keys::backspace);
      case 1: return keys::plain(keys::escape);
      case 2: return keys::extended(scans[pick(8)]);
      case 3: return std::string(1, static_cast<char>(pick(256)));
      case 4: return pick(2) == 0 ? "8" : "9";
      case 5: return ".";
      default: return std::string(1, static_cast<char>(1 + pick(31)));
    }
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  std::mt19937_64 rng_;
};

inline std::size_t screenHash(const MemoryConsole& con) {
  std::size_t h = static_cast<std::size_t>(con.cursorRow() * 131 + con.cursorColumn());
  for (const auto& row : con.screen().cells)
    for (const Cell& c : row) h = h * 1000003u ^ (static_cast<std::size_t>(c.ch) << 8 | c.fg << 4 | c.bg);
  return h;
}

// The race day in the order of its own run, with the race watched: every
// starter gets a place and the race ends.
inline NextProgram runRaceDayWatched(ProgramEnv& env, Problems& problems) {
  RaceDayContext ctx(env);
  long steps = 0;
  ctx.afterRaceStep = [&](int) {
    if (++steps > 200000) throw Trap("the race does not end");
  };
  loadRaceDay(ctx);
  // A race settled before a stop is not run again.
  const bool endQuestion = ctx.takenUpAt && std::holds_alternative<EndQuestion>(*ctx.takenUpAt);
  if (!ctx.takenUpAt) {
    computeOdds(ctx);
    showOddsTable(ctx);
    takeBets(ctx);
    setUpRace(ctx);
    const RaceState& race = ctx.race;
    std::array<int, maxStarters + 2> seen{};
    if (race.starterCount < 6 || race.starterCount > 8) problems.add("race with ", race.starterCount, " starters");
    for (int k = 1; k <= race.starterCount && k <= maxStarters; ++k) {
      const int place = race.starter(k).finishPlace;
      if (place < 1 || place > race.starterCount) problems.add("starter ", k, " has place ", place);
      else if (seen[static_cast<size_t>(place)]++ != 0) problems.add("place ", place, " given twice");
    }
  }
  if (!endQuestion) {
    showRaceResult(ctx);
    settleBets(ctx);
  }
  return endRaceDay(ctx);
}

}  // namespace soak_detail

using namespace soak_detail;

// Problems of a loaded game, "" when there are none.
inline std::string checkGameInvariants(const GameState& s) {
  Problems p;
  p.range("raceCounter", 0, s.raceCounter, 0, 10);
  p.range("playerCount", 0, s.playerCount, 1, 4);
  if (s.raceCounter > 0) {
    if (s.startRule == StartRule::Unset) p.add("startRule blank");
    if (s.advanceByChance == AdvanceRule::Unset) p.add("advanceByChance blank");
    p.range("prizeUnits", 0, s.prizeUnits, 10, 100);
  }
  for (int pl = 1; pl <= s.playerCount && pl <= maxPlayers; ++pl) {
    const Player& x = s.player(pl);
    if (!std::isfinite(x.cash)) p.add("cash of ", pl, " not finite");
    p.range("groundUnits", pl, x.groundUnits, 0, 10);
    p.range("stableUnits", pl, x.stableUnits, 0, 10);
    p.range("trainerValue", pl, x.trainerValue, 1, 100);
    p.range("horseCount", pl, x.horseCount, 0, 10);
    p.range("jockeyCount", pl, x.jockeyCount, 1, 3);
    p.range("debtStatus", pl, x.debtStatus, 0, 2);
    for (int k = 1; k <= horsesPerPlayer; ++k) {
      const Horse& h = s.horse(pl, k);
      const int who = pl * 100 + k;
      if (k > x.horseCount) {
        if (!emptyHorse(h)) p.add("horse slot ", who, " after the last horse is not empty");
        continue;
      }
      p.range("horse value", who, h.value, 1, 100);
      p.range("horse racesRun", who, h.racesRun, 0, 50);
      p.range("horse form", who, h.form, 0, 10);
      p.range("horse trueForm", who, h.trueForm, 0, 10);
      p.range("horse strength", who, h.strength, 0, 100);
      p.range("horse condition", who, h.condition, 0, 99);
      p.range("horse startSkill", who, h.startSkill, 0, 10);
      p.range("horse sprintSkill", who, h.sprintSkill, 0, 10);
      p.range("horse endSpurtSkill", who, h.endSpurtSkill, 0, 10);
      p.range("horse health", who, h.health, 0, 100);
      p.range("horse pastureDays", who, h.pastureDays, 0, 9);
    }
    for (int k = 1; k <= jockeysPerPlayer; ++k) {
      const Jockey& j = s.jockey(pl, k);
      const int who = pl * 100 + k;
      if (k > x.jockeyCount) {
        if (!emptyJockey(j)) p.add("jockey slot ", who, " after the last jockey is not empty");
        continue;
      }
      p.range("jockey value", who, j.value, 1, 100);
      p.range("jockey form", who, j.form, 0, 10);
      p.range("jockey trueForm", who, j.trueForm, 0, 10);
      p.range("jockey rideEntry", who, j.rideEntry, 0, 8);
    }
  }
  return p.text();
}

// Problems of the race files between the race entry and the race day.
inline std::string checkRaceField(const GameState& s, const RaceField& field, const FieldCount& count) {
  Problems p;
  const int players = count.playerEntryCount;
  const int starters = count.starterCount();
  if (starters < 6 || starters > 8) p.add("starterCount ", starters);
  if (count.computerEntryCount != (players < 6 ? 6 - players : 0)) p.add("computerEntryCount ", count.computerEntryCount);
  if (count.computerEntryCount > 0 && s.prizeUnits < 30) p.add("prizeUnits ", s.prizeUnits, " with computer horses");
  for (int k = 1; k <= raceEntrySlots; ++k) {
    const RaceEntry& e = field[static_cast<size_t>(k)];
    if (k > starters) {
      if (!(e == decodeRaceEntry(encodeRaceEntry(RaceEntry{})))) p.add("race record ", k, " after the field is not empty");
      continue;
    }
    if (e.present != 1) p.add("entry ", k, " not present");
    if (e.odds != 0) p.add("entry ", k, " odds ", e.odds);
    const bool player = k <= players;
    if (player != (e.controlMark == e.name)) p.add("entry ", k, " control mark '", e.controlMark, "'");
    if (!player && e.controlMark != padName(computerMark)) p.add("entry ", k, " computer mark '", e.controlMark, "'");
    if (player && e.entryLetter != std::string(1, static_cast<char>('A' + k - 1)) + "    ")
      p.add("entry ", k, " letter '", e.entryLetter, "'");
    for (float v : {e.value, e.trueForm, e.strength, e.condition, e.startSkill, e.sprintSkill, e.endSpurtSkill,
                    e.jockeyValue, e.jockeyTrueForm})
      if (!whole(v) || v < 0 || v > 100) p.add("entry ", k, " number ", v);
    if (!player) continue;
    // A player's entry: his horse by name, one of his jockeys rides it.
    int riders = 0;
    bool horseFound = false;
    for (int pl = 1; pl <= s.playerCount; ++pl) {
      for (int h = 1; h <= s.player(pl).horseCount; ++h) horseFound = horseFound || s.horse(pl, h).name == e.name;
      for (int j = 1; j <= s.player(pl).jockeyCount; ++j) riders += s.jockey(pl, j).rideEntry == k ? 1 : 0;
    }
    if (!horseFound) p.add("entry ", k, " names no horse of the game");
    if (riders != 1) p.add("entry ", k, " has ", riders, " jockeys");
  }
  for (int i = 1; i <= maxPlayers * jockeysPerPlayer; ++i)
    if (s.jockeys[static_cast<size_t>(i)].rideEntry > players) p.add("jockey ", i, " rides entry ", s.jockeys[static_cast<size_t>(i)].rideEntry);
  return p.text();
}

// How long one save takes here, in microseconds (a sanitizer build or a
// busy machine is slower): of the three game files, or as the programs save
// (with the record and the journal); kill tests spread their kills over
// twice that.
inline int saveMicroseconds(const fs::path& folder, bool asTheProgramsSave = false) {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{};
  startNewGame(s, names, 4);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) {
    if (asTheProgramsSave)
      saveProgress(s, Program::Management, ContinueFlag::GoOn, NextProgram::Management, {"WOCHE 1 1 0 000000"}, folder);
    else
      saveGameState(s, Program::RaceDay, folder);
  }
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 10;
  return static_cast<int>(std::max<long long>(us, 100));
}

// Plays o.weeks race days in the folder; every check after every program run.
inline SoakReport runSoak(const SoakOptions& o, const fs::path& folder) {
  SoakReport report;
  GameRandom random(o.seed);
  Monkey monkey(o.seed * 0x9E3779B97F4A7C15ull + 1);
  MemoryConsole console;
  long stall = 0;
  std::size_t lastHash = 0;
  // Its own draws, so that runs without interruptions play as they always did.
  std::mt19937_64 interruptions(o.seed ^ 0x5DEECE66Dull);
  long interruptAtKey = 0;  // keysRead() at which this run is stopped, 0 for none
  size_t runs = 0;          // program runs started, for their language
  console.setKeySource([&] {
    if (interruptAtKey > 0 && console.keysRead() >= interruptAtKey) throw Interrupted{};
    const std::size_t h = screenHash(console);
    stall = h == lastHash ? stall + 1 : 0;
    lastHash = h;
    if (stall > o.stallKeys) throw Trap("a screen took " + std::to_string(stall) + " keys without changing");
    return monkey.next();
  });

  if (o.players > 0) {
    GameState s;
    std::array<NewPlayer, maxPlayers> names{};
    for (int pl = 0; pl < maxPlayers; ++pl)
      names[static_cast<size_t>(pl)] = {padName("SPIELER " + std::to_string(pl + 1)), padName("PFERD " + std::to_string(pl + 1))};
    startNewGame(s, names, o.players);
    saveForHandOver(s, Program::Management, NextProgram::Management, folder);  // "N": straight into the first week
  }

  FaultyFiles files(folder);
  files.stepAllowed = o.saveStep;
  SaveStore store(folder, files);
  ProgramEnv env{console, random, store};
  NextProgram next = o.start;
  // What KORVEN1 must hand over to when it starts: the race program stopped
  // last, until KORVEN1 has taken it up, else the week (Management). A
  // folder taken as it is may come from a stopped one.
  NextProgram dueAtStart =
      o.players == 0 ? interruptedRaceProgram(folder).value_or(NextProgram::Management) : NextProgram::Management;
  std::string where;
  auto fail = [&](const std::string& what) {
    std::ostringstream m;
    m << "seed " << o.seed << ", week " << report.weeks + 1 << ", after " << where << ": " << what;
    report.failures.push_back(m.str());
  };
  try {
    while (report.weeks < o.weeks && report.failures.empty() && (o.maxHandOvers == 0 || report.handOvers < o.maxHandOvers)) {
      console.setKeyLimit(console.keysRead() + o.keysPerProgram);
      Problems raceProblems;
      const NextProgram running = next;
      // KORVEN1 on a folder whose last save handed over to the race entry
      // or the race day: it only tells the players and hands over to it.
      const auto interrupted = running == NextProgram::Management ? interruptedRaceProgram(folder) : std::nullopt;
      if (running == NextProgram::Management && interrupted.value_or(NextProgram::Management) != dueAtStart)
        fail(interrupted ? "a race is taken up that was not stopped" : "the stopped race is not taken up");
      const auto filesBefore = interrupted || o.interruptPerMille > 0 ? filesIn(folder)
                                                                      : std::map<std::string, std::string>{};
      interruptAtKey = 0;
      console.setLanguage(o.languages.at(static_cast<size_t>(runs++) % o.languages.size()));
      if (std::uniform_int_distribution<int>(0, 999)(interruptions) < o.interruptPerMille)
        interruptAtKey = console.keysRead() + std::uniform_int_distribution<long>(1, 60)(interruptions);
      try {
        switch (running) {
          case NextProgram::Management:
            where = "KORVEN1";
            next = runManagement(env);
            break;
          case NextProgram::RaceEntry:
            where = "KORVEN2";
            next = runRaceEntry(env);
            break;
          case NextProgram::RaceDay:
            where = "KORVEN3";
            next = runRaceDayWatched(env, raceProblems);
            ++report.weeks;
            break;
          case NextProgram::End:
            break;
        }
      } catch (const Interrupted&) {
        // The race entry saves after its last key, so it wrote nothing; the
        // stable week keeps the turns played, the race day a race that has
        // been run, each with the record of the program that goes on with
        // it. The players start KORVEN1, which must take up a stopped race.
        ++report.interruptions;
        if (filesIn(folder) != filesBefore &&
            (running == NextProgram::RaceEntry || dueProgram(folder) != std::optional(running)))
          fail("an interrupted program changed the files");
        // A new game begun instead of a stopped race day leaves no race due
        // once it is saved.
        dueAtStart = running != NextProgram::Management ? running
                                                         : interruptedRaceProgram(folder).value_or(NextProgram::Management);
        next = NextProgram::Management;
        continue;
      }
      interruptAtKey = 0;
      // A race day that was stopped is taken up after the title, where the
      // players may also start a new game instead (and play its week).
      const bool newGameInstead = interrupted == NextProgram::RaceDay && next == NextProgram::RaceEntry;
      if (interrupted && !newGameInstead) ++report.resumed;
      if (running == NextProgram::Management) dueAtStart = NextProgram::Management;
      ++report.handOvers;
      if (o.checkInvariants && !raceProblems.text().empty()) fail("race: " + raceProblems.text());

      // What the next program will find.
      const NextProgram expected = interrupted && !newGameInstead       ? *interrupted
                                   : running == NextProgram::Management ? NextProgram::RaceEntry
                                   : running == NextProgram::RaceEntry  ? NextProgram::RaceDay
                                                                        : NextProgram::Management;
      if (next != expected && !(running == NextProgram::RaceDay && next == NextProgram::End))
        fail("hands over to the wrong program");
      if (interrupted && !newGameInstead && filesIn(folder) != filesBefore)
        fail("changed the files of the interrupted race");
      // The record and the files were saved together: it names the program
      // that comes next and fits what that program reads.
      if (dueProgram(folder) != std::optional(next)) fail("the record does not name the next program");
      const Program reader = next == NextProgram::RaceEntry ? Program::RaceEntry
                             : next == NextProgram::RaceDay ? Program::RaceDay
                                                            : Program::Management;
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() != ".DAT") fail("left " + e.path().filename().string());
      const GameState s = loadGameState(reader, folder);
      const std::string problems = o.checkInvariants ? checkGameInvariants(s) : "";
      if (!problems.empty()) fail(problems);
      // Whatever the game wrote passes the check of a damaged save.
      if (o.checkInvariants)
        for (const SaveProblem& p : checkSavedGame(readSaveFiles(folder)))
          fail("the check of the save finds " + p.file + ": " + cp437ToUtf8(p.reason));
      const char flag = encodeContinueFlag(s.continueFlag);
      if (next == NextProgram::RaceEntry && flag != 'N') fail("flag after the week is not N");
      if (next == NextProgram::RaceDay) {
        if (flag != ' ') fail("flag after the race entry is not blank");
        RaceField field{};
        FieldCount count;
        readRaceFiles(field, count, folder);
        const std::string fieldProblems = o.checkInvariants ? checkRaceField(s, field, count) : "";
        if (!fieldProblems.empty()) fail(fieldProblems);
      }
      if (running == NextProgram::RaceDay) {
        if (flag != (next == NextProgram::End ? 'J' : 'N')) fail("flag after the race day does not match the answer");
        if (next == NextProgram::End) {
          ++report.stops;
          next = NextProgram::Management;  // the players start the game again
        }
      }
      if (!o.dumpFolder.empty() && (report.handOvers <= 3 || report.handOvers % 97 == 1)) {
        const fs::path copy = o.dumpFolder / ("seed" + std::to_string(o.seed) + "-" + std::to_string(report.handOvers));
        fs::create_directories(copy);
        for (const auto& e : fs::directory_iterator(folder)) fs::copy_file(e.path(), copy / e.path().filename());
      }
      if (o.verbose && running == NextProgram::RaceDay)
        std::printf("week %d: %d players, keys %ld\n", report.weeks, s.playerCount, console.keysRead());
    }
  } catch (const std::exception& e) {
    fail(e.what());
  }
  report.keys = console.keysRead();
  report.lastScreen = console.screenText();
  return report;
}

}  // namespace korven::testing
