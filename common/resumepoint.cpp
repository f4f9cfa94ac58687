/*
 * Turns a resume point into lines of text and reads such lines back, refusing those that do not
 * fit the game. On the way out, the type held by the variant picks the linesOf overload; on the
 * way in, the first line picks the parser, and each parser checks word counts and values against
 * the limits passed in. Writers and parsers share only the keywords and the order of the values,
 * so both sides have to change together. Names are not recorded and come back empty.
 */
#include "common/resumepoint.h"

#include <charconv>
#include <system_error>

#include "common/numbers.h"
#include "common/ring.h"

namespace korven {

namespace {

// These words stand in saved records, so a changed word makes earlier saves unreadable here. They
// must stay free of blanks, at which wordsOf splits, and within plain ASCII, which is all that the
// ring's parseRecord lets through.
constexpr const char* weekWord = "WOCHE";
constexpr const char* outcomeWord = "ERGEBNIS";
constexpr const char* askedWord = "GEFRAGT";
constexpr const char* endQuestionWord = "FRAGE";

// A number as the files write it, without its leading blank.
std::string num(double value) {
  // Everything passes through float, so a bet's payout, held as a double, is recorded with float
  // precision only.
  const std::string text = numberText(static_cast<float>(value));
  return text[0] == ' ' ? text.substr(1) : text;
}

class Line {
 public:
  explicit Line(const char* word) : text_(word) {}
  // The fold over the comma operator appends the values from left to right, each after one blank.
  // A bool becomes 1 or 0, which Words::yes reads back. Returning the line lets a long record be
  // spread over several calls.
  template <typename... T>
  Line& add(T... values) {
    ((text_ += " " + num(static_cast<double>(values))), ...);
    return *this;
  }
  std::string text() const { return text_; }

 private:
  std::string text_;
};

// The words of one line; numbers read as the files read them.
class Words {
 public:
  explicit Words(const std::string& line) : words_(wordsOf(line)) {}
  bool empty() const { return words_.empty(); }
  const std::string& word() const { return words_.front(); }
  // Leaves out the keyword, so values are numbered from 1. On a line without words this would wrap
  // round to a huge number; callers therefore test empty() first.
  size_t count() const { return words_.size() - 1; }
  float number(size_t i) const { return parseNumber(words_.at(i)); }
  int whole(size_t i) const { return floorInt(number(i)); }
  bool yes(size_t i) const { return whole(i) != 0; }
  const std::string& at(size_t i) const { return words_.at(i); }

