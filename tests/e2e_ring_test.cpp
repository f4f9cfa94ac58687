// The whole ring of the three programs in a real terminal: a new game for
// one player, his week with condition training on rented ground, the race
// entry, a win bet, the race with every question answered, the result and
// the settlement, "N" into the next week without the title; a second week
// and race, "J", the shell's screen back; and a new start that resumes the
// saved game. The data files and the record of the next program are
// checked at every hand-over.
//
// The draws are the programs' own, so the test copes with whatever the days
// and the race bring and computes what must follow from what it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/datafiles.h"
#include "common/gamestate.h"
#include "common/numbers.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/screen.h"
#include "support/fixtures.h"
#include "support/e2e.h"
#include "support/ring_play.h"

namespace korven {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::ScratchFolder;
using testing::TmuxSession;

using testing::cut;
using testing::has;
using testing::press;
using testing::pressWhenSettled;
using testing::settled;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// "   100,000" or "-5,000" -> the number; commas and blanks dropped.
long amountOf(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',' && c != ' ') digits += c;
  return digits.empty() ? 0 : std::stol(digits);
}

// The number that follows a text on the screen, 0 when it is not there.
long numberAfter(const std::string& screen, const std::string& text) {
  const size_t at = screen.find(text);
  if (at == std::string::npos) return 0;
  return std::atol(screen.c_str() + at + text.size());
}

constexpr const char* playerName = "ANNA";
constexpr const char* horseName = "BLITZ";
// A rent above this buys too few trainings for the money of two weeks.
constexpr long dearestRent = 20000;
constexpr float stakeDm = 1000;

// One place of the result table.
struct Placed {
  std::string name;  // 20 characters
  bool droppedOut = false;
  long prize = 0;
  int odds = 0;
};

class EndToEndRing : public testing::EndToEndTest {
 protected:

  static bool pressUntilShown(TmuxSession& s, const std::string& key, const std::string& text) {
    return pressWhenSettled(s, key, [&](const std::string& now) { return has(now, text); });
  }
  static bool pressUntilGone(TmuxSession& s, const std::string& key, const std::string& text) {
    return pressWhenSettled(s, key, [&](const std::string& now) { return !has(now, text); });
  }

  // The property panel's cash, when the status screen shows it.
  static std::optional<long> shownCash(const std::string& screen) {
    if (!has(screen, "BARVERMÖGEN")) return std::nullopt;
    return amountOf(cut(screen, 5, 16, 10));
  }
  // KON of the first horse line on the status screen.
  static int shownCondition(const std::string& screen) { return std::atoi(cut(screen, 7, 59, 3).c_str()); }

  static constexpr std::array<const char*, 4> chargeTitles{"F U T T E R K O S T E N", "S T A L L U N G E N",
                                                            "T R A I N E R G E H A L T", "J O C K E Y G E H A L T"};

  // What must stay after a rent so that the cash never falls to 0: the
  // charges still to come up to the last race, and a bet on each race day.
  // Trainer and jockey may gain value in the first race.
  static long reserve(int week, const std::set<std::string>& charged, const std::string& status) {
    const long trainer = std::atol(cut(status, 10, 14, 3).c_str());
    const long jockey = std::atol(cut(status, 14, 14, 3).c_str());
    const long charges[] = {2000, 2 * 2500, 500 * trainer, 250 * jockey};
    long due = static_cast<long>(stakeDm);
    for (size_t i = 0; i < chargeTitles.size(); ++i)
      if (charged.count(chargeTitles[i]) == 0) due += charges[i];
    if (week == 1) due += 2000 + 2 * 2500 + 500 * (trainer + 30) + 250 * (jockey + 30) + static_cast<long>(stakeDm);
    return due;
  }

