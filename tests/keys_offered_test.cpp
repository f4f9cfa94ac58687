// Every key wait tells the host which keys it accepts, so that a phone can
// play with buttons alone: single waits with their offers, and whole weeks
// and race days played only with offered keys.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "common/ring.h"
#include "common/screen.h"
#include "management/context.h"
#include "management/management.h"
#include "raceday/context.h"
#include "raceday/lanes.h"
#include "raceday/raceday.h"
#include "raceday/track.h"
#include "raceentry/raceentry.h"
#include "support/fixtures.h"
#include "support/race_field.h"

namespace korven {

// Lets EXPECT_EQ compare two offers. All three parts count, so the same keys with and without
// Enter are different offers.
bool operator==(const KeyOffer& a, const KeyOffer& b) {
  return a.kind == b.kind && a.keys == b.keys && a.enterToo == b.enterToo;
}

// gtest finds this through the namespace of KeyOffer, so it must stay in korven and outside the
// unnamed namespace; a failed comparison then shows the offers in readable form.
std::ostream& operator<<(std::ostream& out, const KeyOffer& o) {
  return out << "kind " << static_cast<int>(o.kind) << " keys \"" << o.keys << "\"" << (o.enterToo ? " and Enter" : "");
}

namespace {

using Kind = KeyOffer::Kind;
// For the kinds that name no keys of their own; waits that take particular letters or digits are
// compared with choiceOf instead.
KeyOffer offerOf(Kind kind) { return KeyOffer{kind, "", false}; }

// One row of the table: run must reach a single wait that key is enough to end, since nothing else
// is queued for it.
struct Wait {
  const char* what;
  std::function<void(testing::RaceDay&)> run;  // answers with the scripted key
  std::string key;
  KeyOffer offer;
};

TEST(KeysOffered, EachWaitOffersTheKeysItTakes) {
  const RaceEntry own = testing::playerHorse("BLITZ");
  const Wait waits[] = {
      {"a key wait", [](testing::RaceDay& t) { Kit(t.console).waitKey(); }, " ", offerOf(Kind::AnyKey)},
      {"a menu across (JA/NEIN)", [](testing::RaceDay& t) { Kit(t.console).confirm(stablePanel); }, "\r", offerOf(Kind::MenuAcross)},
      {"a menu down", [](testing::RaceDay& t) { Kit(t.console).choose({"EINS", "ZWEI"}, Down{.row = 5, .column = 5}); },
       "\r", offerOf(Kind::MenuDown)},
      {"a name", [](testing::RaceDay& t) { Kit(t.console).editLine(5, 5, 12, nameSet); }, "\r", offerOf(Kind::TextField)},
      {"an amount", [](testing::RaceDay& t) { Kit(t.console).editLine(5, 5, 9, digitsSet); }, "\r", offerOf(Kind::NumberField)},
      {"a stake", [](testing::RaceDay& t) { readStake(t.ctx, 21, 62); }, "\r", offerOf(Kind::NumberField)},
      {"a lane question with the way out blocked", [&own](testing::RaceDay& t) {
         // The lane question needs a field to look at: two starters, the second one cell ahead of
         // the first (21 against 20), before chooseMove asks for starter 1.
         t.race.starterCount = 2;
         t.starter(1).entry = own;
         testing::placeStarter(t.race, 1, cellTenths(20), 1, 2);
         t.starter(2).entry = testing::computerHorse("STEIN");
         testing::placeStarter(t.race, 2, cellTenths(21), 1, 3);
         chooseMove(t.ctx, 1);
       }, "v", choiceOf("VI")},
      {"the end of the race day", [](testing::RaceDay& t) {
         t.ctx.state.playerCount = 1;
         endRaceDay(t.ctx);
       }, "n", choiceOf("JN")},
  };
  for (const Wait& w : waits) {
    testing::RaceDay t;
    // The key is queued before the wait runs, because run returns only once it has been answered.
    // The offer is read afterwards, so it is the last one made.
    t.console.key(w.key);
    w.run(t);
    EXPECT_EQ(t.console.offer(), w.offer) << w.what;
    EXPECT_EQ(t.console.waitsWithoutOffer(), 0) << w.what;
  }
}

TEST(KeysOffered, TheMainMenuOffersItsDigitsAndEnter) {
  testing::TestEnv t;
  ManagementContext ctx(t.env);
  t.console.key("9");  // not on the menu: the question stays
  t.console.enter();
  // The 9 is passed over and the Enter behind it ends the question with 0.
  EXPECT_EQ(mainMenuChoice(ctx), 0);
  EXPECT_EQ(t.console.offer(), choiceOf("01234567", true));
  EXPECT_EQ(t.console.waitsWithoutOffer(), 0);
}

// A player who presses only the keys a wait offers, as on the page's
// buttons: any of them, Enter more often, so that fields end.
std::string thumb(const KeyOffer& offer, std::mt19937_64& rng) {
  // Takes one character by remainder, so from must not be empty: with "JN", an even draw gives J
  // and an odd one N.
  auto pick = [&](const std::string& from) { return std::string(1, from[rng() % from.size()]); };
  const std::string enter = keys::plain(keys::enter);
  // Drawn for every kind, even where it goes unused. One draw in three means Enter, so a field
  // gets two characters on average before it ends; a Choice without enterToo ignores it.
  const bool enterNow = rng() % 3 == 0;
  switch (offer.kind) {
    case Kind::AnyKey: return " ";
    case Kind::MenuAcross: return enterNow ? enter : keys::extended(rng() % 2 ? keys::left : keys::right);
    case Kind::MenuDown: return enterNow ? enter : keys::extended(rng() % 2 ? keys::up : keys::down);
    case Kind::Choice: return offer.enterToo && enterNow ? enter : pick(offer.keys);
    case Kind::TextField: return enterNow ? enter : pick("ABCXYZ");
    case Kind::NumberField: return enterNow ? enter : pick("0123456789.");
  }
  // Reached only by a kind that has no case above, as each case returns.
  return enter;
}

TEST(KeysOffered, OfferedKeysAlonePlayWeeksAndRaceDays) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    testing::ScratchFolder folder;
    GameState s;
    std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}, {padName("BERND"), padName("WIND")}}};
    startNewGame(s, names, 2);
    // The programs get only the console, the random source and the folder, so the new game has to
    // be in the folder before the first one runs.
    ASSERT_TRUE(saveForHandOver(s, Program::Management, NextProgram::Management, folder.path()));
    MemoryConsole console;
    std::mt19937_64 rng(seed);
    // The key is chosen from the offer standing at that moment. The keys have a generator of their
    // own, so choosing them uses up none of the game's random numbers.
    console.setKeySource([&] { return thumb(console.offer(), rng); });
    GameRandom random(seed);
    ProgramEnv env{console, random, folder.path()};
    int raceDays = 0;
    NextProgram next = NextProgram::Management;
    while (raceDays < 3) {
      // The limit counts from the keys read so far and is renewed for each program: after 5000
      // keys it stands at 25000.
      console.setKeyLimit(console.keysRead() + 20000);
      switch (next) {
        case NextProgram::Management: next = runManagement(env); break;
        case NextProgram::RaceEntry: next = runRaceEntry(env); break;
        case NextProgram::RaceDay:
          next = runRaceDay(env);
          ++raceDays;
          break;
        // Random keys can also leave the game; this does not count as a race day, and play goes on
        // from the same folder.
        case NextProgram::End: next = NextProgram::Management; break;  // the players start again
      }
    }
    EXPECT_EQ(console.waitsWithoutOffer(), 0) << "seed " << seed;
  }
}

}  // namespace
}  // namespace korven