 private:
  std::vector<std::string> words_;
};

// A count of the week's line: digits only.
std::optional<int> count(const std::string& word) {
  int n = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
  // The whole word has to be used up: "3x" gives nothing, and neither does a number too large for
  // an int.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return n;
}

std::vector<std::string> linesOf(const WeekPoint& w) {
  std::string line = std::string(weekWord) + " " + std::to_string(w.day) + " " + std::to_string(w.currentPlayer) + " " +
                     std::to_string(w.dayEvent) + " ";
  // Day 3, second player, event 4, with events 1, 4 and 6 drawn so far, gives "WOCHE 3 2 4
  // 100101".
  for (int e = 1; e <= 6; ++e) line += w.eventUsed[static_cast<size_t>(e)] ? '1' : '0';
  return {line};
}

std::vector<std::string> linesOf(const SettledRace& race) {
  std::vector<std::string> lines{race.onRaceScreen ? std::string(outcomeWord)
                                                   : std::string(outcomeWord) + " " + askedWord};
  // The lines carry no place number: their order is the place, and settledRace appends them in the
  // same order.
  for (const PlaceResult& p : race.places)
    lines.push_back(Line("PLATZ").add(p.taken, p.field, p.dropped, p.prize, p.odds).text());
  for (const OwnerResult& o : race.owners)
    lines.push_back(Line("BESITZER")
                        .add(o.player, o.slot, o.place, o.dropped, o.prize, o.valueChange, o.value, o.strengthLoss)
                        .add(o.strength, o.condition, o.startSkill, o.sprintSkill, o.endSpurtSkill, o.healthLoss)
                        .add(o.health, o.jockeyChange, o.trainerChange)
                        .text());
  // Writes a line for each of the maxPlayers slots, however many take part, so the reader checks
  // the player against maxPlayers and not against playerCount.
  for (int p = 1; p <= maxPlayers; ++p) {
    const BetOutcome& b = race.bets.at(static_cast<size_t>(p));
    lines.push_back(Line("WETTE")
                        .add(p, static_cast<int>(b.form), b.stake, static_cast<int>(b.result), b.odds, b.payout)
                        .add(b.fields[1], b.fields[2], b.fields[3])
                        .text());
  }
  return lines;
}

std::vector<std::string> linesOf(const EndQuestion&) { return {endQuestionWord}; }

// A point the week can have reached with this many players.
std::optional<WeekPoint> weekPoint(const std::string& line, int playerCount) {
  const Words words(line);
  if (words.empty() || words.count() != 4 || words.word() != weekWord) return std::nullopt;
  const auto day = count(words.at(1)), player = count(words.at(2)), event = count(words.at(3));
  if (!day || !player || !event) return std::nullopt;
  const std::string& flags = words.at(4);
  if (flags.size() != 6 || flags.find_first_not_of("01") != std::string::npos) return std::nullopt;
  WeekPoint w;
  w.day = *day;
  w.currentPlayer = *player;
  w.dayEvent = *event;
  int drawn = 0;
  for (int e = 1; e <= 6; ++e) {
    w.eventUsed[static_cast<size_t>(e)] = flags[static_cast<size_t>(e - 1)] == '1';
    drawn += w.eventUsed[static_cast<size_t>(e)] ? 1 : 0;
  }
  if (w.day < 1 || w.day > 7 || w.currentPlayer < 1 || w.currentPlayer > playerCount) return std::nullopt;
  // Day 7 means that the week is over, so no later player can have a turn on it.
  if (w.day == 7 && w.currentPlayer != 1) return std::nullopt;
  // One event is drawn on each day, at the turn of its first player.
  const bool drawnToday = w.currentPlayer > 1;
  // At the start of day 4 three events are drawn; from its second player on there are four. On day
  // 7 all six flags must be set.
  if (drawn != w.day - 1 + (drawnToday ? 1 : 0)) return std::nullopt;
  // The day's event is 0 while the first player is due and nonzero after that.
  if (drawnToday != (w.dayEvent != 0)) return std::nullopt;
  if (drawnToday && (w.dayEvent > 6 || !w.eventUsed[static_cast<size_t>(w.dayEvent)])) return std::nullopt;
  return w;
}

// Expects lines[0] to be one of the two outcome lines, which readResumePoint has checked; anything
// but the bare word means the race was saved after the question.
std::optional<SettledRace> settledRace(const std::vector<std::string>& lines, const ResumeLimits& limits) {
  SettledRace race;
  race.onRaceScreen = lines[0] == outcomeWord;
  const int starters = limits.starterCount;
  for (size_t i = 1; i < lines.size(); ++i) {
    const Words w(lines[i]);
    if (w.empty() || w.count() == 0) return std::nullopt;
    if (w.word() == "PLATZ" && w.count() == 5) {
      // The empty string fills the position of the name, which the record leaves out. Field 0 is
      // accepted, since a place may have no starter.
      PlaceResult p{w.yes(1), w.whole(2), "", w.yes(3), w.number(4), w.number(5)};
      if (p.field < 0 || p.field > starters) return std::nullopt;
      race.places.push_back(p);
    } else if (w.word() == "BESITZER" && w.count() == 17) {
      // The 17 values fill the struct by position, so the order of the members in OwnerResult is
      // part of the record's format.
      OwnerResult o{w.whole(1),  w.whole(2),  w.whole(3),  w.yes(4),     w.number(5),  w.whole(6),
                    w.number(7), w.whole(8),  w.number(9), w.number(10), w.number(11), w.number(12),
                    w.number(13), w.whole(14), w.number(15), w.whole(16), w.whole(17)};
      if (o.player < 1 || o.player > limits.playerCount || o.slot < 1 || o.slot > horsesPerPlayer || o.place < 1 ||
          o.place > starters)
        return std::nullopt;
      race.owners.push_back(o);
    } else if (w.word() == "WETTE" && w.count() == 9) {
      const int p = w.whole(1);
      // The numbers are checked before the casts, so that only declared enumerators come out. New
      // values belong at the end of the enums, with these bounds moved along; renumbering would
      // change what saved bets mean.
      if (p < 1 || p > maxPlayers || w.whole(2) < 0 || w.whole(2) > static_cast<int>(BetForm::Forecast) ||
          w.whole(4) < 0 || w.whole(4) > static_cast<int>(BetResult::TwoOfThree))
        return std::nullopt;
      BetOutcome& b = race.bets.at(static_cast<size_t>(p));
      b.form = static_cast<BetForm>(w.whole(2));
      b.stake = w.number(3);
      b.result = static_cast<BetResult>(w.whole(4));
      b.odds = w.number(5);
      b.payout = w.number(6);
      for (size_t k = 1; k <= 3; ++k) {
        // The three fields are values 7 to 9 of the line.
        b.fields.at(k) = w.whole(6 + k);
        if (b.fields.at(k) < 0 || b.fields.at(k) > starters) return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  // Each starter needs its place line: with 8 starters, 7 or 9 lines void the record. Missing bet
  // lines are no error and leave the default, no bet.
  if (static_cast<int>(race.places.size()) != starters) return std::nullopt;
  return race;
}

}  // namespace

std::vector<std::string> resumeLines(const ResumePoint& point) {
  // A new alternative in ResumePoint needs its own linesOf overload, or this does not compile.
  return std::visit([](const auto& p) { return linesOf(p); }, point);
}

std::optional<ResumePoint> readResumePoint(const std::vector<std::string>& lines, const ResumeLimits& limits) {
  if (lines.empty()) return std::nullopt;
  if (lines.size() == 1 && lines[0] == endQuestionWord) return EndQuestion{};
  // Tests only how the line begins; weekPoint then compares the whole first word, so "WOCHEN" is
  // still refused.
  if (lines.size() == 1 && lines[0].rfind(weekWord, 0) == 0) {
    if (auto w = weekPoint(lines[0], limits.playerCount)) return *w;
    return std::nullopt;
  }
  if (lines[0] == outcomeWord || lines[0] == std::string(outcomeWord) + " " + askedWord) {
    if (auto race = settledRace(lines, limits)) return *race;
  }
  return std::nullopt;
}

}  // namespace korven