  void newGame(TmuxSession& s) {
    ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, "Enter", "wieder aufnehmen ?")) << s.screenText();
    s.sendKey("Right");  // NEIN: a new game
    ASSERT_TRUE(pressUntilShown(s, "Enter", "Pferderennsport für vier")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, "Enter", "Ihnen übernommen werden?")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, "Enter", "Name von Spieler  1")) << s.screenText();  // one player
    settled(s);
    s.type("anna");
    ASSERT_TRUE(pressUntilShown(s, "Enter", "Wie soll Ihr Pferd")) << s.screenText();
    settled(s);
    s.type("blitz");
    ASSERT_TRUE(pressUntilShown(s, "Enter", "EINGABEN OKAY?")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, "Enter", "Noch 6 Tag(e) bis zum Rennen.")) << s.screenText();
  }

  // Six days, each with a condition training where a ground can be rented,
  // and whatever the day brings after it; ends at the race announcement.
  void playWeek(TmuxSession& s, int week) {
    std::set<std::string> charged;  // the week's charges met so far
    int daysLeft = 7;
    int conditionBefore = 0;
    const auto deadline = Clock::now() + 40s;
    testing::UnknownScreen unknown;
    for (;;) {
      ASSERT_LT(Clock::now(), deadline) << s.screenText();
      const std::string screen = settled(s);
      if (const auto c = shownCash(screen)) cash = static_cast<float>(*c);
      if (has(screen, "P F E R D E R E N N E N")) break;
      ASSERT_FALSE(has(screen, "Was möchten Sie verkaufen?")) << "no forced sale: rent keeps a reserve\n"
                                                                      << screen;

      if (has(screen, "BITTE WÄHLEN") && has(screen, "(0) KEINE AKTION")) {
        const int day = static_cast<int>(numberAfter(screen, "Noch "));
        ASSERT_EQ(day, daysLeft - 1) << screen;
        daysLeft = day;
        ASSERT_TRUE(press(s, "1", screen)) << s.screenText();  // TRAINING
        continue;
      }
      if (has(screen, "Trainingsgelände frei.") || has(screen, "nicht genug Bargeld.")) {
        ASSERT_TRUE(press(s, "Space", screen)) << s.screenText();
        continue;
      }
      if (has(screen, "Möchten Sie mieten?")) {
        const long rent = numberAfter(screen, "betragen DM");
        ASSERT_GE(rent, 1000) << screen;
        if (rent > dearestRent || static_cast<long>(cash) - rent <= reserve(week, charged, screen))
          s.sendKey("Right");  // NEIN
        ASSERT_TRUE(press(s, "Enter", screen)) << s.screenText();
        continue;
      }
      if (has(screen, "Bitte geben Sie die Art des Trainings an:")) {
        ASSERT_TRUE(press(s, "2", screen)) << s.screenText();  // Kondition
        continue;
      }
      if (has(screen, "KONDITIONSTRAINING") && has(screen, "Bitte Taste drücken.")) {
        // A trainer of value t gives floor(r x t / 2 + t / 10) points: 1 to 5
        // for the first trainer, whose value the first race changes.
        const int trainer = std::atoi(cut(screen, 10, 14, 3).c_str());
        const int gained = shownCondition(screen) - conditionBefore;
        const int least = trainer / 10;
        const int most = (6 * trainer - 1) / 10;  // the largest whole number below 6t / 10
        EXPECT_TRUE((gained >= least && gained <= most) || shownCondition(screen) == 99)
            << "trainer " << trainer << ", gained " << gained << "\n" << screen;
        ++conditionTrainings;
        ASSERT_TRUE(press(s, "Space", screen)) << s.screenText();
        continue;
      }
      if (has(screen, "KONDITIONSTRAINING") && has(screen, "Wählen Sie ein Pferd aus.")) {
        conditionBefore = shownCondition(screen);
        ASSERT_TRUE(press(s, "Enter", screen)) << s.screenText();
        continue;
      }
      if (has(screen, "KONDITIONSTRAINING") && has(screen, "maximal  0 Pferd(e)")) {
        // The horse is not healthy enough after its race.
        ASSERT_TRUE(press(s, "Space", screen)) << s.screenText();
        continue;
      }
      if (testing::leftMarketOrAuction(s, screen)) continue;
      // The charges and the debt warning wait for a key.
      if (has(screen, "Bitte Taste drücken")) {
        for (const char* title : chargeTitles)
          if (has(screen, title)) charged.insert(title);
        ASSERT_TRUE(press(s, "Space", screen)) << s.screenText();
        continue;
      }
      // Nothing known: the program is still busy, or the screen is new to
      // this test; give it a few seconds.
      ASSERT_TRUE(unknown.bearable(screen)) << "unexpected screen\n" << screen;
    }
    EXPECT_EQ(daysLeft, 1);
  }

  // The announcement with both rules, up to the race entry's screen.
  void announce(TmuxSession& s, bool favourites, bool byChance, long& prize) {
    ASSERT_TRUE(pressUntilShown(s, "Space", "GROSSEN PREIS der ORMINA")) << s.screenText();
    prize = numberAfter(s.screenText(), "ist mit DM");
    ASSERT_TRUE(pressUntilShown(s, "Space", "Startpositionen bekommen ?")) << s.screenText();
    if (favourites) s.sendKey("Right");
    ASSERT_TRUE(pressUntilShown(s, "Enter", "entscheident sein?")) << s.screenText();
    if (byChance) s.sendKey("Right");
    s.sendKey("Enter");
    // One more key after the second choice; then the save and the race entry.
    ASSERT_TRUE(pressUntilShown(s, "Space", "Bitte wählen Sie Ihr Pferd")) << s.screenText();
  }

  // The race entry: the horse with jockey 1 when it is fit, else the
  // refusal and WEITER. Ends at the odds table.
  void enter(TmuxSession& s, bool fit) {
    settled(s);
    EXPECT_EQ(s.text(7, 32, 10), "BLITZ     ");
    if (fit) {
      ASSERT_TRUE(pressUntilShown(s, "Enter", "Bitte wählen Sie den Jockey")) << s.screenText();
      ASSERT_TRUE(pressUntilShown(s, "Enter", "W E T T Q U O T E N")) << s.screenText();
    } else {
      ASSERT_TRUE(pressUntilShown(s, "Enter", "Das Pferd ist für das Ren-")) << s.screenText();
      ASSERT_TRUE(pressUntilGone(s, "Space", "Das Pferd ist für das Ren-")) << s.screenText();
      s.sendKey("Down");  // WEITER
      ASSERT_TRUE(pressUntilShown(s, "Enter", "W E T T Q U O T E N")) << s.screenText();
    }
    ASSERT_TRUE(s.waitFor("Welche Wettform möchten Sie, ANNA")) << s.screenText();
  }

  // SIEG with stake 1 on the first starter of the table.
  void bet(TmuxSession& s) {
    ASSERT_TRUE(pressUntilShown(s, "Enter", "Auf welches Pferd setzen Sie?")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, "Enter", "riskieren (in TDM)? ->")) << s.screenText();
    settled(s);
    s.type("1");
    ASSERT_TRUE(pressUntilShown(s, "Enter", "PFERD      K KR KO ST SP EN")) << s.screenText();
  }

  // The race up to "RENNEN BEENDET", every question answered.
  void race(TmuxSession& s, std::vector<std::string>& arrived) {
    ASSERT_NO_FATAL_FAILURE(testing::playRace(s, 0, questionsAnswered));
    // The result list in the infield: " 1. " and the name, one row a place.
    for (int row = 8; row <= 15; ++row) {
      const std::string line = s.text(row, 40, 24);
      if (line.substr(0, 4) != " " + std::to_string(row - 7) + ". ") break;
      arrived.push_back(line.substr(4, 20));
    }
  }

  // Result table, the owner block of the horse if it ran, the settlement;
  // ends at the end-of-day question. Adds prize and payout to the cash.
  void resultAndSettlement(TmuxSession& s, const RaceField& field, int starters, int prizeUnits, bool ran,
                           const std::string& betName, const std::vector<std::string>& arrived) {
    ASSERT_TRUE(pressUntilShown(s, "Space", "Alle Pferde haben das Rennen beendet.")) << s.screenText();
    ASSERT_TRUE(pressUntilShown(s, "Space", "Platz                      Gewinn    Quote")) << s.screenText();
    settled(s);

    const long purse = static_cast<long>(prizeUnits) * 1000;
    const long shares[] = {45, 25, 15, 10, 5, 0, 0, 0};
    std::vector<Placed> places;
    std::set<std::string> tableNames;
    std::set<std::string> fieldNames;
    for (int e = 1; e <= starters; ++e) fieldNames.insert(field[static_cast<size_t>(e)].name);
    for (int m = 1; m <= starters; ++m) {
      SCOPED_TRACE(m);
      const int row = m + 3;
      EXPECT_EQ(s.text(row, 4, 1), std::to_string(m));
      Placed p;
      p.name = s.text(row, 8, 20);
      tableNames.insert(p.name);
      p.droppedOut = s.text(row, 28, 13) == "ausgeschieden";
      if (!p.droppedOut) {
        p.prize = std::atol(s.text(row, 28, 6).c_str());
        EXPECT_EQ(s.text(row, 35, 6), "DM  1:");
        p.odds = std::atoi(s.text(row, 41, 2).c_str());
        EXPECT_EQ(p.prize, purse * shares[m - 1] / 100);
        // The arrivals hold the first places in their order.
        ASSERT_LE(m, static_cast<int>(arrived.size()));
        EXPECT_EQ(p.name, arrived[static_cast<size_t>(m - 1)]);
      }
      places.push_back(p);
    }
    EXPECT_EQ(tableNames, fieldNames);
    EXPECT_EQ(static_cast<int>(arrived.size()),
              static_cast<int>(std::count_if(places.begin(), places.end(), [](const Placed& p) { return !p.droppedOut; })));

    if (ran) {
      ASSERT_TRUE(s.waitFor("Besitzer: ANNA")) << s.screenText();
      settled(s);
      const auto mine = std::find_if(places.begin(), places.end(), [](const Placed& p) { return p.name == padName(horseName); });
      ASSERT_NE(mine, places.end());
      const int m = static_cast<int>(mine - places.begin()) + 1;
      EXPECT_EQ(s.text(4, 46, 20), padName(horseName));
      if (mine->droppedOut) {
        EXPECT_EQ(s.text(5, 46, 18), "ist ausgeschieden.");
      } else {
        EXPECT_EQ(trimmed(s.text(5, 46, 32)), "hat als " + std::to_string(m) + ". das Ziel erreicht.");
        EXPECT_EQ(trimmed(s.text(7, 46, 32)), "von DM " + std::to_string(mine->prize));
        cash += static_cast<float>(mine->prize);
      }
      // The horse line as it goes back to the stable.
      Horse& back = horseAfterRace.emplace();
      back.value = static_cast<float>(std::atoi(s.text(19, 33, 4).c_str()));
      back.strength = static_cast<float>(std::atoi(s.text(19, 41, 2).c_str()));
      back.condition = static_cast<float>(std::atoi(s.text(19, 47, 2).c_str()));
      back.health = static_cast<float>(std::atoi(s.text(19, 63, 2).c_str()));
      EXPECT_EQ(s.text(19, 14, 20), padName(horseName));
      EXPECT_EQ(s.text(13, 46, 20), "Bitte Taste drücken.");
      ASSERT_TRUE(pressUntilGone(s, "Space", "Besitzer: ANNA")) << s.screenText();
    }

    ASSERT_TRUE(s.waitFor("Wetteinsatz:  1000 DM")) << s.screenText();
    settled(s);
    EXPECT_EQ(s.text(3, 46, 4), playerName);
    EXPECT_EQ(s.text(7, 46, 14), "Wettform: SIEG");
    EXPECT_EQ(s.text(9, 46, 20), betName);
    // A horse that dropped out never wins a bet.
    if (places[0].name == betName && !places[0].droppedOut) {
      const long payout = static_cast<long>(stakeDm) * places[0].odds;
      EXPECT_EQ(s.text(16, 14, 33), "Gratuliere, Sie haben gewonnen!!!");
      EXPECT_EQ(trimmed(s.text(19, 14, 53)), "bekommen Sie DM " + std::to_string(payout) + " ausgezahlt.");
      cash += static_cast<float>(payout);
    } else {
      EXPECT_EQ(s.text(16, 14, 32), "Leider haben Sie nicht gewonnen.");
    }
    ASSERT_TRUE(pressUntilShown(s, "Space", "Stelle beenden? (J)a (N)ein")) << s.screenText();
  }

  // One week and its race day, up to the end-of-day question.
  void weekAndRace(TmuxSession& s, int week, bool favourites, bool byChance) {
    SCOPED_TRACE("week " + std::to_string(week));
    ASSERT_NO_FATAL_FAILURE(playWeek(s, week));
    long prize = 0;
    ASSERT_NO_FATAL_FAILURE(announce(s, favourites, byChance, prize));

    // Hand-over 1: the week's save, read by the race entry.
    const std::string players = readWholeFile(folder.path() / playerFileName);
    ASSERT_EQ(players.size(), 5u * playerRecordLength);
    EXPECT_EQ(players[0], 'N');
    const GameState afterWeek = loadGameState(Program::Management, folder.path());
    EXPECT_EQ(afterWeek.continueFlag, ContinueFlag::GoOn);
    EXPECT_EQ(dueProgram(folder.path()), NextProgram::RaceEntry);
    EXPECT_EQ(afterWeek.raceCounter, week);
    EXPECT_EQ(afterWeek.playerCount, 1);
    EXPECT_EQ(afterWeek.startRule, favourites ? StartRule::Favourites : StartRule::Outsiders);
    EXPECT_EQ(afterWeek.advanceByChance, byChance ? AdvanceRule::ByChance : AdvanceRule::ByValue);
    EXPECT_EQ(afterWeek.prizeUnits * 10000L, prize);
    EXPECT_EQ(afterWeek.player(1).cash, cash) << "the cash last shown on the status screen";
    const Horse& h = afterWeek.horse(1, 1);
    EXPECT_EQ(h.name, padName(horseName));
    const bool fit = h.racesRun < 50 && h.pastureDays <= 0 && h.health >= 50 && h.condition >= 40 && h.strength >= 40;
    ASSERT_NO_FATAL_FAILURE(enter(s, fit));

    // Hand-over 2: the race entry's save and the race files.
    EXPECT_EQ(readWholeFile(folder.path() / playerFileName).substr(0, 1), " ");
    EXPECT_EQ(dueProgram(folder.path()), NextProgram::RaceDay);
    const GameState afterEntry = loadGameState(Program::RaceDay, folder.path());
    EXPECT_EQ(afterEntry.raceCounter, week);
    EXPECT_EQ(afterEntry.jockey(1, 1).rideEntry, fit ? 1 : 0);
    EXPECT_EQ(afterEntry.horse(1, 1).racesRun, h.racesRun + (fit ? 1 : 0));
    EXPECT_EQ(afterEntry.player(1).cash, cash);
    EXPECT_EQ(afterEntry.prizeUnits, std::max(afterWeek.prizeUnits, 30));
    RaceField field;
    FieldCount count;
    readRaceFiles(field, count, folder.path());
    EXPECT_EQ(count.playerEntryCount, fit ? 1 : 0);
    EXPECT_EQ(count.computerEntryCount, fit ? 5 : 6);
    ASSERT_EQ(count.starterCount(), 6);
    if (fit) {
      EXPECT_EQ(field[1].name, padName(horseName));
      EXPECT_EQ(field[1].controlMark, padName(horseName));
      EXPECT_EQ(field[1].entryLetter.substr(0, 1), "A");
    }
    for (int e = 1; e <= 6; ++e) EXPECT_EQ(s.text(6 + e, 3, 15), field[static_cast<size_t>(e)].name.substr(0, 15));

    horseAfterRace.reset();
    const std::string betName = field[1].name;
    ASSERT_NO_FATAL_FAILURE(bet(s));
    cash -= stakeDm;
    std::vector<std::string> arrived;
    ASSERT_NO_FATAL_FAILURE(race(s, arrived));
    ASSERT_NO_FATAL_FAILURE(
        resultAndSettlement(s, field, count.starterCount(), afterEntry.prizeUnits, fit, betName, arrived));
    if (fit) ++racesRun;
  }

  // Hand-over 3: the race day's save.
  void checkRaceDaySave(char flag, int week) {
    const std::string players = readWholeFile(folder.path() / playerFileName);
    ASSERT_EQ(players.size(), 5u * playerRecordLength);
    EXPECT_EQ(players[0], flag);
    const GameState st = loadGameState(Program::Management, folder.path());
    EXPECT_EQ(st.continueFlag, decodeContinueFlag(flag));
    // The race that was run is never due again.
    EXPECT_EQ(dueProgram(folder.path()), flag == 'N' ? NextProgram::Management : NextProgram::End);
    EXPECT_EQ(st.raceCounter, week);
    EXPECT_EQ(st.player(1).cash, cash);
    EXPECT_EQ(st.player(1).name, padName(playerName));
    EXPECT_EQ(st.horse(1, 1).racesRun, racesRun);
    if (horseAfterRace) {
      EXPECT_EQ(st.horse(1, 1).value, horseAfterRace->value);
      EXPECT_EQ(st.horse(1, 1).strength, horseAfterRace->strength);
      EXPECT_EQ(st.horse(1, 1).condition, horseAfterRace->condition);
      EXPECT_EQ(st.horse(1, 1).health, horseAfterRace->health);
    }
  }

  float cash = 100000;
  int conditionTrainings = 0;
  int questionsAnswered = 0;
  int racesRun = 0;
  std::optional<Horse> horseAfterRace;  // from the owner block, when it ran
};

