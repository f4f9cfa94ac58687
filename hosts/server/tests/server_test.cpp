// The game server's rules without the network: the page's messages, the
// seats' codes and whose keys count, the keys-per-second limit, and a game
// on its thread with keys from two seats, parked and brought back.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "common/cp437.h"
#include "hosts/server/game.h"
#include "hosts/server/protocol.h"
#include "hosts/server/seats.h"
#include "support/fixtures.h"

namespace korven::server {
namespace {

using namespace std::chrono_literals;

TEST(PageMessages, KeysAndLanguagesAreReadAndAnythingElseIsMalformed) {
  struct Case {
    std::string message;
    bool valid;
    std::string key;
    int modifiers;
    bool repeat;
  };
  // A key message is "k", the modifiers, the repeat flag and the key, with one space between. The
  // key is all that follows the third space, so two spaces at the end mean the space bar and one
  // means no key. A lone \xc3 is refused as the first half of a two-byte UTF-8 character.
  const Case cases[] = {
      {"k 0 0 Enter", true, "Enter", 0, false},
      {"k 1 0 A", true, "A", 1, false},
      {"k 0 1 ArrowLeft", true, "ArrowLeft", 0, true},
      {"k 0 0  ", true, " ", 0, false},  // the space bar
      {"k 0 0 \xc3\xa4", true, "\xc3\xa4", 0, false},
      {"k 32 0 A", false, "", 0, false},
      {"k 0 2 A", false, "", 0, false},
      {"k -1 0 A", false, "", 0, false},
      {"k 0 0 ", false, "", 0, false},
      {"k 0 0 \x01", false, "", 0, false},
      {"k 0 0 \xc3", false, "", 0, false},
      {"k 0 0 " + std::string(33, 'x'), false, "", 0, false},
      {"k 0 0", false, "", 0, false},
      {"k00 0 A", false, "", 0, false},
      {"x 0 0 A", false, "", 0, false},
      {"", false, "", 0, false},
      {"l fr", false, "", 0, false},
      {std::string(maxMessageSize + 1, 'k'), false, "", 0, false},
  };
  for (const Case& c : cases) {
    const std::optional<PageMessage> m = readPageMessage(c.message);
    // Stops at the first wrong verdict and prints the message that caused it.
    ASSERT_EQ(m.has_value(), c.valid) << c.message;
    if (!m) continue;
    EXPECT_EQ(m->kind, PageMessage::Kind::Key);
    EXPECT_EQ(m->key, c.key);
    EXPECT_EQ(m->modifiers, c.modifiers);
    EXPECT_EQ(m->repeat, c.repeat);
  }
  EXPECT_EQ(readPageMessage("l en")->language, Language::English);
  EXPECT_EQ(readPageMessage("l de")->language, Language::German);
}

TEST(PageMessages, TheScreenGoesWholeThenAsItsChangedCellsInUnicode) {
  ScreenBuffer before;
  ScreenBuffer after = before;
  after.at(1, 1) = Cell{static_cast<unsigned char>(U'Ä'_cp437), 14, 1};
  // Row 25, column 80 is cell 24 * 80 + 79 = 1999, the last of the screen. Its quotation mark also
  // tests the escaping in JSON.
  after.at(25, 80) = Cell{'"', 7, 0};
  after.locate(3, 4);
  EXPECT_EQ(changedCells(before, after, 5),
            "{\"t\":\"screen\",\"whole\":0,\"v\":5,\"cells\":[0,\"\xc3\x84\",14,1,1999,\"\\\"\",7,0],\"cursor\":[3,4,0]}");
  // The whole screen lists its cells in order without their numbers. Searching backwards from
  // position 0 can match at the very start alone, so this compares the beginning and leaves the
  // rest open.
  const std::string whole = wholeScreen(after, 6);
  EXPECT_EQ(whole.rfind("{\"t\":\"screen\",\"whole\":1,\"v\":6,\"cells\":[\"\xc3\x84\",14,1,\" \",7,0,", 0), 0u);
  EXPECT_EQ(jsonString("a\nb\\"), "\"a\\u000ab\\\\\"");
}

// The terminal's seat sends its keys as the page would, and the server
// reads each back as the very key.
TEST(PageMessages, AGameKeyGoesAsThePageWouldSendIt) {
  // Ctrl and Alt travel as modifiers 2 and 4 beside the plain key's name, and characters outside
  // ASCII as UTF-8.
  const struct {
    Key key;
    const char* message;
  } cases[] = {
      {Key::control(keys::enter), "k 0 0 Enter"},
      {Key::control(keys::backspace), "k 0 0 Backspace"},
      {Key::ofByte('a'), "k 0 0 a"},
      {Key::ofByte(' '), "k 0 0  "},
      {Key::ofByte(static_cast<unsigned char>(U'ä'_cp437)), "k 0 0 \xc3\xa4"},
      {Key::extended(keys::left), "k 0 0 ArrowLeft"},
      {Key::extended(keys::ctrlLeft), "k 2 0 ArrowLeft"},
      {Key::extended(keys::altDel), "k 4 0 Delete"},
      {Key::extended(keys::function(5)), "k 0 0 F5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pageMessageOf(c.key), c.message);
    ASSERT_TRUE(readPageMessage(c.message));
  }
  // An empty key has no message.
  EXPECT_FALSE(pageMessageOf(Key()));
}

TEST(Seats, CodesAreLongRandomAndEachSeatHasItsOwn) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string code = newCode();
    ASSERT_EQ(code.size(), 32u);  // 128 bits
    EXPECT_TRUE(seen.insert(code).second);
  }
  const std::string host = newCode();
  std::array<CodeHash, maxPlayers> hashes{};
  // Player p's hash stands at index p - 1, the order that seatOf() expects.
  for (int p = 1; p <= maxPlayers; ++p) hashes[static_cast<size_t>(p - 1)] = hashOf(seatCode(host, p));
  for (int p = 1; p <= maxPlayers; ++p) {
    EXPECT_EQ(seatCode(host, p).size(), 32u);
    EXPECT_EQ(seatOf(hashes, seatCode(host, p)), p);
  }
  EXPECT_EQ(seatCode(host, 1), host);
  EXPECT_NE(seatCode(host, 2), seatCode(host, 3));
  EXPECT_FALSE(seatOf(hashes, newCode()));
  EXPECT_FALSE(seatOf(hashes, ""));
  EXPECT_FALSE(seatOf(hashes, seatCode(newCode(), 2)));  // a seat of another game
  EXPECT_TRUE(isGameName(newGameName()));
  // This and the next text are both 16 characters long, so they pass the length check and fail on
  // their characters: dots and slashes here, capital letters there.
  EXPECT_FALSE(isGameName("../../etc/passwd"));
  EXPECT_FALSE(isGameName("0123456789ABCDEF"));
}

TEST(Seats, AKeyCountsOnlyAtItsSeatsQuestions) {
  struct Case {
    int whose, seat;
    bool may;
  };
  // A plain number stands for that player's own question. Even the host may not answer for player
  // 2, as the pair 2, 1 shows.
  const Case cases[] = {
      {KeyOffer::anyone, 1, true}, {KeyOffer::anyone, 3, true}, {KeyOffer::host, 1, true},
      {KeyOffer::host, 2, false},  {2, 2, true},                {2, 1, false},
      {4, 3, false},               {1, 1, true},
  };
  for (const Case& c : cases) EXPECT_EQ(mayAnswer(c.whose, c.seat), c.may) << c.whose << " " << c.seat;
}

TEST(Seats, ABurstOfKeysIsFineAFloodIsNot) {
  KeyRate rate;
  auto t = KeyRate::Clock::now();
  // A player's pace for a minute.
  for (int i = 0; i < 600; ++i) {
    t += 100ms;
    ASSERT_TRUE(rate.take(t));
  }
  // The clock stands still here, so nothing is refilled and exactly the burst of 60 passes. The
  // bound of 1000 ends the loop should the limit fail.
  KeyRate flood;
  int taken = 0;
  while (flood.take(t) && taken < 1000) ++taken;
  EXPECT_EQ(taken, static_cast<int>(KeyRate::burst));
  // The refused key took no token, and one second brings back 30.
  EXPECT_TRUE(flood.take(t + 1s));  // it comes back with time
}

// A game on its thread, watched by the test: the view after each key wait.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = newCode();
    Game::create(folder.path() / "g", host);
    options.seed = 7;
    // Short, so that the parking test needn't wait long.
    options.parkAfter = 100ms;
    // The game has no callback for changes here; the tests poll view() instead.
    game = std::make_unique<Game>("0123456789abcdef", folder.path() / "g", *Game::readSeats(folder.path() / "g"), options,
                                  nullptr);
  }

  // Waits until the game waits with a screen that shows the text.
  GameView waitFor(const std::string& text) {
    // Screen cells hold CP437 bytes, so the wanted text is converted before the comparison. It
    // must stand within one row, as rows are searched one by one.
    const std::string wanted = utf8ToCp437(text);
    // Up to 1000 rounds with a pause of 5 ms, so at least five seconds pass before it gives up.
    for (int i = 0; i < 1000; ++i) {
      const GameView v = game->view();
      if (v.waiting) {
        for (int r = 1; r <= screenRows; ++r) {
          std::string row;
          for (int c = 1; c <= screenColumns; ++c) row += static_cast<char>(v.screen.at(r, c).ch);
          if (row.find(wanted) != std::string::npos) return v;
        }
      }
      std::this_thread::sleep_for(5ms);
    }
    // This marks the test as failed but doesn't stop it; the caller gets the view as it is then.
    ADD_FAILURE() << "not reached: " << text;
    return game->view();
  }
  void type(const std::string& text, int seat) {
    for (const char c : text) {
      game->give(Key::ofByte(static_cast<unsigned char>(c)), seat);
      std::this_thread::sleep_for(2ms);
    }
  }

  testing::ScratchFolder folder;
  std::string host;
  GameOptions options;
  // Declared after the folder and so destroyed before it: the game is gone when its folder's
  // object goes.
  std::unique_ptr<Game> game;
};

