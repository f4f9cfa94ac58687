// The numbers in the tables of the player's handbooks (German and English)
// are the game's own: every table row that holds a number is compared with
// what the game does, found by running the game's operations on small
// fixtures with scripted keys and draws. A rule that changes in the code
// thus fails here until both handbooks say the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "management/context.h"
#include "raceday/context.h"
#include "raceday/engine.h"
#include "raceday/tactics.h"
#include "raceday/track.h"
#include "raceentry/context.h"
#include "support/fixtures.h"
#include "support/race_field.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using Numbers = std::vector<long>;
using testing::TestEnv;

// ---------------------------------------------------------------------------
// Reading the handbooks

std::string trim(std::string s) {
  const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
  s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
  return s;
}

// The whole numbers of a text; "2.000" and "2,000" are one number (either
// language's thousands separator), signs and units are not read.
Numbers numbersIn(const std::string& s) {
  Numbers out;
  const auto digit = [&](size_t i) { return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); };
  for (size_t i = 0; i < s.size();) {
    if (!digit(i)) {
      ++i;
      continue;
    }
    std::string d;
    size_t j = i;
    while (digit(j)) d += s[j++];
    while (j < s.size() && (s[j] == '.' || s[j] == ',') && digit(j + 1) && digit(j + 2) && digit(j + 3) &&
           !digit(j + 4)) {
      d += s.substr(j + 1, 3);
      j += 4;
    }
    out.push_back(std::stol(d));
    i = j;
  }
  return out;
}

struct TableRow {
  std::string label;  // the first cell
  Numbers numbers;    // of the other cells
};

// The body rows of every table (the row above the |---| line is a heading).
std::vector<TableRow> tableRows(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<TableRow> rows;
  bool inBody = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = trim(lines[i]);
    if (line.empty() || line[0] != '|') {
      inBody = false;
      continue;
    }
    if (line.find("---") != std::string::npos) {
      inBody = true;
      continue;
    }
    if (!inBody) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line.substr(1));
    for (std::string cell; std::getline(ss, cell, '|');) cells.push_back(trim(cell));
    if (cells.empty()) continue;
    TableRow row{cells[0], {}};
    for (size_t c = 1; c < cells.size(); ++c) {
      const Numbers n = numbersIn(cells[c]);
      row.numbers.insert(row.numbers.end(), n.begin(), n.end());
    }
    rows.push_back(row);
  }
  return rows;
}

Numbers sorted(Numbers n) {
  std::sort(n.begin(), n.end());
  return n;
}

// ---------------------------------------------------------------------------
// Small helpers for the game's screens

constexpr double top = 0.999999;  // the largest draw the checks need
inline double pick(int result, int n) { return (result + 0.5) / n; }  // floor(r * n) = result

const std::string enterKey = keys::plain(keys::enter);
const std::string rightKey = keys::extended(keys::right);
const std::string leftKey = keys::extended(keys::left);
const std::string downKey = keys::extended(keys::down);

void press(MemoryConsole& con, std::initializer_list<std::string> keys) {
  for (const std::string& k : keys) con.key(k);
}

// Runs an operation until it waits for a key the script does not hold;
// true when it came back by itself.
template <class F>
bool runUntilKeysRunOut(F&& f) {
  try {
    f();
    return true;
  } catch (const KeyScriptExhausted&) {
    return false;
  }
}

// The number after a marker in a screen text, -1 when there is none.
long numberAfter(const std::string& text, const std::string& marker) {
  const size_t at = text.find(marker);
  if (at == std::string::npos) return -1;
  const Numbers n = numbersIn(text.substr(at + marker.size()));
  return n.empty() ? -1 : n.front();
}

// count of 60 evenly spread draws as a share of `of` (-1 when it is no whole share).
long shareOf(int count, int of) { return count * of % 60 == 0 ? count * of / 60 : -1; }
double gridDraw(int i) { return (i + 0.5) / 60; }

// All values the same: that value; otherwise -1, which no handbook holds.
long same(std::initializer_list<double> values) {
  const double first = *values.begin();
  for (double v : values)
    if (v != first) return -1;
  return static_cast<long>(first);
}

// ---------------------------------------------------------------------------
// The stable management program

// A new game's stable of one player on the in-memory console.
struct Stable {
  TestEnv t;
  MemoryConsole& con = t.console;
  ScriptedRandom& rnd = t.random;
  ManagementContext ctx{t.env};

  Stable() {
    con.setKeyLimit(2000);
    std::array<NewPlayer, maxPlayers> names{{{"ANNA", padName("BLITZ")}}};
    startNewGame(ctx.state, names, 1);
    ctx.week.day = 1;
    ctx.week.currentPlayer = 1;
    drawStatusFrames(ctx);
    paintStatusPanels(ctx);
    drawStatusLabels(ctx);
  }
  Player& pl() { return ctx.state.player(1); }
  Horse& horse(int k) { return ctx.state.horse(1, k); }
  Jockey& jockey(int k) { return ctx.state.jockey(1, k); }
  // Copies of the first horse up to n horses.
  void horses(int n) {
    while (pl().horseCount < n) {
      pl().horseCount += 1;
      horse(pl().horseCount) = horse(1);
      horse(pl().horseCount).name = padName("PFERD " + std::to_string(pl().horseCount));
    }
  }
  std::string line(int i) { return trim(con.text(18 + i, 33, 47)); }
};

Numbers newStable() {
  Stable s;
  const Player& p = s.pl();
  const Horse& h = s.horse(1);
  const Jockey& j = s.jockey(1);
  return {static_cast<long>(p.cash), p.groundUnits, p.stableUnits, static_cast<long>(p.trainerValue),
            static_cast<long>(j.value), static_cast<long>(j.form), static_cast<long>(h.value),
            static_cast<long>(h.form), static_cast<long>(h.strength), static_cast<long>(h.condition),
            static_cast<long>(h.health), same({h.startSkill, h.sprintSkill, h.endSpurtSkill})};
}

// What a day event costs the stable after a set-up.
long charge(int event, const std::function<void(Stable&)>& setUp = {}) {
  Stable s;
  if (setUp) setUp(s);
  s.ctx.week.dayEvent = event;
  s.con.type(" ");
  const float before = s.pl().cash;
  payWeeklyCost(s.ctx);
  return static_cast<long>(before - s.pl().cash);
}

float taxOn(float cash, int raceCounter, int day = 1) {
  Stable s;
  s.pl().cash = cash;
  s.ctx.state.raceCounter = raceCounter;
  s.ctx.week.day = day;
  s.con.type(" ");
  payTaxesIfDue(s.ctx);
  return cash - s.pl().cash;
}

// The race counter after the race announcement of a week (which saves the
// game into the fixture's folder).
int counterAfter(int raceCounter) {
  Stable s;
  s.ctx.state.raceCounter = raceCounter;
  s.rnd.add(0.5);
  s.con.type("  ");
  press(s.con, {enterKey, enterKey});
  s.con.type(" ");
  announceRace(s.ctx);
  return s.ctx.state.raceCounter;
}

// The purse the announcement names with one prize draw.
long announcedPurse(double prizeDraw) {
  Stable s;
  s.rnd.add(prizeDraw);
  s.con.type(" ");
  runUntilKeysRunOut([&] { announceRace(s.ctx); });
  return numberAfter(s.con.text(20, 22, 45), "ist mit DM");
}

// Weeks 1..31 of a new game in which taxes are due.
Numbers taxWeeks() {
  std::map<int, int> next;
  for (int c = 0; c <= 10; ++c) next[c] = counterAfter(c);
  Numbers weeks;
  int counter = 0;  // a new game's
  for (int week = 1; week <= 31; ++week) {
    if (taxOn(100, counter) > 0) weeks.push_back(week);
    counter = next[counter];
  }
  return weeks;
}

Numbers taxes() {
  Numbers n = taxWeeks();
  n.push_back(std::lround(taxOn(100, 10)));  // per cent: the tax on 100 DM
  long threshold = -1;
  for (int cash = 0; cash <= 5 && threshold < 0; ++cash)
    if (taxOn(static_cast<float>(cash), 10) > 0) threshold = cash;
  if (taxOn(threshold - 0.01f, 10) > 0 || taxOn(100, 10, 2) > 0) threshold = -1;
  n.push_back(threshold);
  return n;
}

// The day of chance: which of 60 evenly spread draws open the market and
// which the auction.
Numbers dayOfChance() {
  int market = 0, auction = 0;
  for (int i = 0; i < 60; ++i) {
    Stable s;
    s.ctx.week.dayEvent = 6;
    s.rnd.add({0.1, 0.1, gridDraw(i)});  // the form drifts of horse and jockey, the chance
    s.con.type("0");
    runUntilKeysRunOut([&] { playerTurn(s.ctx); });
    const std::string title = s.con.text(20, 3, 26);
    if (title.starts_with("P F E R D E M A R K T")) ++market;
    if (title.starts_with("P F E R D E A U K T I O N")) ++auction;
  }
  return {shareOf(market, 10), 10, shareOf(auction, 10), 10};
}

