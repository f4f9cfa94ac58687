// A stop at any moment, in a real terminal, costs at most the key being
// pressed: the programs are killed (SIGKILL) at a key wait of a new game's
// week, in the middle of a race with a bet placed, at a result screen and
// at the end question. Each new start (the title and JA where the game
// shows them) comes back to the very screen of the stop, with its text and
// colours, and played on with the same answers it ends with the same files
// as a run that was never stopped.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/savestore.h"
#include "support/e2e.h"
#include "support/fixtures.h"
#include "support/raceday_field.h"
#include "support/ring_play.h"

namespace korven {
namespace {

namespace fs = std::filesystem;
using testing::has;
using testing::settled;
using testing::TmuxSession;
using Files = std::map<std::string, std::string>;

// The keys a patient player gives each screen of these games: no action in
// the week, ZURÜCK at the market and the auction, every message taken, a
// win bet of 5 on the first horse, the race's questions answered plainly,
// "N" (go on) at the end. Keys of one menu or one entry go together.
std::vector<std::string> answer(const std::string& screen) {
  std::string lines;
  for (int row = 19; row <= 22; ++row) lines += testing::cut(screen, row, 2, 27) + "\n";
  if (has(lines, "verbessern (j)a (n)ein ?") || has(lines, "einen Spurt einlegen?") ||
      has(lines, "einsetzen (j)a (n)ein ?") || has(lines, "(B)eidem oder (N)ormal"))
    return {"n"};
  if (has(lines, "(V)orrücken")) return {"v"};
  if (has(lines, "nach (I)nnen wechseln")) return {"i"};
  if (has(lines, "nach (A)ußen wechseln")) return {"a"};
  if (has(screen, "Stelle beenden? (J)a (N)ein")) return {"n"};
  if (has(screen, "BITTE WÄHLEN")) return {"0"};
  if (has(screen, "riskieren (in TDM)?")) return {"5", "Enter"};
  if ((has(screen, "P F E R D E M A R K T") || has(screen, "P F E R D E A U K T I O N")) && has(screen, "ZURÜCK"))
    return {"Left", "Enter"};
  return {"Enter"};
}

// The keys for the screen that has settled, each sent again until the
// program has taken it: a key taken goes into the journal (or, when it leads
// to a save, the journal begins anew), so the journal changes; a key sent
// while the program is still busy is dropped by the wait that follows.
void step(TmuxSession& s, const fs::path& folder) {
  using namespace std::chrono_literals;
  for (const std::string& key : answer(s.screenText())) {
    for (int attempt = 0;; ++attempt) {
      ASSERT_LT(attempt, 5) << "the key " << key << " is never taken\n" << s.screenText();
      const std::string before = readWholeFile(folder / journalFileName);
      s.sendKey(key);
      const auto end = std::chrono::steady_clock::now() + 3s;
      bool taken = false;
      while (!taken && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(10ms);
        taken = readWholeFile(folder / journalFileName) != before;
      }
      if (taken) break;
    }
  }
}

// The whole screen with its colours: each character with the colours its
// cell has, as the escape sequences of the capture set them (tmux writes
// the same colours in more than one way, so these are read, not compared);
// a blank shows its background alone.
std::string coloured(TmuxSession& s) {
  settled(s);
  const std::string all = s.colouredScreen();
  std::string cells;
  std::string fg = "39", bg = "49";
  for (size_t i = 0; i < all.size();) {
    if (all[i] == '\x1b' && i + 1 < all.size() && all[i + 1] == '[') {
      const size_t end = all.find('m', i);
      if (end == std::string::npos) break;
      std::string codes = all.substr(i + 2, end - i - 2) + ";";
      for (size_t at = 0, semi; (semi = codes.find(';', at)) != std::string::npos; at = semi + 1) {
        const std::string code = codes.substr(at, semi - at);
        if (code.empty() || code == "0") fg = "39", bg = "49";
        else if (code[0] == '3' || code[0] == '9') fg = code;
        else if (code[0] == '4' || (code.size() == 3 && code[0] == '1')) bg = code;
      }
      i = end + 1;
      continue;
    }
    if (all[i] == '\n') {
      cells += '\n';
      ++i;
      continue;
    }
    size_t len = 1;
    while (i + len < all.size() && (static_cast<unsigned char>(all[i + len]) & 0xC0) == 0x80) ++len;
    const std::string ch = all.substr(i, len);
    cells += ch + "{" + (ch == " " ? std::string("-") : fg) + "," + bg + "}";
    i += len;
  }
  return cells;
}

// The title and JA, where a start shows them.
void pastTheTitle(TmuxSession& s) {
  ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
  settled(s);
  s.sendKey("Space");
  ASSERT_TRUE(s.waitFor("wieder aufnehmen")) << s.screenText();
  settled(s);
  s.sendKey("Enter");  // JA
}

void copyFolder(const fs::path& from, const fs::path& to) {
  for (const auto& e : fs::directory_iterator(from))
    if (e.is_regular_file()) fs::copy_file(e.path(), to / e.path().filename());
}

class EndToEndJournal : public testing::EndToEndTest {
 protected:
  // Plays from a copy of the prepared folder with the player's answers until
  // the screen shows `until`: the coloured screen at each key wait, and the
  // folder then. With stopAt > 0 the program is killed at that key wait and
  // started again, and the screen it comes back to is checked.
  struct Played {
    std::vector<std::string> screens;  // with their colours
    std::vector<std::string> texts;
    Files files;
  };
  Played play(const fs::path& prepared, bool title, const std::string& until, int stopAt = 0) {
    testing::ScratchFolder folder;
    copyFolder(prepared, folder.path());
    Played p;
    auto session = std::make_unique<TmuxSession>(testing::gameProgram("KORVEN1.EXE", folder.path()));
    if (title) pastTheTitle(*session);
    for (int wait = 1; wait < 200; ++wait) {
      const std::string shown = coloured(*session);
      p.screens.push_back(shown);
      p.texts.push_back(session->screenText());
      if (has(p.texts.back(), until)) break;
      if (wait == stopAt) {
        const pid_t pid = session->programPid();
        EXPECT_GT(pid, 0);
        ::kill(pid, SIGKILL);
        EXPECT_EQ(session->waitForExit(), 128 + SIGKILL);
        session = std::make_unique<TmuxSession>(testing::gameProgram("KORVEN1.EXE", folder.path()));
        if (title) pastTheTitle(*session);
        const std::string back = coloured(*session);
        EXPECT_EQ(back, shown) << "the new start is not at the screen of the stop\n"
                               << session->screenText() << "\nwas:\n"
                               << p.texts.back();
      }
      step(*session, folder.path());
    }
    p.files = testing::filesIn(folder.path());
    return p;
  }
};

TEST_F(EndToEndJournal, AKilledWeekComesBackAtItsVeryKey) {
  // A new game typed in, killed at once in its week's first screen: that
  // folder is where every run below begins.
  testing::ScratchFolder prepared;
  {
    TmuxSession s(testing::gameProgram("KORVEN1.EXE", prepared.path()));
    ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
    for (const char* key : {"Space", "Right", "Enter", "Space", "Right", "Enter"}) {
      settled(s);
      s.sendKey(key);
    }
    for (const char* name : {"Anna\r", "Blitz\r", "Bernd\r", "Donner\r"}) {
      settled(s);
      s.type(name);
    }
    ASSERT_TRUE(s.waitFor("EINGABEN OKAY?")) << s.screenText();
    settled(s);
    s.sendKey("Enter");  // JA
    ASSERT_TRUE(s.waitFor("BITTE WÄHLEN")) << s.screenText();
    ::kill(s.programPid(), SIGKILL);
    ASSERT_EQ(s.waitForExit(), 128 + SIGKILL);
  }
  const Played whole = play(prepared.path(), true, "Bitte wählen Sie Ihr Pferd");
  ASSERT_GT(whole.screens.size(), 17u);
  ASSERT_TRUE(has(whole.texts.back(), "Bitte wählen Sie Ihr Pferd")) << whole.texts.back();
  for (int stop : {3, 9, 17}) {
    SCOPED_TRACE(::testing::Message() << "killed at key wait " << stop);
    const Played stopped = play(prepared.path(), true, "Bitte wählen Sie Ihr Pferd", stop);
    EXPECT_EQ(stopped.screens, whole.screens);
    EXPECT_EQ(stopped.files, whole.files);
  }
}

// Where in the race day the program is killed.
enum class RaceStop { SeventhQuestion, ResultScreen, EndQuestion };
struct RaceStopCase {
  const char* label;
  RaceStop stop;
};
void PrintTo(const RaceStopCase& c, std::ostream* os) { *os << c.label; }

class EndToEndJournalRace : public EndToEndJournal, public ::testing::WithParamInterface<RaceStopCase> {};

TEST_P(EndToEndJournalRace, AKilledRaceDayComesBackAtItsVeryKey) {
  testing::ScratchFolder prepared;
  GameState game = testing::blitzGame();
  game.player(1).cash = 100000;
  ASSERT_TRUE(saveForHandOver(game, testing::blitzField(), FieldCount{1, 5}, prepared.path()));
  const Played whole = play(prepared.path(), true, "Noch 6 Tag(e) bis zum Rennen.");
  ASSERT_TRUE(has(whole.texts.back(), "Noch 6 Tag(e)")) << whole.texts.back();
  // The 7th question of the race, once the bet is placed; a result screen;
  // the end question.
  int raceStart = 0, result = 0, end = 0;
  for (size_t i = 0; i < whole.texts.size(); ++i) {
    const std::string& s = whole.texts[i];
    if (raceStart == 0 && has(s, "VORRÜCKEN")) raceStart = static_cast<int>(i) + 1;
    if (result == 0 && has(s, "Besitzer: ANNA")) result = static_cast<int>(i) + 1;
    if (end == 0 && has(s, "Stelle beenden? (J)a (N)ein")) end = static_cast<int>(i) + 1;
  }
  ASSERT_GT(raceStart, 0);
  ASSERT_GT(result, raceStart + 7);
  ASSERT_GT(end, result);
  const int stop = GetParam().stop == RaceStop::SeventhQuestion ? raceStart + 6
                   : GetParam().stop == RaceStop::ResultScreen  ? result
                                                                : end;
  const Played stopped = play(prepared.path(), true, "Noch 6 Tag(e) bis zum Rennen.", stop);
  EXPECT_EQ(stopped.screens, whole.screens);
  EXPECT_EQ(stopped.files, whole.files);
}

INSTANTIATE_TEST_SUITE_P(Stops, EndToEndJournalRace,
                         ::testing::Values(RaceStopCase{"SeventhQuestion", RaceStop::SeventhQuestion},
                                           RaceStopCase{"ResultScreen", RaceStop::ResultScreen},
                                           RaceStopCase{"EndQuestion", RaceStop::EndQuestion}),
                         [](const ::testing::TestParamInfo<RaceStopCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korven