const Key enter = Key::control(keys::enter);
const Key right = Key::extended(keys::right);

TEST_F(GameTest, TheHostPlaysTheNewGameAndEachPlayerHisOwnTurn) {
  game->watch();
  EXPECT_EQ(waitFor("M A R V E N T A").offer.whose, KeyOffer::anyone);
  EXPECT_TRUE(game->give(enter, 2));  // anyone may take the title away
  EXPECT_EQ(waitFor("wieder aufnehmen").offer.whose, KeyOffer::host);
  EXPECT_FALSE(game->give(right, 2));  // the resume question is the host's
  // Counts refused keys. The Enter of seat 2 at the title was accepted and isn't among them.
  EXPECT_EQ(game->keysDropped(), 1);
  game->give(right, 1);
  game->give(enter, 1);
  waitFor("Pferderennsport");
  game->give(enter, 1);
  waitFor("Ihnen übernommen");
  // This key makes it a game for two players; the next test leaves it out and enters just one.
  game->give(right, 1);
  game->give(enter, 1);
  waitFor("Name von Spieler  1");
  // There are two entries for each player, so the third, BERND, is the second player's name and is
  // found at names[1] below.
  type("ANNA\rBLITZ\rBERND\rDONNER\r", 1);
  waitFor("EINGABEN OKAY?");
  game->give(enter, 1);
  const GameView turn = waitFor("Noch 6 Tag(e)");
  EXPECT_EQ(turn.offer.whose, 1);
  ASSERT_EQ(turn.names.size(), 2u);
  EXPECT_EQ(turn.names[1].substr(0, 5), "BERND");
  EXPECT_FALSE(game->give(Key::ofByte('1'), 2));
  // The second refused key of the test, after the one at the resume question.
  EXPECT_EQ(game->keysDropped(), 2);
  // The refused key has not moved the game on: it still waits for player 1.
  EXPECT_EQ(game->view().offer.whose, 1);
}