Numbers dailyForm() {
  auto after = [](float form, double drift) {
    Stable s;
    s.horse(1).trueForm = form;
    s.rnd.add({drift, 0.1});
    dailyChanges(s.ctx);
    return s.horse(1).trueForm;
  };
  return {std::lround(after(5, 0.5) - 5), std::lround(after(5, 0.1) - 5), std::lround(5 - after(5, 0.9)),
          std::lround(after(0, 0.9)), std::lround(after(10, 0.5))};
}

// --- market

Numbers offeredHorse() {
  Stable s;
  s.rnd.add({0, 0, 0, 0, top, top, top, top});
  const OfferedHorse low = drawOfferedHorse(s.ctx);
  const OfferedHorse high = drawOfferedHorse(s.ctx);
  s.con.type("A");
  s.con.enter();
  s.con.type(" ");
  addHorse(s.ctx, high);
  const Horse& h = s.horse(2);
  return {std::lround(low.value),     std::lround(high.value), std::lround(low.strength),
          std::lround(high.strength), std::lround(low.condition), std::lround(high.condition),
          std::lround(low.health),    std::lround(high.health), std::lround(h.form),
          same({h.startSkill, h.sprintSkill, h.endSpurtSkill})};
}

// A price between half and one and a half times a base: the two shares in
// per cent and the base per unit.
Numbers priceSpan(const std::function<float(double)>& price, double units) {
  const double base = price(0.5);
  return {std::lround(price(0) * 100 / base), std::lround((price(top) + 1) * 100 / base), std::lround(base / units)};
}

Numbers purchasePrice() {
  auto price = [](float value) {
    return [value](double r) {
      Stable s;
      s.rnd.add(r);
      return purchasePrice(s.ctx, OfferedHorse{value, 50, 25, 99});
    };
  };
  Numbers n = priceSpan(price(1), 1);
  if (price(3)(0.5) != 3 * price(1)(0.5)) n.push_back(-1);
  return n;
}

Numbers saleOffer() {
  auto offer = [](float value, float health) {
    return [value, health](double r) {
      Stable s;
      s.horse(1).value = value;
      s.horse(1).health = health;
      s.rnd.add(r);
      return saleOffer(s.ctx, 1);
    };
  };
  Numbers n = priceSpan(offer(1, 1), 1);
  if (offer(2, 3)(0.5) != 6 * offer(1, 1)(0.5)) n.push_back(-1);
  return n;
}

Numbers roomInTheStable() {
  auto refused = [](int horses, int stables) {
    Stable s;
    s.pl().horseCount = horses;
    s.pl().stableUnits = stables;
    s.con.type(" ");
    return noRoomForAnotherHorse(s.ctx, "P F E R D E M A R K T"_t);
  };
  long most = -1;
  for (int n = 1; n <= 20 && most < 0; ++n)
    if (refused(n, 20)) most = n;
  if (!refused(3, 3) || refused(3, 4)) most = -1;
  return {most};
}

// --- auction

// Selling a horse of the value with a minimum bid; the bidders' limit is
// drawn with `top`. True when the bidding begins.
bool minimumBidReached(float value, long minimumBid) {
  Stable s;
  s.horse(1).value = value;
  press(s.con, {rightKey, enterKey, enterKey});
  s.con.type(std::to_string(minimumBid));
  s.con.enter();
  for (int i = 0; i < value; ++i) s.rnd.add(top);
  runUntilKeysRunOut([&] { horseAuction(s.ctx); });
  return s.con.text(19, 33, 21) == "Das Angebot steht bei";
}

Numbers sellingLimit() {
  const float value = 2;
  long low = 0, high = 400;  // in thousands: reached at low, not at high
  while (high - low > 1) {
    const long mid = (low + high) / 2;
    (minimumBidReached(value, mid * 1000) ? low : high) = mid;
  }
  return {std::lround(high * 1000 / value)};
}

// Buying a horse of value 2 at auction; the draws after the offered horse:
// the two limit draws, the opening price, the farm's raise, the farm, the
// player's raise. Returns the farm's bid and the raise offered, and whether
// a JA then wins the horse.
struct BuyingStep {
  long farmBid;
  long raise;
  bool wonWithJa;
};
BuyingStep buyingStep(double opening, double farmRaise, double playerRaise, bool ja = false) {
  Stable s;
  s.rnd.add({pick(1, 30), 0.5, 0.5, 0.5, top, top, opening, farmRaise, 0.5, playerRaise});
  s.con.enter();
  if (ja) s.con.enter();
  runUntilKeysRunOut([&] { horseAuction(s.ctx); });
  return {numberAfter(s.con.text(19, 33, 47), "bietet DM"), numberAfter(s.con.text(20, 33, 47), "Um"),
          s.con.text(19, 33, 23) == "Sie haben das Pferd f\xC3\xBCr"};
}

Numbers buyingLimit() {
  const float value = 2;
  // The opening price drawn with `top` stands at the limit itself, which
  // is drawn in thousands.
  const long limit = buyingStep(top, 0, 0).farmBid - buyingStep(0, 0, 0).farmBid;
  const long perPoint = (limit + 1000) / static_cast<long>(value);
  return {buyingStep(top, 0, 0, true).wonWithJa ? perPoint : -1};
}

Numbers buyingRaises() {
  const BuyingStep a = buyingStep(0, 0, top);
  const BuyingStep b = buyingStep(0, top, 0);
  if (a.farmBid != b.raise || b.farmBid != a.raise) return {a.farmBid, b.farmBid, a.raise, b.raise};
  return {a.farmBid, b.farmBid};
}

// --- debts

Numbers forcedSale() {
  auto proceeds = [](bool stables) {
    Stable s;
    s.pl().cash = -1;
    s.pl().debtStatus = 2;
    s.pl().groundUnits = 1;
    if (stables) s.con.key(rightKey);
    press(s.con, {enterKey, enterKey});
    s.con.type(" ");
    debtCheck(s.ctx);
    return std::lround(s.pl().cash + 1);
  };
  return {same({static_cast<double>(proceeds(false)), static_cast<double>(proceeds(true))})};
}

Numbers freshStart() {
  Stable s;
  s.pl().cash = -1;
  removeHorse(s.ctx, 1);
  s.pl().stableUnits = 0;
  s.con.type(" A");
  s.con.enter();
  s.con.type(" ");
  debtCheck(s.ctx);
  const Player& p = s.pl();
  const Horse& h = s.horse(1);
  return {std::lround(p.cash),      p.stableUnits,          std::lround(p.trainerValue), std::lround(h.value),
          std::lround(h.form),      std::lround(h.strength), std::lround(h.condition),   std::lround(h.health),
          std::lround(s.jockey(1).value), std::lround(s.jockey(1).form)};
}

// --- training

Numbers fitToTrain() {
  auto trainable = [](float health, float pasture) {
    Stable s;
    s.horse(1).health = health;
    s.horse(1).pastureDays = pasture;
    return countTrainableHorses(s.ctx.state, 1) == 1;
  };
  long least = -1;
  for (int h = 0; h <= 100 && least < 0; ++h)
    if (trainable(static_cast<float>(h), 0)) least = h;
  if (trainable(100, 1)) least = -1;
  return {least};
}

// How many horses a condition training (kind 2) on own ground may train.
long ownGroundCapacity(int groundUnits, float trainerValue) {
  Stable s;
  s.horses(10);
  s.pl().groundUnits = groundUnits;
  s.pl().trainerValue = trainerValue;
  s.con.type("2");
  runUntilKeysRunOut([&] { trainHorses(s.ctx); });
  return numberAfter(s.line(2), "maximal");
}

Numbers horsesOnOwnGround() {
  long perHorse = -1;
  for (int t = 1; t <= 30 && perHorse < 0; ++t)
    if (ownGroundCapacity(10, static_cast<float>(t)) == 1) perHorse = t;
  if (ownGroundCapacity(10, 2.0f * perHorse) != 2 || ownGroundCapacity(10, 2.0f * perHorse - 1) != 1 ||
      ownGroundCapacity(1, 100) != 1)
    perHorse = -1;
  return {perHorse};
}

