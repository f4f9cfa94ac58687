#include "raceday/lanes.h"

#include "common/numbers.h"
#include "common/text.h"
#include "raceday/racescreen.h"

namespace korven {

namespace {

// The cell limits of the computer's rules on the long straights.
constexpr int bottomLaneTwoLimit = cellTenths(33);
constexpr int bottomLaneThreeLimit = cellTenths(40);
constexpr int topLaneTwoLimit = cellTenths(111);
constexpr int topLaneThreeLimit = cellTenths(115);

bool isFree(const FreeMoves& free, Move move) {
  switch (move) {
    case Move::Forward: return free.forward;
    case Move::Inward: return free.inward;
    case Move::Outward: return free.outward;
    case Move::None: return false;
  }
  return false;
}

// The first free move of the list, else none: the starter stays.
Move firstFree(const FreeMoves& free, std::initializer_list<Move> tries) {
  for (Move m : tries)
    if (isFree(free, m)) return m;
  return Move::None;
}

// d = 1 + floor(2r): 1 or 2. A rule draws it only when both sides are
// free, and only at its own line: the tests before it in each rule decide
// whether a step takes a draw at all (common/random.h).
int drawOneOrTwo(RaceDayContext& ctx) { return 1 + floorInt(ctx.r() * 2); }

// Lane 2 of the long straights: keep going until the limit, then look for
// the inside, sometimes trying the outside instead.
Move ruleA(RaceDayContext& ctx, const Starter& s, const FreeMoves& free, int limit) {
  if (s.cell < limit && free.forward) return Move::Forward;
  if (free.inward && free.outward && drawOneOrTwo(ctx) == 2) return firstFree(free, {Move::Forward, Move::Outward});
  if (s.cell > limit && free.inward) return Move::Inward;
  return firstFree(free, {Move::Forward, Move::Inward, Move::Forward, Move::Outward});
}

// Lane 3 of the long straights: forward until the limit, then inward.
Move ruleB(const Starter& s, const FreeMoves& free, int limit) {
  if (s.cell < limit && free.forward) return Move::Forward;
  return firstFree(free, {Move::Inward, Move::Forward});
}

// Lane 2 of the sides and everybody on the home straight: forward if
// possible, else either side.
Move ruleC(RaceDayContext& ctx, const FreeMoves& free) {
  if (free.forward) return Move::Forward;
  if (free.inward && free.outward) return drawOneOrTwo(ctx) == 1 ? Move::Inward : Move::Outward;
  return firstFree(free, {Move::Inward, Move::Outward});
}

Move computerMove(RaceDayContext& ctx, const Starter& s, const FreeMoves& free) {
  if (s.section == Section::HomeStraight) return ruleC(ctx, free);
  if (s.lane == 1) return firstFree(free, {Move::Forward, Move::Outward});
  switch (s.section) {
    case Section::StartStraight:
      return s.lane == 2 ? ruleA(ctx, s, free, bottomLaneTwoLimit) : ruleB(s, free, bottomLaneThreeLimit);
    case Section::RightSide:
      return s.lane == 2 ? ruleC(ctx, free) : firstFree(free, {Move::Forward, Move::Inward});
    case Section::TopStraight:
      return s.lane == 2 ? ruleA(ctx, s, free, topLaneTwoLimit) : ruleB(s, free, topLaneThreeLimit);
    case Section::LeftSide:
      return s.lane == 2 ? ruleC(ctx, free) : firstFree(free, {Move::Inward, Move::Forward});
    default:
      return Move::None;
  }
}

Move askPlayer(RaceDayContext& ctx, int k, const FreeMoves& free) {
  Kit& kit = ctx.kit;
  const Starter& s = ctx.race.starter(k);
  // Each move's line names its key; only the free moves are shown and
  // offered, and only a free move's key is taken.
  const Text& forward = "(V)orrücken"_t;
  const Text& inward = "nach (I)nnen wechseln"_t;
  const Text& outward = "nach (A)ußen wechseln"_t;
  kit.tell(raceDayPanel, {"Soll "_t + s.entry.name, free.forward ? ScreenText(forward) : ScreenText(""),
                          free.inward ? ScreenText(inward) : ScreenText(""),
                          free.outward ? ScreenText(outward) : ScreenText("")});
  const Language language = ctx.con.language();
  const std::string offered = (free.forward ? forward.keys(language) : "") + (free.inward ? inward.keys(language) : "") +
                              (free.outward ? outward.keys(language) : "");
  const std::string all = forward.keys(language) + inward.keys(language) + outward.keys(language);
  for (;;) {
    drawLetter(ctx, k);
    const Key key = kit.waitKey(choiceOf(offered));
    eraseLetter(ctx, k);
    const Move moves[] = {Move::None, Move::Forward, Move::Inward, Move::Outward};
    const Move m = moves[key.placeAmong(all)];
    if (isFree(free, m)) return m;
  }
}

}  // namespace

FreeMoves freeMoves(const RaceState& race, int k) {
  const Starter& s = race.starter(k);
  FreeMoves free{true, s.lane != 1, s.lane != 3};
  for (int j = 1; j <= race.starterCount; ++j) {
    const Starter& other = race.starter(j);
    if (j == k || !other.running()) continue;
    if (other.cell == s.cell + cellTenths(3)) free.forward = false;
    if (other.cell == s.cell - cellTenths(1)) free.inward = false;
    if (other.cell == s.cell + cellTenths(1)) free.outward = false;
  }
  return free;
}

Move chooseMove(RaceDayContext& ctx, int k) {
  const Starter& s = ctx.race.starter(k);
  const FreeMoves free = freeMoves(ctx.race, k);
  if (free.count() == 0) return Move::None;
  if (!s.playerSteered() || s.section == Section::HomeStraight) return computerMove(ctx, s, free);
  if (free.count() == 1) return firstFree(free, {Move::Forward, Move::Inward, Move::Outward});
  ctx.con.setAsker(ownerOf(ctx.state, s.entry));
  const Move move = askPlayer(ctx, k, free);
  ctx.con.setAsker(KeyOffer::anyone);
  return move;
}

}  // namespace korven