TEST_F(GameTest, AGameWhoseProgramFailsSaysSoAndRunsAgainAtTheNextConnection) {
  // The week's first draw finds no value: the stable program fails there.
  game.reset();
  options.random = [] { return std::make_unique<ScriptedRandom>(); };
  game = std::make_unique<Game>("0123456789abcdef", folder.path() / "g", *Game::readSeats(folder.path() / "g"), options,
                                nullptr);
  game->watch();
  waitFor("M A R V E N T A");
  game->give(enter, 1);
  waitFor("wieder aufnehmen");
  game->give(right, 1);
  game->give(enter, 1);
  waitFor("Pferderennsport");
  game->give(enter, 1);
  waitFor("Ihnen übernommen");
  game->give(enter, 1);
  waitFor("Name von Spieler  1");
  type("ANNA\rBLITZ\r", 1);
  waitFor("EINGABEN OKAY?");
  game->give(enter, 1);
  // Waits up to 400 rounds of 5 ms, about two seconds. If time runs out the loop just ends, and
  // the check after it reports the state.
  for (int i = 0; i < 400 && game->view().state != GameView::State::Failed; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(game->view().state, GameView::State::Failed);
  // The next seat that connects brings it back from its folder: the new
  // game was saved with its names, so it goes to its week and fails there
  // again, without a title in between.
  game->unwatch();
  game->watch();
  // Ends at any state other than Running, so a game that parked instead of failing shows up at
  // once in the check below.
  for (int i = 0; i < 400 && game->view().state == GameView::State::Running; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(game->view().state, GameView::State::Failed);
  game->stop();
}

TEST_F(GameTest, AGameNobodyWatchesIsParkedAndComesBackWhenASeatConnects) {
  game->watch();
  waitFor("M A R V E N T A");
  game->unwatch();
  // Parking is due after 100 ms without a watcher; 200 rounds of 5 ms allow about ten times that.
  for (int i = 0; i < 200 && game->view().state != GameView::State::Parked; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(game->view().state, GameView::State::Parked);
  game->watch();
  // Checked without a wait: watch() itself must have set the state before it returns.
  EXPECT_EQ(game->view().state, GameView::State::Running);
  // The title appears again, so the game really runs and waits for a key, beyond what its state
  // says.
  waitFor("M A R V E N T A");
  game->stop();
}

}  // namespace
}  // namespace korven::server