// The offer of a ground to rent: the first three message lines.
struct RentOffer {
  bool free;
  long rent;
  long horses;
};
RentOffer rentOffer(double groundDraw, double rentDraw) {
  Stable s;
  s.pl().groundUnits = 0;
  s.rnd.add({groundDraw, rentDraw});
  runUntilKeysRunOut([&] { trainHorses(s.ctx); });
  return {s.line(1).rfind("Die Mietkosten", 0) == 0, numberAfter(s.line(2), "DM"), numberAfter(s.line(3), "maximal")};
}

// The horses a start training (kind 3) may train on a ground rented for two.
long rentedSkillCapacity(float trainerValue) {
  Stable s;
  s.horses(10);
  s.pl().groundUnits = 0;
  s.pl().trainerValue = trainerValue;
  s.rnd.add({top, 0});
  s.con.enter();
  s.con.type("3");
  runUntilKeysRunOut([&] { trainHorses(s.ctx); });
  return numberAfter(s.line(2), "maximal");
}

Numbers rentedGround() {
  int free = 0;
  std::set<long> sizes;
  for (int i = 0; i < 60; ++i) {
    const RentOffer o = rentOffer(gridDraw(i), 0.5);
    if (!o.free) continue;
    ++free;
    sizes.insert(o.horses);
  }
  Numbers n{shareOf(free, 3), 3};
  n.insert(n.end(), sizes.begin(), sizes.end());
  const RentOffer cheap = rentOffer(pick(2, 3), 0);
  const RentOffer dear = rentOffer(pick(1, 3), top);
  n.push_back(cheap.rent / cheap.horses);
  n.push_back(dear.rent / dear.horses);
  return n;
}

// The gain of one horse in a training of a kind (2..5) on own ground.
struct Gain {
  long gain;
  long value;
};
Gain trainingGain(int kind, float trainerValue, double draw, float before) {
  Stable s;
  s.pl().groundUnits = 1;
  s.pl().trainerValue = trainerValue;
  Horse& h = s.horse(1);
  float& attribute = kind == 2 ? h.condition : kind == 3 ? h.startSkill : kind == 4 ? h.sprintSkill : h.endSpurtSkill;
  attribute = before;
  s.rnd.add(draw);
  s.con.type(std::to_string(kind));
  if (kind == 5) s.con.type(" ");
  s.con.enter();
  s.con.type(" ");
  trainHorses(s.ctx);
  return {std::lround(attribute - before), std::lround(attribute)};
}

Numbers conditionTraining() {
  return {10, trainingGain(2, 10, 0, 25).gain, trainingGain(2, 10, top, 25).gain,
          25, trainingGain(2, 25, 0, 25).gain, trainingGain(2, 25, top, 25).gain,
          trainingGain(2, 25, top, 98).value};
}

Numbers skillTraining() {
  Numbers n;
  for (int kind = 3; kind <= 5; ++kind) {
    const Numbers k{10, trainingGain(kind, 10, 0, 0).gain, trainingGain(kind, 10, top, 0).gain,
                    25, trainingGain(kind, 25, 0, 0).gain, trainingGain(kind, 25, top, 0).gain,
                    trainingGain(kind, 25, top, 9).value};
    if (!n.empty() && k != n) return {-1};
    n = k;
  }
  // On rented ground too the trainer allows one horse per ten points.
  const bool perTen = rentedSkillCapacity(9) == 0 && rentedSkillCapacity(10) == 1 && rentedSkillCapacity(20) == 2;
  n.push_back(perTen ? 10 : -1);
  return n;
}

// --- jockeys and trainer

bool hireOffered(int jockeys) {
  Stable s;
  s.pl().jockeyCount = jockeys;
  for (int j = 1; j <= jockeys; ++j) s.jockey(j) = Jockey{10, 5, 5, 0};
  s.rnd.add({0.9, 0.5});
  s.con.enter();
  runUntilKeysRunOut([&] { jockeyAction(s.ctx); });
  return s.rnd.used() > 0;
}

bool dismissalRefused(int jockeys) {
  Stable s;
  s.pl().jockeyCount = jockeys;
  for (int j = 1; j <= jockeys; ++j) s.jockey(j) = Jockey{10, 5, 5, 0};
  press(s.con, {rightKey, enterKey});
  runUntilKeysRunOut([&] { jockeyAction(s.ctx); });
  return s.line(1) == "Sie haben nur noch einen Jockey.";
}

Numbers jockeysUnderContract() {
  const long most = hireOffered(2) && !hireOffered(3) ? 3 : -1;
  const long least = dismissalRefused(1) && !dismissalRefused(2) ? 1 : -1;
  return {least, most};
}

// How often of 60 draws someone is free, and the values of a hire at the
// two ends of the value draw; the action runs with JA to the offer.
// `menuFirst`: the action opens with its menu (the jockeys' VERPFLICHTEN).
Numbers availability(void (*action)(ManagementContext&), bool menuFirst, const std::function<long(Stable&)>& result,
                     bool* costFree = nullptr) {
  int free = 0;
  for (int i = 0; i < 60; ++i) {
    Stable s;
    s.rnd.add({gridDraw(i), 0.5, 0.5});
    if (menuFirst) s.con.enter();
    runUntilKeysRunOut([&] { action(s.ctx); });
    if (s.rnd.used() > 1) ++free;
  }
  Numbers n{shareOf(free, 3), 3};
  for (double draw : {0.0, top}) {
    Stable s;
    s.pl().cash = 100000;
    s.rnd.add({0.9, draw, 0.5});
    if (menuFirst) s.con.enter();
    s.con.enter();
    s.con.type(" ");
    action(s.ctx);
    n.push_back(result(s));
    if (costFree != nullptr && s.pl().cash != 100000) *costFree = false;
  }
  return n;
}

Numbers newJockey() {
  bool costFree = true;
  Numbers n = availability(jockeyAction, true, [](Stable& s) { return std::lround(s.jockey(2).value); }, &costFree);
  if (!costFree) n.push_back(-1);
  return n;
}

Numbers dismissingAJockey() {
  Stable s;
  s.pl().jockeyCount = 2;
  s.jockey(2) = Jockey{7, 5, 5, 0};
  press(s.con, {rightKey, enterKey, downKey, enterKey, enterKey});
  s.con.type(" ");
  const float before = s.pl().cash;
  jockeyAction(s.ctx);
  return {std::lround((before - s.pl().cash) / 7)};
}

Numbers newTrainer() {
  Numbers n = availability(trainerAction, false, [](Stable& s) { return std::lround(s.pl().trainerValue); });
  auto severance = [](float cash) {
    Stable s;
    s.pl().trainerValue = 10;
    s.pl().cash = cash;
    s.rnd.add({0.9, 0.5});
    s.con.enter();
    s.con.type(" ");
    runUntilKeysRunOut([&] { trainerAction(s.ctx); });
    return cash - s.pl().cash;
  };
  const float paid = severance(100000);
  n.push_back(severance(paid - 1) == 0 ? std::lround(paid / 10) : -1);
  return n;
}

// --- ground, stables, pasture, vet

// Extends by 2 until refused, then by 1 until refused: the units reached.
long mostUnits(void (*extend)(ManagementContext&), int& (*units)(Stable&)) {
  Stable s;
  for (int by : {2, 1}) {
    for (int tries = 0; tries < 12; ++tries) {
      s.pl().cash = 1e9f;
      const int before = units(s);
      if (by == 2) s.con.key(rightKey);
      s.con.enter();
      s.con.type(" ");
      extend(s.ctx);
      if (units(s) == before) break;
    }
  }
  return units(s);
}

Numbers extending() {
  Numbers n;
  auto ground = [](Stable& s) -> int& { return s.pl().groundUnits; };
  auto stables = [](Stable& s) -> int& { return s.pl().stableUnits; };
  for (auto [extend, units] : {std::pair{&extendGround, +ground}, std::pair{&extendStables, +stables}}) {
    Numbers k;
    for (int by : {1, 2}) {
      Stable s;
      s.pl().cash = 0;
      const int before = units(s);
      if (by == 2) s.con.key(rightKey);
      s.con.enter();
      s.con.type(" ");
      extend(s.ctx);
      k.push_back(std::lround(-s.pl().cash / (units(s) - before)));
      k.push_back(units(s) - before);
    }
    k.push_back(mostUnits(extend, units));
    if (k[0] != k[2]) return {-1};
    k.erase(k.begin() + 2);
    if (!n.empty() && n != k) return {-1};
    n = k;
  }
  return n;
}

// One day of a horse on pasture: strength, health and whether health was drawn.
struct PastureDay {
  float strength;
  float health;
  bool healthDrawn;
};
PastureDay pastureDay(float days, float strength, float health, double healthDraw) {
  Stable s;
  Horse& h = s.horse(1);
  h.pastureDays = days;
  h.strength = strength;
  h.health = health;
  s.rnd.add({healthDraw, 0.1, 0.1});  // health (when drawn), the form drifts
  dailyChanges(s.ctx);
  return {h.strength, h.health, s.rnd.used() == 3};
}

