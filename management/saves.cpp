// The saves of the stable week: the new game as soon as the players have
// confirmed their names, and the game after every player's turn with the
// day and the player whose turn comes next, so that a stop loses at most
// the turn under way. What the five files do not hold of the week goes into
// the record of the ring: one line
//   WOCHE <day> <player> <event of the day> <six flags of the events drawn>
// with day 7 once all six days are played. The day's event stands there
// from the second player of a day on, 0 before it is drawn.
#include <charconv>
#include <system_error>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/ring.h"
#include "common/savefolder.h"
#include "management/context.h"

namespace korven {

namespace {

constexpr const char* weekWord = "WOCHE";

std::string weekLine(const WeekState& w) {
  std::string line = std::string(weekWord) + " " + std::to_string(w.day) + " " + std::to_string(w.currentPlayer) + " " +
                     std::to_string(w.dayEvent) + " ";
  for (int e = 1; e <= 6; ++e) line += w.eventUsed[static_cast<size_t>(e)] ? '1' : '0';
  return line;
}

// A point the week can have reached with this many players, else nothing.
// A count of the line: digits only.
std::optional<int> count(const std::string& word) {
  int n = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return n;
}

std::optional<WeekState> parseWeekLine(const std::string& line, int playerCount) {
  const std::vector<std::string> words = wordsOf(line);
  if (words.size() != 5 || words[0] != weekWord) return std::nullopt;
  const auto day = count(words[1]), player = count(words[2]), event = count(words[3]);
  if (!day || !player || !event) return std::nullopt;
  const std::string& flags = words[4];
  WeekState w;
  w.day = *day;
  w.currentPlayer = *player;
  w.dayEvent = *event;
  if (flags.size() != 6 || flags.find_first_not_of("01") != std::string::npos) return std::nullopt;
  int drawn = 0;
  for (int e = 1; e <= 6; ++e) {
    w.eventUsed[static_cast<size_t>(e)] = flags[static_cast<size_t>(e - 1)] == '1';
    drawn += w.eventUsed[static_cast<size_t>(e)] ? 1 : 0;
  }
  if (w.day < 1 || w.day > 7 || w.currentPlayer < 1 || w.currentPlayer > playerCount) return std::nullopt;
  if (w.day == 7 && w.currentPlayer != 1) return std::nullopt;
  // One event is drawn on each day, at the turn of its first player.
  const bool drawnToday = w.currentPlayer > 1;
  if (drawn != w.day - 1 + (drawnToday ? 1 : 0)) return std::nullopt;
  if (drawnToday != (w.dayEvent != 0)) return std::nullopt;
  if (drawnToday && (w.dayEvent > 6 || !w.eventUsed[static_cast<size_t>(w.dayEvent)])) return std::nullopt;
  return w;
}

}  // namespace

void saveWeekPoint(ManagementContext& ctx, const WeekState& next, bool statusShown) {
  // A week begun without the title keeps going without it; after the title
  // (and for a new game) the next start shows it again.
  const ContinueFlag flag = ctx.state.continueFlag == ContinueFlag::GoOn ? ContinueFlag::GoOn : ContinueFlag::Stop;
  for (;;) {
    const SaveResult saved =
        saveProgress(ctx.state, Program::Management, flag, NextProgram::Management, {weekLine(next)}, ctx.env.store);
    if (saved) return;
    askAfterFailedSave(ctx.con, ctx.env.folder, saved);
    if (statusShown) redrawStatusScreen(ctx);
  }
}

std::optional<WeekState> savedWeekPoint(ManagementContext& ctx) {
  const auto lines = dueLines(NextProgram::Management, ctx.env.store);
  if (!lines || lines->size() != 1) return std::nullopt;
  return parseWeekLine(lines->front(), ctx.state.playerCount);
}

}  // namespace korven
