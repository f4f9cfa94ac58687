// Runs the benchmarks and sets the figures side by side with their
// targets: the ratios are taken within the same run, so a busy machine
// slows both sides alike.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs the benchmarks, keeps one Figure for each by name, and prints ratios and rates against
// fixed targets after the usual console table. Collector fills its map while the library reports
// runs, so summary can only be called once the runs are over. summary finds its figures by
// benchmark name alone: a renamed benchmark loses its row without a message. Times are held in
// nanoseconds, whatever unit a benchmark prints in, so that any two can be divided.
struct Figure {
  double nanoseconds = 0;
  std::map<std::string, double> counters;
};

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // A failed run leaves no entry, so summary drops its rows instead of dividing by a time that
      // means nothing.
      if (run.error_occurred) continue;
      // With repetitions, the median stands for the benchmark.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      Figure f;
      // The adjusted time is per iteration in the run's own unit, and the multiplier is that
      // unit's count per second: 5 ms becomes 5 * (1e9 / 1e3) = 5e6 ns. For benchmarks with manual
      // time it is the time they set themselves.
      f.nanoseconds = run.GetAdjustedRealTime() * (1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit));
      for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
      // Built from function and arguments only, without suffixes such as /manual_time or
      // /iterations:1 that the printed table shows; the lookups in summary rely on this short
      // form.
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      // Repetitions share one key and overwrite each other; the median is reported after them and
      // so is what remains.
      figures[name] = f;
    }
    // The base class prints the table; without this call only the summary would appear.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, Figure> figures;
};

// Rows without a target pass 0 with atMost false, so any value from 0 up prints as met.
void line(const std::string& what, double value, const char* unit, double target, bool atMost) {
  const bool met = atMost ? value <= target : value >= target;
  std::printf("  %-46s %10.2f %-8s target %s %-8g %s\n", what.c_str(), value, unit, atMost ? "<=" : ">=", target,
              met ? "met" : "MISSED");
}

// Each row is guarded by has, because at throws on a missing key and a filtered run lacks some
// benchmarks. Counter names are not guarded and must match those the benchmarks set.
void summary(const std::map<std::string, Figure>& f) {
  auto has = [&](const std::string& n) { return f.count(n) != 0; };
  std::printf("\nFigures against the targets\n");
  const char* programs[] = {"KORVEN1", "KORVEN2", "KORVEN3"};
  for (const char* p : programs) {
    const std::string bare = std::string("BM_BareRead/") + p;
    const std::string start = std::string("BM_StartUp/") + p;
    if (has(bare) && has(start))
      line(std::string("start-up to first screen / bare read, ") + p,
           f.at(start).nanoseconds / f.at(bare).nanoseconds, "x", 2, true);
  }
  // Each hand-over is paired with the bare read of the program that loads at its end, not the one
  // that saves.
  const char* handOvers[][2] = {
      {"KORVEN1_to_KORVEN2", "KORVEN2"}, {"KORVEN2_to_KORVEN3", "KORVEN3"}, {"KORVEN3_to_KORVEN1", "KORVEN1"}};
  for (const auto& h : handOvers) {
    const std::string name = std::string("BM_HandOver/") + h[0];
    const std::string bare = std::string("BM_BareRead/") + h[1];
    if (has(name) && has(bare))
      line(std::string("hand-over (save + load) / bare read, ") + h[0], f.at(name).nanoseconds / f.at(bare).nanoseconds,
           "x", 2, true);
  }
  for (const char* storage : {"memory", "disk"}) {
    const std::string save = std::string("BM_DaySave/") + storage;
    const std::string bare = std::string("BM_BareDurableWrites/") + storage;
    if (has(save) && has(bare))
      line(std::string("a day's save / bare durable writes, ") + storage,
           f.at(save).nanoseconds / f.at(bare).nanoseconds, "x", 2, true);
  }
  for (const char* storage : {"memory", "disk"}) {
    const std::string key = std::string("BM_JournalledKey/") + storage;
    const std::string bare = std::string("BM_BareAppendSync/") + storage;
    if (!has(key)) continue;
    // Taken from the counter, not the mean time, which a few slow flushes can pull up.
    line(std::string("a journalled key (write + flush), median, ") + storage, f.at(key).counters.at("median_us"), "us",
         2000, true);
    line(std::string("a journalled key, 99th percentile (no target), ") + storage, f.at(key).counters.at("p99_us"),
         "us", 0, false);
    if (has(bare))
      line(std::string("a journalled key / bare append + flush (no target), ") + storage,
           f.at(key).counters.at("median_us") / f.at(bare).counters.at("median_us"), "x", 0, false);
  }
  for (const char* run : {"week", "race"})
    for (const char* storage : {"memory", "disk"}) {
      // The 200 is part of the registered name, as in week_disk_200_keys; it does not follow the
      // constant that sets the number of keys.
      const std::string played = std::string("BM_StartWithJournal/") + run + "_" + storage + "_200_keys";
      const std::string none = std::string("BM_StartWithJournal/") + run + "_" + storage + "_0_keys";
      if (!has(played)) continue;
      line(std::string("a start that plays 200 keys to the stop, ") + run + ", " + storage,
           f.at(played).nanoseconds / 1e6, "ms", 50, true);
      if (has(none))
        line(std::string("  the same start with nothing to play (no target), ") + run + ", " + storage,
             f.at(none).nanoseconds / 1e6, "ms", 0, false);
    }
  // One iteration is one race, so 10000 races/s allows 100000 ns for each.
  if (has("BM_HeadlessRace"))
    line("headless races of computer horses per second", 1e9 / f.at("BM_HeadlessRace").nanoseconds, "races/s", 10000,
         false);
  if (has("BM_HeadlessWeek"))
    line("headless weeks per second (no target)", 1e9 / f.at("BM_HeadlessWeek").nanoseconds, "weeks/s", 0, false);
  if (has("BM_TerminalRaceStep"))
    line("terminal bytes per race step shown alone / changed cells' bytes",
         f.at("BM_TerminalRaceStep").counters.at("ratio"), "x", 2, true);
  if (has("BM_TerminalRaceTurns")) {
    line("terminal bytes per race step, shown at key waits (no target)",
         f.at("BM_TerminalRaceTurns").counters.at("written/step"), "bytes", 0, false);
    line("terminal bytes at key waits / changed cells' bytes",
         f.at("BM_TerminalRaceTurns").counters.at("ratio"), "x", 2, true);
  }
  if (has("BM_TerminalFullScreen"))
    line("terminal bytes per full screen / changed cells' bytes",
         f.at("BM_TerminalFullScreen").counters.at("ratio"), "x", 2, true);
  for (const char* p : programs) {
    const std::string name = std::string("BM_PeakMemory/") + p;
    if (has(name)) line(std::string("peak memory (max RSS), ") + p, f.at(name).counters.at("maxRSS_MB"), "MB", 8, true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  // A missed target only shows in the text; the exit code stays 0.
  summary(collector.figures);
  benchmark::Shutdown();
  return 0;
}