Numbers pasture() {
  auto daysChosen = [](bool last) {
    Stable s;
    s.con.enter();
    if (last) s.con.key(leftKey);
    s.con.enter();
    s.con.type(" ");
    sendToPasture(s.ctx);
    return std::lround(s.horse(1).pastureDays);
  };
  long remainingWithout = -1;
  for (int d = 1; d <= 9; ++d)
    if (!pastureDay(static_cast<float>(d), 50, 50, 0.5).healthDrawn) remainingWithout = d - 1;
  return {daysChosen(false),
          daysChosen(true),
          std::lround(pastureDay(9, 50, 50, 0).strength - 50),
          std::lround(pastureDay(9, 97, 50, 0).strength),
          remainingWithout,
          std::lround(pastureDay(9, 50, 50, 0).health - 50),
          std::lround(pastureDay(9, 50, 50, top).health - 50),
          std::lround(pastureDay(9, 50, 95, top).health)};
}

// A whole stay on pasture: strength gained and health draws taken.
std::pair<long, int> pastureStay(int days) {
  Stable s;
  Horse& h = s.horse(1);
  h.pastureDays = static_cast<float>(days);
  h.strength = 40;
  int draws = 0;
  for (int d = 0; d < days; ++d) {
    const size_t before = s.rnd.used();
    s.rnd.add({0.5, 0.1, 0.1});
    dailyChanges(s.ctx);
    draws += static_cast<int>(s.rnd.used() - before) - 2;  // beside the two form drifts
    while (s.rnd.left() > 0) s.rnd.next();
  }
  return {std::lround(h.strength - 40), draws};
}

Numbers longPasture() {
  const auto [gain, draws] = pastureStay(9);
  long strengthOnly = -1;
  for (int d = 1; d <= 9; ++d)
    if (pastureStay(d).second == 0) strengthOnly = d;
  return {draws == 4 ? gain : -1, strengthOnly};  // the nine days are the label's
}

Numbers vet() {
  auto treat = [](float health, double draw) {
    Stable s;
    s.horses(2);
    s.horse(1).health = health;
    s.horse(2).health = health;
    s.rnd.add({draw, draw});
    s.con.type(" ");
    const float before = s.pl().cash;
    callVet(s.ctx);
    return std::pair{std::lround((before - s.pl().cash) / 2), std::lround(s.horse(1).health)};
  };
  return {treat(50, 0).first, treat(50, 0).second - 50, treat(50, top).second - 50, treat(95, top).second};
}

// ---------------------------------------------------------------------------
// The race entry program

struct Entry {
  TestEnv t;
  RaceEntryContext ctx{t.env};
  Entry() {
    ctx.state.playerCount = 1;
    ctx.state.player(1).horseCount = 1;
    ctx.state.player(1).jockeyCount = 1;
    ctx.currentPlayer = 1;
    Horse& h = ctx.state.horse(1, 1);
    h.name = padName("BLITZ");
    h.value = 10;
    h.strength = 60;
    h.condition = 60;
    h.health = 90;
  }
  Horse& horse() { return ctx.state.horse(1, 1); }
};

Numbers purse() {
  const long low = announcedPurse(0);
  const long high = announcedPurse(top);
  const long step = announcedPurse(pick(51, 100)) - announcedPurse(pick(50, 100));
  const long perUnit = step;  // a step of the prize figure
  Entry e;
  e.ctx.state.prizeUnits = 10;
  e.ctx.playerEntryCount = 5;
  e.t.random.add({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, pick(0, 10), 0.5, 0.5});
  addComputerField(e.ctx);
  return {low, high, step, e.ctx.state.prizeUnits * perUnit};
}

Numbers admission() {
  auto admitted = [](const std::function<void(Horse&)>& change) {
    Entry e;
    change(e.horse());
    return !refusalOf(e.ctx, 1).has_value();
  };
  auto least = [&](const std::function<void(Horse&, float)>& set) {
    for (int v = 0; v <= 100; ++v)
      if (admitted([&](Horse& h) { set(h, static_cast<float>(v)); })) return static_cast<long>(v);
    return -1L;
  };
  long races = -1;
  for (int n = 0; n <= 60 && races < 0; ++n)
    if (!admitted([&](Horse& h) { h.racesRun = static_cast<float>(n); })) races = n;
  const long strength = least([](Horse& h, float v) { h.strength = v; });
  const long condition = least([](Horse& h, float v) { h.condition = v; });
  if (admitted([](Horse& h) { h.pastureDays = 1; })) races = -1;
  return {races, least([](Horse& h, float v) { h.health = v; }), same({double(strength), double(condition)})};
}

// ---------------------------------------------------------------------------
// The race day program

RaceEntry computerStarter(const std::string& name, float value = 10, float jockeyValue = 10) {
  RaceEntry e;
  e.name = padName(name);
  e.controlMark = padName(computerMark);
  e.value = value;
  e.trueForm = 5;
  e.strength = 60;
  e.condition = 50;
  e.jockeyValue = jockeyValue;
  e.jockeyTrueForm = 5;
  e.entryLetter = "X    ";
  e.present = 1;
  return e;
}

RaceEntry playerStarter(const std::string& name) {
  RaceEntry e = computerStarter(name);
  e.controlMark = e.name;
  e.entryLetter = "A    ";
  return e;
}

struct Day {
  TestEnv t;
  MemoryConsole& con = t.console;
  ScriptedRandom& rnd = t.random;
  RaceDayContext ctx{t.env};
  Day() { con.setKeyLimit(2000); }
  Starter& starter(int k) { return ctx.race.starter(k); }
  void field(const std::vector<RaceEntry>& entries) {
    ctx.race.starterCount = static_cast<int>(entries.size());
    for (int k = 1; k <= ctx.race.starterCount; ++k) {
      starter(k).entry = entries.at(static_cast<size_t>(k - 1));
      starter(k).fieldNumber = k;
    }
  }
};

const std::vector<std::pair<std::string, std::pair<float, float>>> oddsExample{
    {"BLITZ", {50, 55}}, {"DONNER", {30, 20}}, {"WIND", {20, 10}},
    {"STURM", {10, 9}},  {"HAGEL", {10, 90}},  {"NEBEL", {10, 0}}};

// The odds table of the example field.
Day& exampleOdds() {
  static Day d;
  static bool done = false;
  if (!done) {
    std::vector<RaceEntry> entries;
    for (const auto& [name, values] : oddsExample) entries.push_back(computerStarter(name, values.first, values.second));
    d.field(entries);
    computeOdds(d.ctx);
    done = true;
  }
  return d;
}

Numbers oddsRow(size_t i) {
  const Starter& s = exampleOdds().starter(static_cast<int>(i + 1));
  return {std::lround(s.entry.value), std::lround(s.entry.jockeyValue), s.rating, 1, std::lround(s.entry.odds)};
}

Numbers ratingSum() {
  long sum = 0;
  for (size_t i = 0; i < oddsExample.size(); ++i) sum += exampleOdds().starter(static_cast<int>(i + 1)).rating;
  return {sum};
}

Numbers rating() {
  auto ratingWith = [](float jockeyValue) {
    Day d;
    d.field({computerStarter("EINS", 5, jockeyValue), computerStarter("ZWEI")});
    computeOdds(d.ctx);
    return d.starter(1).rating - 5;
  };
  long per = -1;
  for (int jv = 1; jv <= 30 && per < 0; ++jv)
    if (ratingWith(static_cast<float>(jv)) == 1) per = jv;
  return {ratingWith(0) == 0 && ratingWith(2.0f * per) == 2 ? per : -1};
}

Numbers paidOut() {
  Day d;
  d.ctx.state.prizeUnits = 1;
  d.field({computerStarter("EINS")});
  computeOdds(d.ctx);
  const long perUnit = announcedPurse(pick(51, 100)) - announcedPurse(pick(50, 100));
  return {std::lround(d.ctx.racePurse * 100 / perUnit)};
}

long placeShare(int place) {
  Day d;
  d.ctx.racePurse = 100000;
  return std::lround(placePrize(d.ctx, place) / 1000);
}

// A betting player with this cash before the six starters of the example.
void prepareBetting(Day& d, float cash) {
  d.ctx.state.playerCount = 1;
  d.ctx.state.player(1).name = padName("ANNA");
  d.ctx.state.player(1).cash = cash;
  std::vector<RaceEntry> entries;
  for (const auto& [name, values] : oddsExample) entries.push_back(computerStarter(name, values.first, values.second));
  d.field(entries);
}

