// A settled race in the record of the ring, so that a stop after the race
// never runs it again: the race day saves the game with every change of the
// race and these lines in one commit, and a new start shows the result
// screens from them.
//   ERGEBNIS
//   PLATZ <taken> <field> <dropped> <prize> <odds>        one line a place
//   BESITZER <player> <slot> <place> <dropped> <prize> <value change> <value>
//            <strength loss> <strength> <condition> <start> <sprint>
//            <end spurt> <health loss> <health> <jockey change> <trainer change>
//   WETTE <player> <form> <stake> <result> <odds> <payout> <field> <field> <field>
// Numbers as the files write them, without their leading blank; a field is
// a starter's record in the race file, whose name the screens show. After
// the last result screen the record says only
//   FRAGE
// and a new start asks the end question at once.
#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/savefolder.h"
#include "common/text.h"
#include "raceday/context.h"

namespace korven {

namespace {

constexpr const char* outcomeWord = "ERGEBNIS";
// After the word, when the race's save had to be tried again: the result
// screens then begin with the notice box.
constexpr const char* askedWord = "GEFRAGT";

std::string num(double value) {
  const std::string text = numberText(static_cast<float>(value));
  return text[0] == ' ' ? text.substr(1) : text;
}

class Line {
 public:
  explicit Line(const char* word) : text_(word) {}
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
  const std::string& word() const { return words_.front(); }
  size_t count() const { return words_.size() - 1; }
  float number(size_t i) const { return parseNumber(words_.at(i)); }
  int whole(size_t i) const { return floorInt(number(i)); }
  bool yes(size_t i) const { return whole(i) != 0; }

 private:
  std::vector<std::string> words_;
};

// The name of a starter by its record in the race file, "" for none.
std::string nameOf(const RaceDayContext& ctx, int field) {
  if (field < 1 || field > ctx.race.starterCount) return "";
  return ctx.race.starter(field).entry.name;
}

}  // namespace

RecordLines outcomeLines(const RaceOutcome& outcome) {
  RecordLines lines{outcome.onRaceScreen ? std::string(outcomeWord) : std::string(outcomeWord) + " " + askedWord};
  for (const PlaceResult& p : outcome.places) lines.push_back(Line("PLATZ").add(p.taken, p.field, p.dropped, p.prize, p.odds).text());
  for (const OwnerResult& o : outcome.owners)
    lines.push_back(Line("BESITZER")
                        .add(o.player, o.slot, o.place, o.dropped, o.prize, o.valueChange, o.value, o.strengthLoss)
                        .add(o.strength, o.condition, o.startSkill, o.sprintSkill, o.endSpurtSkill, o.healthLoss)
                        .add(o.health, o.jockeyChange, o.trainerChange)
                        .text());
  for (int p = 1; p <= maxPlayers; ++p) {
    const BetOutcome& b = outcome.bets.at(static_cast<size_t>(p));
    lines.push_back(Line("WETTE")
                        .add(p, static_cast<int>(b.form), b.stake, static_cast<int>(b.result), b.odds, b.payout)
                        .add(b.fields[1], b.fields[2], b.fields[3])
                        .text());
  }
  return lines;
}

std::optional<RaceOutcome> outcomeFromLines(const RecordLines& lines, const RaceDayContext& ctx) {
  if (lines.empty() || (lines[0] != outcomeWord && lines[0] != std::string(outcomeWord) + " " + askedWord))
    return std::nullopt;
  RaceOutcome out;
  out.onRaceScreen = lines[0] == outcomeWord;
  const int starters = ctx.race.starterCount;
  for (size_t i = 1; i < lines.size(); ++i) {
    const Words w(lines[i]);
    if (w.count() == 0) return std::nullopt;
    if (w.word() == "PLATZ" && w.count() == 5) {
      PlaceResult p{w.yes(1), w.whole(2), "", w.yes(3), w.number(4), w.number(5)};
      if (p.field < 0 || p.field > starters) return std::nullopt;
      p.name = nameOf(ctx, p.field);
      out.places.push_back(p);
    } else if (w.word() == "BESITZER" && w.count() == 17) {
      OwnerResult o{w.whole(1),  w.whole(2),  w.whole(3),  w.yes(4),    w.number(5),  w.whole(6),
                    w.number(7), w.whole(8),  w.number(9), w.number(10), w.number(11), w.number(12),
                    w.number(13), w.whole(14), w.number(15), w.whole(16), w.whole(17)};
      if (o.player < 1 || o.player > ctx.state.playerCount || o.slot < 1 || o.slot > horsesPerPlayer || o.place < 1 ||
          o.place > starters)
        return std::nullopt;
      out.owners.push_back(o);
    } else if (w.word() == "WETTE" && w.count() == 9) {
      const int p = w.whole(1);
      if (p < 1 || p > maxPlayers || w.whole(2) < 0 || w.whole(2) > static_cast<int>(BetForm::Forecast) ||
          w.whole(4) < 0 || w.whole(4) > static_cast<int>(BetResult::TwoOfThree))
        return std::nullopt;
      BetOutcome& b = out.bets.at(static_cast<size_t>(p));
      b.form = static_cast<BetForm>(w.whole(2));
      b.stake = w.number(3);
      b.result = static_cast<BetResult>(w.whole(4));
      b.odds = w.number(5);
      b.payout = w.number(6);
      for (size_t k = 1; k <= 3; ++k) {
        b.fields.at(k) = w.whole(6 + k);
        b.horses.at(k) = nameOf(ctx, b.fields.at(k));
      }
    } else {
      return std::nullopt;
    }
  }
  if (static_cast<int>(out.places.size()) != starters) return std::nullopt;
  out.settled = out.betsSettled = out.saved = out.resumed = true;
  return out;
}

bool saveSettledRace(RaceDayContext& ctx) {
  for (;;) {
    const SaveResult saved = saveProgress(ctx.state, Program::RaceDay, ctx.state.continueFlag, NextProgram::RaceDay,
                                          outcomeLines(ctx.outcome), ctx.env.store);
    if (saved) break;
    askAfterFailedSave(ctx.con, ctx.env.folder, saved);
    ctx.outcome.onRaceScreen = false;
  }
  ctx.outcome.saved = true;
  return ctx.outcome.onRaceScreen;
}

}  // namespace korven