TEST_F(EndToEndRing, TwoWeeksAndRacesThenStopAndResume) {
  {
    TmuxSession s(options());
    ASSERT_NO_FATAL_FAILURE(newGame(s));
    EXPECT_EQ(s.text(2, 13, 4), playerName);  // typed this run: centred

    ASSERT_NO_FATAL_FAILURE(weekAndRace(s, 1, true, true));
    // "N": saved, and the next week starts at once, without the title.
    ASSERT_TRUE(pressUntilGone(s, "n", "Stelle beenden?")) << s.screenText();
    // No second key here: it would answer the first day's main menu.
    bool title = false;
    const auto end = Clock::now() + 15s;
    std::string now;
    do {
      now = s.screenText();
      title = title || has(now, "M A R V E N T A") || has(now, "wieder aufnehmen ?");
      if (has(now, "Noch 6 Tag(e) bis zum Rennen.") && has(now, "BITTE WÄHLEN")) break;
      std::this_thread::sleep_for(20ms);
    } while (Clock::now() < end);
    ASSERT_TRUE(has(now, "BITTE WÄHLEN")) << now;
    EXPECT_FALSE(title);
    ASSERT_NO_FATAL_FAILURE(checkRaceDaySave('N', 1));
    settled(s);
    EXPECT_EQ(s.text(2, 5, 4), playerName);  // read from the file: not centred
    EXPECT_EQ(s.text(5, 16, 10), formatPattern("##,###,###", {cash}));

    ASSERT_NO_FATAL_FAILURE(weekAndRace(s, 2, false, false));
    // "J": saved, the program ends and leaves the shell's screen.
    ASSERT_TRUE(pressUntilGone(s, "j", "Stelle beenden?")) << s.screenText();
    EXPECT_EQ(s.waitForExit(), 0);
    EXPECT_FALSE(s.modesBefore().empty());
    EXPECT_EQ(s.modesAfter(), s.modesBefore());
    const std::string shell = s.screenText();
    EXPECT_FALSE(has(shell, "Bitte einen Moment warten")) << shell;
    EXPECT_FALSE(has(shell, "┌")) << "no frame of the game is left\n" << shell;
    ASSERT_NO_FATAL_FAILURE(checkRaceDaySave('J', 2));
  }
  RecordProperty("conditionTrainings", conditionTrainings);
  RecordProperty("questionsAnswered", questionsAnswered);

  // A new start offers the saved game; JA shows the saved money.
  const GameState saved = loadGameState(Program::Management, folder.path());
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
  ASSERT_TRUE(pressUntilShown(s, "Enter", "wieder aufnehmen ?")) << s.screenText();
  EXPECT_EQ(s.text(7, 22, 36), " Möchten Sie ein gespeichertes Spiel");
  ASSERT_TRUE(pressUntilShown(s, "Enter", "BITTE WÄHLEN")) << s.screenText();  // JA
  settled(s);
  EXPECT_EQ(s.text(2, 40, 29), "Noch 6 Tag(e) bis zum Rennen.");
  EXPECT_EQ(s.text(2, 5, 4), playerName);
  EXPECT_EQ(s.text(5, 16, 10), formatPattern("##,###,###", {saved.player(1).cash}));
  EXPECT_EQ(saved.player(1).cash, cash);
  EXPECT_EQ(s.text(7, 32, 10), "BLITZ     ");
}

}  // namespace
}  // namespace korven