Numbers whoMayBet() {
  auto asked = [](long cash) {
    Day d;
    prepareBetting(d, static_cast<float>(cash));
    runUntilKeysRunOut([&] { takeBets(d.ctx); });
    return d.con.text(19, 20, 15) == "Welche Wettform";
  };
  long low = 0, high = 100000;  // not asked at low, asked at high
  while (high - low > 1) {
    const long mid = (low + high) / 2;
    (asked(mid) ? high : low) = mid;
  }
  return {high};
}

bool stakeAccepted(float cash, const std::string& stake) {
  Day d;
  prepareBetting(d, cash);
  press(d.con, {enterKey, enterKey});
  d.con.type(stake);
  d.con.enter();
  return runUntilKeysRunOut([&] { takeBets(d.ctx); });
}

Numbers stake() {
  long most = -1;
  for (int s = 1; s <= 100; ++s)
    if (stakeAccepted(1e6f, std::to_string(s))) most = s;
  if (stakeAccepted(1e6f, std::to_string(most) + ".001") || stakeAccepted(2000, "3") || !stakeAccepted(2000, "2"))
    most = -1;
  return {most};
}

// The payout of one bet of 1 TDM, placed in the bet menu (form 1..3, the
// horses by their line), on the finish of the example field, which came home
// in its order; the second horse (DONNER) had odds 7.
double payout(int form, const std::vector<int>& horses) {
  Day d;
  prepareBetting(d, 1000);
  auto choose = [&](int item) {
    for (int i = 1; i < item; ++i) d.con.key(downKey);
    d.con.enter();
  };
  choose(form);
  for (int h : horses) choose(h);
  d.con.type("1");
  d.con.enter();
  takeBets(d.ctx);
  for (int k = 1; k <= 6; ++k) {
    d.starter(k).finishPlace = k;
    d.ctx.race.finishName.at(static_cast<size_t>(k)) = d.starter(k).entry.name;
    d.ctx.race.finishOdds.at(static_cast<size_t>(k)) = k == 2 ? 7 : 5;
  }
  d.con.type(" ");
  settleBets(d.ctx);
  return d.ctx.state.player(1).cash;
}

Numbers placeBet() {
  const double p = payout(2, {2});
  return {p > 0 && std::fmod(1000 * 7, p) == 0 ? std::lround(1000 * 7 / p) : -1};
}

Numbers forecast(std::vector<int> horses) { return {std::lround(payout(3, horses) / 1000)}; }

// --- the race

// Starter 1 in a section takes its turn with the keys and draws given;
// `first` for the first turn.
Starter turn(const RaceEntry& entry, int section, bool first, const std::string& keys, std::vector<double> draws) {
  Day d;
  d.field({entry});
  Starter& s = d.starter(1);
  s.section = testing::sectionNumbered(section);
  s.startPosition = 1;
  d.con.type(keys);
  for (double r : draws) d.rnd.add(r);
  for (int i = 0; i < 6; ++i) d.rnd.add(0.5);
  turnAdvance(d.ctx, 1, first);
  return s;
}

RaceEntry runner(float strength = 50, float condition = 50) {
  RaceEntry e = playerStarter("BLITZ");
  e.value = 50;
  e.strength = strength;
  e.condition = condition;
  return e;
}

long conditionCost(const Starter& with, const Starter& without) {
  return std::lround(without.entry.condition - with.entry.condition);
}

Numbers betterStart() {
  RaceEntry e = runner();
  e.startSkill = 4;
  const Starter yes = turn(e, 1, true, "j", {0.5, top, 0.5});
  const Starter no = turn(e, 1, true, "n", {0.5, 0.5});
  const bool upToSkill = yes.advance - no.advance == 4 && yes.entry.startSkill == 2;
  return {upToSkill ? conditionCost(yes, no) : -1};
}

Numbers spurt() {
  RaceEntry e = runner();
  e.sprintSkill = 3;
  const Starter yes = turn(e, 1, false, "j", {top, 0.5});
  const Starter no = turn(e, 1, false, "n", {0.5});
  const bool upToSkill = yes.advance - no.advance == 3;
  return {std::lround(e.sprintSkill - yes.entry.sprintSkill), upToSkill ? conditionCost(yes, no) : -1};
}

// A whip (section 4 with "j", section 5 with "p"): the extra steps at both
// ends of the draw and the costs.
Numbers whipEffect(int section, const std::string& key, std::vector<double> before) {
  auto with = [&](double bonus) {
    std::vector<double> draws = before;
    draws.push_back(bonus);
    return turn(runner(), section, false, key, draws);
  };
  const Starter no = turn(runner(), section, false, "n", before);
  const Starter least = with(0);
  const Starter most = with(top);
  return {least.advance - no.advance, most.advance - no.advance,
          std::lround(no.entry.strength - least.entry.strength), conditionCost(least, no)};
}

Numbers whip() {
  auto asked = [](float strength) {
    Day d;
    d.field({runner(strength)});
    d.starter(1).section = Section::LeftSide;
    d.con.type("n");
    d.rnd.add({0.5, 0.5});
    turnAdvance(d.ctx, 1, false);
    return d.con.keysLeft() == 0;
  };
  long least = -1;
  for (int s = 1; s <= 50 && least < 0; ++s)
    if (asked(static_cast<float>(s))) least = s;
  Numbers n = whipEffect(4, "j", {});
  n.push_back(least);
  return n;
}

Numbers endSpurt() {
  RaceEntry e = runner();
  e.endSpurtSkill = 4;
  const Starter least = turn(e, 5, false, "e", {0, 0.5});
  const Starter most = turn(e, 5, false, "e", {top, 0.5});
  const Starter no = turn(e, 5, false, "n", {0});
  const long drawn = std::lround(e.endSpurtSkill - least.entry.endSpurtSkill);
  const bool upToSkill = std::lround(e.endSpurtSkill - most.entry.endSpurtSkill) == 4;
  return {upToSkill ? drawn : -1, conditionCost(least, no)};
}

Numbers homeWhip() {
  auto accepted = [](float strength, float condition) {
    Day d;
    d.field({runner(strength, condition)});
    d.starter(1).section = Section::HomeStraight;
    d.con.type("p ");  // the blank for a refusal, or for a drop-out after the whip
    d.rnd.add({0.5, 0.5, 0.5});
    return runUntilKeysRunOut([&] { turnAdvance(d.ctx, 1, false); });
  };
  long strength = -1, condition = -1;
  for (int v = 0; v <= 50 && strength < 0; ++v)
    if (accepted(static_cast<float>(v), 29)) strength = v;
  for (int v = 0; v <= 50 && condition < 0; ++v)
    if (accepted(4, static_cast<float>(v))) condition = v;
  Numbers n = whipEffect(5, "p", {0.5});
  n.push_back(strength);
  n.push_back(condition);
  return n;
}

Numbers both() {
  RaceEntry e = runner();
  e.endSpurtSkill = 2;
  const Starter yes = turn(e, 5, false, "b", {0.5, 0.5, 0.5});
  const Starter no = turn(e, 5, false, "n", {0.5});
  return {std::lround(no.entry.strength - yes.entry.strength), conditionCost(yes, no)};
}

Numbers everyTurn() {
  auto computer = [](float strength, float condition) {
    RaceEntry e = computerStarter("WIND");
    e.strength = strength;
    e.condition = condition;
    return e;
  };
  const Starter light = turn(computer(50, 50), 2, false, "", {0});
  const Starter hard = turn(computer(50, 50), 2, false, "", {top});
  const Starter spent = turn(computer(50, 2), 2, false, "", {top});
  const Starter justSpent = turn(computer(50, 5), 2, false, "", {top});
  const Starter last = turn(computer(1, 50), 2, false, "", {0});
  const Starter out = turn(computer(0, 50), 2, false, " ", {0});
  const Starter atTheStart = turn(computer(0, 50), 1, true, "", {0, 0, 0});
  // Condition falls to 0 without a loss of strength; only below it strength pays.
  const long below = justSpent.entry.condition == 0 && justSpent.entry.strength == 50 ? 0 : -1;
  const long dropLimit = last.droppedOut == 0 && out.droppedOut == 1 && atTheStart.droppedOut == 0 ? 1 : -1;
  return {std::lround(50 - light.entry.condition), std::lround(50 - hard.entry.condition), below,
          std::lround(spent.entry.condition), std::lround(50 - spent.entry.strength), dropLimit};
}

// Divisors of a speed: the attribute for which the speed is exactly 1.
long speedDivisor(float (*speed)(const RaceEntry&), bool jockey) {
  RaceEntry e = computerStarter("WIND");
  e.strength = jockey ? 0 : 100;
  e.trueForm = 1;
  e.jockeyValue = jockey ? 100 : 0;
  e.jockeyTrueForm = 1;
  return std::lround(100 / speed(e));
}

Numbers stepsOfATurn() {
  RaceEntry e = computerStarter("WIND", 100, 0);
  e.strength = 50;
  e.trueForm = 10;  // race speed 10
  const Starter s = turn(e, 2, false, "", {0.5});
  return {speedDivisor(raceSpeed, false), speedDivisor(raceSpeed, true), s.advance > 0 ? 1000 / s.advance : -1};
}

// The advances after the tactic half of a field of computer starters in
// section 2, each given as (value, strength, form); draws r for everything.
std::vector<int> tacticHalfOf(const std::vector<std::array<float, 3>>& field, bool first, char rule,
                              std::vector<double> draws = {}) {
  Day d;
  std::vector<RaceEntry> entries;
  for (const auto& [value, strength, form] : field) {
    RaceEntry e = computerStarter("PFERD " + std::to_string(entries.size() + 1), value, 0);
    e.strength = strength;
    e.trueForm = form;
    e.condition = 50;
    entries.push_back(e);
  }
  d.field(entries);
  for (int k = 1; k <= d.ctx.race.starterCount; ++k) d.starter(k).section = Section::RightSide;
  d.ctx.state.advanceByChance = decodeAdvanceRule(rule);
  for (double r : draws) d.rnd.add(r);
  for (int i = 0; i < 40; ++i) d.rnd.add(0);
  tacticHalf(d.ctx, first);
  std::vector<int> advances;
  for (int k = 1; k <= d.ctx.race.starterCount; ++k) advances.push_back(d.starter(k).advance);
  return advances;
}

const std::array<float, 3> fast{100, 100, 10};  // race speed 20: far more than nine steps
// A starter whose race steps are a (form 10, value 100).
std::array<float, 3> stepsOf(int a) { return {100, 5.0f * a, 10}; }

Numbers stepsAtTheStart() {
  RaceEntry e = computerStarter("WIND", 100, 0);
  e.strength = 100;
  e.trueForm = 2;  // start speed 20, halved 10 at the least luck
  const Starter s = turn(e, 1, true, "", {0, 0, 0.5});
  const std::vector<int> slow = tacticHalfOf({{0, 100, 10}}, true, 'N');
  const std::vector<int> quick = tacticHalfOf({fast}, true, 'N');
  return {speedDivisor(startSpeed, false), speedDivisor(startSpeed, true), s.advance > 0 ? 1000 / s.advance : -1,
          slow[0], quick[0]};
}

Numbers eveningOut() {
  const std::vector<int> plain = tacticHalfOf({fast, fast, fast, fast, fast, {0, 100, 10}}, false, 'N');
  // By chance: the last starter draws 0, the others the top (exhaustion and chance draws alternate).
  std::vector<double> draws;
  for (int k = 1; k <= 6; ++k) {
    draws.push_back(0);
    draws.push_back(k == 6 ? 0 : top);
  }
  const std::vector<int> chance = tacticHalfOf({fast, fast, fast, fast, fast, fast}, false, 'J', draws);
  // Form f gives race steps 2f; with five fast starters beside it no pace boost comes.
  auto withForm = [](float f) { return tacticHalfOf({fast, fast, fast, fast, fast, {100, 100, f}}, false, 'N')[5]; };
  long worstWithPenalty = -1;
  for (int f = 0; f <= 10; ++f)
    if (withForm(static_cast<float>(f)) < std::clamp(2 * f, 1, 9)) worstWithPenalty = f;
  const long penaltyBase = (std::clamp(2 * 2, 1, 9) - withForm(2)) + 2;
  return {plain[5], plain[0], chance[5], worstWithPenalty, penaltyBase, withForm(0)};
}

Numbers pace() {
  auto boost = [](const std::vector<int>& steps) {
    std::vector<std::array<float, 3>> field;
    for (int a : steps) field.push_back(stepsOf(a));
    const std::vector<int> after = tacticHalfOf(field, false, 'N');
    return after[0] - steps[0];
  };
  long low = -1, high = -1;
  for (int a = 2; a <= 7; ++a)
    if (low < 0 && boost({a, 5, 5}) == boost({5, 5, 5, 5, 5, 5})) low = a + 10;
  for (int b = 3; b <= 8; ++b)
    if (boost({5, 5, 5, 5, 5, b}) == boost({5, 5, 5})) high = 25 + b;
  const std::vector<int> capped = tacticHalfOf({stepsOf(8), stepsOf(8), stepsOf(8), stepsOf(1)}, false, 'N');
  return {low, high, boost({5, 5, 5}), low, boost({4, 5, 5}), capped[0]};
}

Numbers corners() {
  Numbers n;
  for (int lane = 1; lane <= 3; ++lane) {
    int steps = 0;
    for (int cell = cellTenths(63 + lane); cell != 0; cell = nextCornerCell(cell)) ++steps;
    n.push_back(lane);
    n.push_back(steps - 1);
  }
  return n;
}

// --- the result

struct Changes {
  long value, jockey, trainer, health;
  float valueAfter, jockeyAfter;
};

// The owner block of the player's horse BLITZ that finished at a place
// (or dropped out there) in a field of six, started at `expected` under
// the favourites' rule.
Changes ownerBlock(int place, int expected, float odds, bool dropped, double trainerDraw, float value = 50,
                   float strengthBefore = 70, float raceStrength = 55, float racesRun = 3, float jockeyValue = 40) {
  Day d;
  GameState& st = d.ctx.state;
  st.playerCount = 1;
  st.startRule = StartRule::Favourites;
  d.ctx.racePurse = 30000;
  Player& p = st.player(1);
  p.name = padName("ANNA");
  p.trainerValue = 50;
  p.jockeyCount = 1;
  p.horseCount = 1;
  Jockey& j = st.jockey(1, 1);
  j = Jockey{jockeyValue, 5, 5, 1};
  Horse& h = st.horse(1, 1);
  h.name = padName("BLITZ");
  h.value = value;
  h.strength = strengthBefore;
  h.condition = 30;
  h.health = 100;
  h.racesRun = racesRun;
  d.ctx.race.starterCount = 6;
  int otherPlace = 0;
  for (int k = 1; k <= 6; ++k) {
    Starter& s = d.starter(k);
    s.startPosition = k;
    if (k == expected) {
      s.entry = playerStarter("BLITZ");
      s.entry.strength = raceStrength;
      s.finishPlace = place;
      s.droppedOut = dropped ? 1 : 0;
    } else {
      s.entry = computerStarter("PFERD " + std::to_string(k));
      if (++otherPlace == place) ++otherPlace;
      s.finishPlace = otherPlace;
    }
    s.entry.odds = k == expected ? odds : 5;
    d.ctx.race.finishName.at(static_cast<size_t>(s.finishPlace)) = s.entry.name;
  }
  d.rnd.add(trainerDraw);
  d.con.type("xxx");
  showRaceResult(d.ctx);
  return {std::lround(h.value - value), std::lround(j.value - jockeyValue), std::lround(p.trainerValue - 50),
          std::lround(100 - h.health), h.value, j.value};
}

Numbers horseValue() {
  // The rule's two numbers from its formula, and the loss of a horse that dropped out.
  const long weight = valueChange(16, 6, 6, 0);
  const long divisor = valueChange(6, 6, 7, 10) == 1 && valueChange(6, 6, 7, 9) == 0 ? 10 : -1;
  return {weight, divisor, -ownerBlock(6, 3, 5, true, 0).value};
}

Numbers jockeyValue() {
  const bool half = ownerBlock(1, 6, 14, false, 0).jockey == 4;  // the horse gains 9
  const bool whole = ownerBlock(6, 1, 2, false, 0).jockey == -1;
  return {half && whole ? -ownerBlock(6, 3, 5, true, 0).jockey : -1};
}

Numbers trainerValue() {
  const Changes gain = ownerBlock(1, 6, 14, false, 0);  // the horse gains 9
  const bool upToGain = ownerBlock(1, 6, 14, false, top).trainer == 9;
  const long even = ownerBlock(6, 6, 5, false, top).trainer;  // the horse's value stays
  const bool belowLoss = ownerBlock(6, 1, 2, false, top).trainer == 0;  // the horse loses 1
  return {gain.trainer, upToGain && belowLoss ? even : -1, -ownerBlock(6, 3, 5, true, 0).trainer};
}

Numbers healthAfterTheRace() {
  const long races = 3;
  const long noLoss = ownerBlock(6, 6, 5, false, 0, 50, 70, 70, races).health;
  const long allLost = ownerBlock(6, 6, 5, false, 0, 50, 70, 0, races).health;
  const long halfLost = ownerBlock(6, 6, 5, false, 0, 50, 70, 35, races).health;
  const long share = allLost - noLoss;
  return {2 * (halfLost - noLoss) == share ? share : -1, noLoss - races};
}

Numbers limits() {
  const Changes high = ownerBlock(1, 6, 14, false, top, 98, 70, 55, 3, 98);
  const Changes low = ownerBlock(6, 3, 5, true, 0, 3, 70, 55, 3, 5);
  const bool same = high.jockeyAfter == high.valueAfter && low.jockeyAfter == low.valueAfter;
  return {same ? std::lround(low.valueAfter) : -1, std::lround(high.valueAfter)};
}

// ---------------------------------------------------------------------------
// The first weeks of a new stable

Numbers firstHorsesCondition() {
  Stable s;
  return {std::lround(s.horse(1).condition), admission()[2]};
}

// Condition training by the trainer of a new stable: the least and most
// one training gives, and how many it takes from the first horse's
// condition up to the entry's least, at best, at worst and on average.
Numbers firstConditionTrainings() {
  Stable s;
  const float trainer = s.pl().trainerValue;
  const float from = s.horse(1).condition;
  const long to = admission()[2];
  const long least = trainingGain(2, trainer, 0, from).gain;
  const long most = trainingGain(2, trainer, top, from).gain;
  long sum = 0;
  for (int i = 0; i < 60; ++i) sum += trainingGain(2, trainer, gridDraw(i), from).gain;
  const long need = to - std::lround(from);
  const long average = need * 60 % sum == 0 ? need * 60 / sum : -1;
  return {std::lround(trainer), least, most, std::lround(from), to, (need + most - 1) / most, need / least, average};
}

// The rent of a ground of one and of two places, asked of the new stable
// with its one horse; taking two places costs the whole rent.
Numbers rentInPractice() {
  const long one = rentOffer(pick(1, 3), 0).horses;
  const long two = rentOffer(pick(2, 3), 0).horses;
  Stable s;
  s.pl().groundUnits = 0;
  s.rnd.add({pick(2, 3), top});
  s.con.enter();  // JA
  const float before = s.pl().cash;
  runUntilKeysRunOut([&] { trainHorses(s.ctx); });
  const long paid = std::lround(before - s.pl().cash);
  const long dearest = rentOffer(pick(2, 3), top).rent;
  return {one, rentOffer(pick(1, 3), 0).rent, rentOffer(pick(1, 3), top).rent, two, rentOffer(pick(2, 3), 0).rent,
          paid == dearest ? dearest : -1, s.pl().horseCount};
}

// Races of the first horse of a new stable, with its jockey, against the
// computer field the race entry draws for the purse the announcement
// draws, every question answered the plainest way. Seeded, so that every
// run of the check sees the same races.
struct FirstRaces {
  std::vector<int> turns;  // of each race, sorted
  int races = 0;
  int droppedOut = 0;      // of the horse
};
FirstRaces firstRaces(float condition, float strength) {
  FirstRaces out;
  const Stable stable;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    MemoryConsole con;
    GameRandom random(seed);
    ProgramEnv env{con, random, {}};
    RaceEntryContext entry(env);
    entry.state.prizeUnits = std::max(10, floorInt(random.next() * 100 + 1));  // the announcement's draw
    entry.playerEntryCount = 1;
    addComputerField(entry);
    RaceDayContext day(env);
    day.state.startRule = StartRule::Outsiders;
    day.state.advanceByChance = AdvanceRule::ByValue;
    day.race.starterCount = minStarters;
    for (int k = 1; k <= minStarters; ++k) {
      day.race.starter(k).entry = entry.field.at(static_cast<size_t>(k));
      day.race.starter(k).fieldNumber = k;
    }
    RaceEntry& horse = day.race.starter(1).entry;
    const Horse& first = stable.ctx.state.horse(1, 1);
    const Jockey& jockey = stable.ctx.state.jockey(1, 1);
    horse = playerStarter("BLITZ");
    horse.value = first.value;
    horse.trueForm = first.trueForm;
    horse.strength = strength;
    horse.condition = condition;
    horse.jockeyValue = jockey.value;
    horse.jockeyTrueForm = jockey.trueForm;
    computeOdds(day);
    int turns = 0;
    con.setKeySource([&]() -> std::string {
      if (testing::messageArea(con).rfind("Bitte Taste dr", 0) == 0) ++turns;  // each turn begins so
      return testing::steadyAnswer(con);
    });
    con.setKeyLimit(100000);
    setUpRace(day);
    for (int k = 1; k <= minStarters; ++k)
      if (day.race.starter(k).playerSteered() && day.race.starter(k).droppedOut != 0) ++out.droppedOut;
    out.turns.push_back(turns);
    ++out.races;
  }
  std::sort(out.turns.begin(), out.turns.end());
  return out;
}

Numbers aFirstRace() {
  const Numbers perTurn = everyTurn();  // the least and most condition a turn costs
  long sum = 0;
  for (int i = 0; i < 60; ++i) {
    RaceEntry e = computerStarter("WIND");
    sum += std::lround(e.condition - turn(e, 2, false, "", {gridDraw(i)}).entry.condition);
  }
  const long average = sum % 60 == 0 ? sum / 60 : -1;
  // Most races: all but the shortest and the longest tenth.
  const FirstRaces races = firstRaces(60, 50);
  const size_t n = races.turns.size();
  const long shortest = races.turns.at(n / 10);
  const long longest = races.turns.at(n - 1 - n / 10);
  const long typical = races.turns.at(n / 2);
  const long wholeRace = std::lround(typical * average / 10.0) * 10;  // "some 60": to the nearest ten
  return {shortest, longest, perTurn[0], perTurn[1], average, wholeRace};
}

// One race in how many, rounded, in which the horse drops out.
long oneIn(const FirstRaces& r) { return r.droppedOut > 0 ? std::lround(static_cast<double>(r.races) / r.droppedOut) : -1; }

Numbers droppingOut() {
  Stable s;
  const long least = admission()[2];  // condition and strength the entry asks
  const long firstStrength = std::lround(s.horse(1).strength);
  const FirstRaces atTheLeast = firstRaces(static_cast<float>(least), static_cast<float>(least));
  const FirstRaces withItsStrength = firstRaces(static_cast<float>(least), static_cast<float>(firstStrength));
  const long fit = 60;
  const FirstRaces trained = firstRaces(static_cast<float>(fit), static_cast<float>(least));
  const bool hardlyAny = trained.droppedOut * 50 < trained.races;
  return {least, least, 1, oneIn(atTheLeast), least, firstStrength, 1, oneIn(withItsStrength), hardlyAny ? fit : -1};
}

// Extending by one unit: the price is taken on the menu's choice, with no
// further question before the closing key; and what a new stable has.
Numbers extendingByOne() {
  Stable s;
  const float before = s.pl().cash;
  s.con.enter();     // 1
  s.con.type(" ");   // "Bitte Taste drücken."
  extendStables(s.ctx);
  const bool atOnce = s.con.keysLeft() == 0 && s.pl().stableUnits == 3;
  return {atOnce ? std::lround(before - s.pl().cash) : -1, std::lround(before)};
}

// ---------------------------------------------------------------------------
// The rows: German label, English label, the numbers the game gives.

struct Check {
  const char* german;
  const char* english;
  std::function<Numbers()> numbers;
};

const std::vector<Check>& checks() {
  static const std::vector<Check> all = [] {
    const auto start = [](size_t from, size_t count) {
      return [from, count] {
        const Numbers n = newStable();
        return Numbers(n.begin() + static_cast<long>(from), n.begin() + static_cast<long>(from + count));
      };
    };
    std::vector<Check> c{
        {"Barvermögen", "Cash", start(0, 1)},
        {"Trainingsgelände", "Training ground", start(1, 1)},
        {"Stallungen", "Stables", start(2, 1)},
        {"Trainer", "Trainer", start(3, 1)},
        {"Jockey", "Jockey", start(4, 2)},
        {"Erstes Pferd", "First horse", start(6, 6)},
        {"Zufallstag", "Chance event", dayOfChance},
        {"Tägliche Form", "Daily form", dailyForm},
        {"Angebotenes Pferd", "Horse on offer", offeredHorse},
        {"Kaufpreis", "Purchase price", purchasePrice},
        {"Verkaufsangebot", "Sale offer", saleOffer},
        {"Platz im Stall", "Room in the stable", roomInTheStable},
        {"Grenze der Bieter beim Ersteigern", "Bidders' limit when you buy", buyingLimit},
        {"Grenze der Bieter beim Versteigern", "Bidders' limit when you sell", sellingLimit},
        {"Erhöhung beim Ersteigern", "Raises when you buy", buyingRaises},
        {"Futter und Pflege", "Feed and care",
         [] { return Numbers{charge(1, [](Stable& s) { s.horses(2); }) / 2}; }},
        {"Unterhalt des Trainingsgeländes", "Upkeep of the training ground",
         [] { return Numbers{charge(2, [](Stable& s) { s.pl().groundUnits = 2; }) / 2}; }},
        {"Unterhalt der Stallungen", "Upkeep of the stables",
         [] { return Numbers{charge(3, [](Stable& s) { s.pl().stableUnits = 3; }) / 3}; }},
        {"Trainergehalt", "Trainer's salary",
         [] { return Numbers{charge(4, [](Stable& s) { s.pl().trainerValue = 3; }) / 3}; }},
        {"Jockeygehalt", "Jockeys' salary",
         [] {
           return Numbers{charge(5, [](Stable& s) {
                            s.pl().jockeyCount = 2;
                            s.jockey(1).value = 2;
                            s.jockey(2).value = 5;
                          }) /
                          7};
         }},
        {"Steuern", "Taxes", taxes},
        {"Ein neuer Stall in einer Woche", "A new stable's weekly costs",
         [] {
           Numbers n;
           for (int event = 1; event <= 5; ++event)
             if (const long c = charge(event); c != 0) n.push_back(c);
           return n;
         }},
        {"Zwangsverkauf von Gelände oder Stallung", "Forced sale of ground or stables", forcedSale},
        {"Neuanfang", "Fresh start", freshStart},
        {"Trainierbar", "Fit to train", fitToTrain},
        {"Pferde je Training auf eigenem Gelände", "Horses per training on your own ground", horsesOnOwnGround},
        {"Gemietetes Gelände", "Rented ground", rentedGround},
        {"Konditionstraining", "Condition training", conditionTraining},
        {"Start-, Sprint- und Endspurttraining", "Start, sprint and end-spurt training", skillTraining},
        {"Jockeys unter Vertrag", "Jockeys under contract", jockeysUnderContract},
        {"Neuer Jockey", "New jockey", newJockey},
        {"Entlassung eines Jockeys", "Dismissing a jockey", dismissingAJockey},
        {"Neuer Trainer", "New trainer", newTrainer},
        {"Erweiterung von Gelände oder Stallungen", "Extending ground or stables", extending},
        {"Weide", "Pasture", pasture},
        {"Weide von 9 Tagen", "Nine days on pasture", longPasture},
        {"Tierarzt", "Vet", vet},
        {"Dotierung", "Purse", purse},
        {"Meldungen je Spieler", "Entries per player", [] { return Numbers{maxEntriesPerPlayer}; }},
        {"Starterfeld", "Field",
         [] {
           const long most = maxPlayers * maxEntriesPerPlayer == maxStarters ? maxStarters : -1;
           return Numbers{minStarters, most, minStarters};
         }},
        {"Zulassung", "Admission", admission},
        {"Bewertung", "Rating", rating},
        {"Summe", "Sum", ratingSum},
        {"Wer wetten darf", "Who may bet", whoMayBet},
        {"Einsatz", "Stake", stake},
        {"PLATZ", "PLACE", placeBet},
        {"EINLAUF, alle drei in der richtigen Reihenfolge", "FORECAST, all three in the right order",
         [] { return forecast({1, 2, 3}); }},
        {"EINLAUF, zwei auf ihrem richtigen Platz", "FORECAST, two in their right places",
         [] { return forecast({1, 2, 4}); }},
        {"EINLAUF, alle drei unter den ersten drei", "FORECAST, all three among the first three",
         [] { return forecast({2, 3, 1}); }},
        {"EINLAUF, zwei unter den ersten drei", "FORECAST, two among the first three",
         [] { return forecast({2, 1, 4}); }},
        {"Schritte einer Runde", "Steps per turn", stepsOfATurn},
        {"Schritte beim Start", "Steps at the start", stepsAtTheStart},
        {"Ausgleich", "Limits on steps", eveningOut},
        {"Tempo", "Pace", pace},
        {"Start verbessern", "Improve the start", betterStart},
        {"Spurt", "Spurt", spurt},
        {"Peitsche", "Whip", whip},
        {"(E)ndspurt", "(E)nd spurt", endSpurt},
        {"(P)eitsche", "(W)hip", homeWhip},
        {"(B)eidem", "(B)oth", both},
        {"Jede Runde", "Every turn", everyTurn},
        {"Kurve", "Corner", corners},
        {"Verteilt wird", "Paid out", paidOut},
        {"6 bis 8", "6 to 8",
         [] { return Numbers{same({double(placeShare(6)), double(placeShare(7)), double(placeShare(8))})}; }},
        {"Wert des Pferdes", "Horse's value", horseValue},
        {"Wert des Jockeys", "Jockey's value", jockeyValue},
        {"Wert des Trainers", "Trainer's value", trainerValue},
        {"Gesundheit nach dem Rennen", "Health after the race", healthAfterTheRace},
        {"Grenzen", "Limits", limits},
        {"Der dritte Favorit (Quote 5) gewinnt", "The third favourite (odds 5) wins",
         [] { return Numbers{valueChange(6, 1, 3, 5)}; }},
        {"Der Favorit (Quote 2) wird Letzter", "The favourite (odds 2) comes last",
         [] { return Numbers{-valueChange(6, 6, 1, 2)}; }},
        {"Der größte Außenseiter (Quote 14) gewinnt", "The biggest outsider (odds 14) wins",
         [] { return Numbers{valueChange(6, 1, 6, 14)}; }},
        {"Kondition des ersten Pferdes", "The first horse's condition", firstHorsesCondition},
        {"Konditionstraining beim ersten Trainer", "Condition training with the first trainer",
         firstConditionTrainings},
        {"Miete eines Geländes", "Renting training ground", rentInPractice},
        {"Ein Rennen", "A race", aFirstRace},
        {"Ausscheiden", "Dropping out", droppingOut},
        {"Erweitern um eine Einheit", "Extending by one unit", extendingByOne},
    };
    for (size_t i = 0; i < oddsExample.size(); ++i) {
      const char* name = oddsExample[i].first.c_str();
      c.push_back({name, name, [i] { return oddsRow(i); }});
    }
    for (int place = 1; place <= 5; ++place) {
      static const char* const labels[] = {"", "1", "2", "3", "4", "5"};
      c.push_back({labels[place], labels[place], [place] { return Numbers{placeShare(place)}; }});
    }
    return c;
  }();
  return all;
}

struct Handbook {
  const char* file;
  const char* Check::*label;
};
const Handbook handbooks[] = {{"ANLEITUNG.md", &Check::german}, {"MANUAL.md", &Check::english}};

fs::path handbookPath(const char* file) { return fs::path(KORVEN_SOURCE_DIR) / "docs" / file; }

TEST(Handbooks, EveryNumberInTheirTablesIsTheGames) {
  for (const Check& check : checks()) {
    SCOPED_TRACE(check.english);
    const Numbers game = sorted(check.numbers());
    for (const Handbook& book : handbooks) {
      SCOPED_TRACE(book.file);
      std::vector<Numbers> found;
      for (const TableRow& row : tableRows(handbookPath(book.file)))
        if (row.label == check.*book.label) found.push_back(sorted(row.numbers));
      ASSERT_EQ(found.size(), 1u) << "the row \"" << check.*book.label << "\" must stand once";
      EXPECT_EQ(found[0], game);
    }
  }
}

// A new number in a table needs its check here, so that no number of the
// handbooks goes unchecked.
TEST(Handbooks, EveryTableRowWithANumberIsChecked) {
  for (const Handbook& book : handbooks) {
    SCOPED_TRACE(book.file);
    std::set<std::string> known;
    for (const Check& check : checks()) known.insert(check.*book.label);
    const std::vector<TableRow> rows = tableRows(handbookPath(book.file));
    EXPECT_GT(rows.size(), 50u) << "the tables were not read";
    for (const TableRow& row : rows) {
      if (row.numbers.empty()) continue;
      EXPECT_TRUE(known.count(row.label)) << "unchecked row: " << row.label;
    }
  }
}

TEST(Handbooks, NumbersAreReadAsTheLanguagesWriteThem) {
  EXPECT_EQ(numbersIn("2.000 DM je Pferd, 1.000.000 DM, 1:14, −20, +1 bis +5"),
            (Numbers{2000, 1000000, 1, 14, 20, 1, 5}));
  EXPECT_EQ(numbersIn("2,000 DM per horse; weeks 11, 21, 31; 25%"), (Numbers{2000, 11, 21, 31, 25}));
}

}  // namespace
}  // namespace korven
