// The check of a saved game: every save the game writes passes, at the
// extremes of every field and in each program's flavour; files it could
// never have written are named with the reason.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/racefiles.h"
#include "common/ring.h"
#include "common/savecheck.h"
#include "common/screen.h"
#include "support/fixtures.h"

namespace korven {
namespace {

using testing::ScratchFolder;

// Four full stables; every number at the low or the high end of what the
// game writes for it, the names made of every character a name may have.
GameState extremeGame(bool high) {
  // Starting a new game first fills the whole state, and the loops then overwrite it, so a field
  // this function doesn't set keeps what startNewGame gave it. The names passed are blank because
  // each player is renamed below.
  GameState s;
  std::array<NewPlayer, maxPlayers> names{};
  startNewGame(s, names, 4);
  s.raceCounter = high ? 10 : 0;
  s.startRule = high ? StartRule::Favourites : StartRule::Unset;
  s.advanceByChance = high ? AdvanceRule::ByChance : AdvanceRule::Unset;
  s.prizeUnits = high ? 100 : 0;
  // The names are cut out of one long string holding the set's characters in upper case, so
  // different players and horses try different parts of the set.
  const std::string letters = upperCaseName(nameSet);
  for (int p = 1; p <= maxPlayers; ++p) {
    Player& pl = s.player(p);
    // The modulo keeps the start inside the string, so substr can't throw and yields at least one
    // character. A piece cut near the end of the string may be shorter than 12, and padName brings
    // it to the field's width.
    pl.name = padName(letters.substr(static_cast<size_t>(p) * 12 % letters.size(), 12));
    // At the low end players 2 and 4 are deep in debt while players 1 and 3 own a quarter, so both
    // a long negative amount and a fraction below one go through the cash field.
    pl.cash = high ? 999999999.0f : (p % 2 == 0 ? -999999999.0f : 0.25f);
    pl.groundUnits = high ? 10 : 0;
    pl.stableUnits = high ? 10 : 0;
    // A trainer's range begins at 1, not 0, so the low end has to be 1 for a player in the game.
    pl.trainerValue = high ? 100 : 1;
    // The low end gives players 1 to 4 the counts 0, 1, 2 and 3, so an empty stable and partly
    // filled ones are all covered. The jockeys start at 1 because a player without one is
    // rejected.
    pl.horseCount = high ? horsesPerPlayer : p - 1;
    pl.jockeyCount = high ? jockeysPerPlayer : 1;
    pl.debtStatus = high ? 2 : 0;
    for (int k = 1; k <= horsesPerPlayer; ++k) {
      Horse& h = s.horse(p, k);
      // Each slot is reset before the count is looked at. Slots beyond the count must stay in this
      // default state, because the check reports whatever stands after the last horse.
      h = Horse{};
      if (k > pl.horseCount) continue;
      h.name = padName(letters.substr(static_cast<size_t>(k) * 5 % letters.size(), 20));
      // The two arrays are matched by position: races run up to 50, value 100, form 10, true form
      // 10, strength 100, condition 99, the three skills 10, health 100, pasture days 9. A field
      // added to one needs its number at the same place in the other.
      const float top[] = {50, 100, 10, 10, 100, 99, 10, 10, 10, 100, 9};
      float* fields[] = {&h.racesRun, &h.value, &h.form, &h.trueForm, &h.strength, &h.condition,
                         &h.startSkill, &h.sprintSkill, &h.endSpurtSkill, &h.health, &h.pastureDays};
      for (size_t f = 0; f < std::size(fields); ++f) *fields[f] = high ? top[f] : 0;
      // The loop above has just set it to 0, but an existing horse is worth at least 1, so this
      // line must come after the loop.
      if (!high) h.value = 1;
    }
    for (int k = 1; k <= jockeysPerPlayer; ++k) {
      Jockey& j = s.jockey(p, k);
      // The same pattern as for the horses: reset first, then fill up to the count, so that unused
      // slots are empty in the file.
      j = Jockey{};
      if (k > pl.jockeyCount) continue;
      j.value = high ? 100 : 1;
      j.form = j.trueForm = high ? 10 : 0;
      j.rideEntry = high ? 8 : 0;
    }
  }
  return s;
}

// Saves into a scratch folder and reads the files back as bytes by name. The result is built
// before the folder goes out of scope, so callers can alter the bytes without touching a disk.
// EXPECT is used because ASSERT can't stand in a function that returns a value.
SaveFiles savedBy(const GameState& s, Program writer) {
  ScratchFolder folder;
  EXPECT_TRUE(saveGameState(s, writer, folder.path()));
  return readSaveFiles(folder.path());
}

// The race files of a field with the given player entries, at their extremes.
void addRaceFiles(SaveFiles& files, int playerEntries, bool high) {
  RaceField field{};
  // Computer horses fill the field up to six starters: 0 player entries bring 6, 2 bring 4, 5
  // bring 1, and from 6 entries on there are none.
  const int computer = playerEntries < 6 ? 6 - playerEntries : 0;
  for (int k = 1; k <= playerEntries + computer; ++k) {
    // Starters are numbered from 1, so element 0 of the field keeps its zero state and is not a
    // starter.
    RaceEntry& e = field[static_cast<size_t>(k)];
    const bool player = k <= playerEntries;
    e.name = padName(player ? "PFERD " + std::to_string(k) : "GOOD BOY       ");
    // A player's entry carries its own horse's name as the mark, a computer horse the common mark.
    // The check compares this with the entry's place in the field, so the two kinds can't be
    // swapped.
    e.controlMark = player ? e.name : padName(computerMark);
    // Player entries are lettered in order, entry 1 with A and entry 8 with H; computer horses all
    // have X.
    e.entryLetter = player ? std::string(1, static_cast<char>('A' + k - 1)) : "X";
    for (float* f : {&e.value, &e.strength, &e.jockeyValue}) *f = high ? 100 : 0;
    for (float* f : {&e.trueForm, &e.startSkill, &e.sprintSkill, &e.endSpurtSkill, &e.jockeyTrueForm}) *f = high ? 10 : 0;
    e.condition = high ? 99 : 0;
    e.present = 1;
  }
  // The two files are added together because the check wants them as a pair, and the counts
  // written to one must agree with the starters in the other.
  files[raceFileName] = encodeRaceField(field);
  files[fieldCountFileName] = encodeFieldCount({playerEntries, computer});
}

// Guards against a check that is too strict: two extremes, three writers and three field sizes
// give 18 saves, each looked at without and then with its race files.
TEST(SaveCheck, EverySaveTheGameWritesPasses) {
  for (const bool high : {false, true})
    for (Program writer : {Program::Management, Program::RaceEntry, Program::RaceDay})
      for (int entries : {0, 5, 8}) {
        // The trace adds the combination to a failure's output, as the assertions inside the loops
        // look the same for all 18.
        SCOPED_TRACE(::testing::Message() << (high ? "high" : "low") << ", writer " << static_cast<int>(writer)
                                          << ", " << entries << " entries");
        GameState s = extremeGame(high);
        s.continueFlag = high ? ContinueFlag::GoOn : ContinueFlag::Stop;
        SaveFiles files = savedBy(s, writer);
        // A save without race files is complete too, so the check has to pass here before they are
        // added.
        EXPECT_EQ(checkSavedGame(files), std::vector<SaveProblem>{});
        // The entry counts 0, 5 and 8 give fields of 6 computer horses, 5 player and 1 computer
        // horse, and 8 player horses, which covers both ends and the mixed case.
        addRaceFiles(files, entries, high);
        EXPECT_EQ(checkSavedGame(files), std::vector<SaveProblem>{});
      }
  // A save with its record, as the ring leaves it.
  ScratchFolder folder;
  ASSERT_TRUE(saveForHandOver(extremeGame(true), Program::Management, NextProgram::RaceEntry, folder.path()));
  // Four files are the player, horse and jockey files and the record of the hand-over. The check
  // must accept the record beside the game's own files.
  EXPECT_EQ(readSaveFiles(folder.path()).size(), 4u);
  EXPECT_EQ(checkSavedGame(readSaveFiles(folder.path())), std::vector<SaveProblem>{});
}

TEST(SaveCheck, AFolderWithoutAGameHasNothingToReport) {
  // No files at all is not a damaged save. A missing file is reported when other files of the game
  // are there, as the case HorseFileMissing shows.
  EXPECT_EQ(checkSavedGame({}), std::vector<SaveProblem>{});
  // A record without any of the three game files doesn't count as a game either, so nothing is
  // reported as missing.
  EXPECT_EQ(checkSavedGame({{dueRecordFileName, "ENDE 0123456789abcdef\n"}}), std::vector<SaveProblem>{});
}

// A good save, and one change to its bytes: what the check says.
struct Damage {
  // Serves three purposes: the name of the test case, the text printed on a failure and the key
  // into englishReasons. It must therefore be unique, made of letters and digits, and present in
  // that map.
  const char* label;
  // Works on the files in memory and may drop one, change its length or overwrite bytes. It must
  // cause exactly one problem, or the test's count of 1 fails.
  std::function<void(SaveFiles&)> change;
  // The file the problem is reported under, which need not be the one changed: without the pair's
  // counts file, WETTE.DAT is named although it is the one that isn't there.
  const char* file;
  const char* reason;  // UTF-8
};
// GoogleTest finds this function by the argument's type and prints the label instead of the
// struct's raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.label; }

// Carries no state of its own; each case builds a new save, so changes can't leak from one case to
// the next.
class DamagedSave : public ::testing::TestWithParam<Damage> {};

// The reasons of the cases below in English, by the cases' labels.
const std::map<std::string, std::string> englishReasons{
    {"HorseFileMissing", "The file is missing."},
    {"PlayerFileMissing", "The file is missing."},
    {"PlayerFileCutShort", "The file is 200 bytes long, not 235."},
    {"JockeyFileTooLong", "The file is 158 bytes long, not 156."},
    {"NoPlayers", "The number of players is 0, not 1 to 4."},
    {"FivePlayers", "The number of players is 5, not 1 to 4."},
    {"RaceCounterEleven", "The race counter is 11, not 0 to 10."},
    {"PrizeBelowTen", "The prize money is 9, not 10 to 100."},
    {"FlagOfAnotherKind", "The flag for going on is not J, N or blank."},
    {"ReservedBytesWritten", "The header has foreign characters."},
    {"ElevenHorses", "Player 2: number of horses is 11, not 0 to 10."},
    {"NoJockey", "Player 3: number of jockeys is 0, not 1 to 3."},
    {"BlankPlayerName", "Player 1: the name is missing."},
    {"ControlByteInAName", "Player 1: the name has foreign characters."},
    {"LettersInTheCash", "Player 4: cash \"12AB\" is not a number."},
    {"CashOfLetters", "Player 2: cash \"abc\" is not a number."},
    {"CashBeyondItsField", "Player 2: cash is 3.4E38, more than the field can hold."},
    {"RaceCounterOfLetters", "The race counter \"x\" is not a number."},
    {"BlankJockeyForm", "Player 1, jockey 1: form is blank."},
    {"ALetterAfterTheHealth", "Player 1, horse 2: health \"50x\" is not a number."},
    {"TwoNumbersInAForm", "Player 1, horse 2: form \"5 5\" is not a number."},
    {"AnExponentWithoutDigits", "Player 1, horse 2: strength \"5e\" is not a number."},
    {"AControlByteIsShownAsAQuestionMark", "Player 1, horse 2: form \"5?\" is not a number."},
    {"NotANumberAfterTheLastHorse", "Player 2, horse 4: value \"nan\" is not a number."},
    {"HalfAPlayersEntry", "The number of the players' horses is 2.5, not 0 to 8."},
    {"InfinityInTheRaceFile", "Entry 2: value \"inf\" is not a number."},
    {"HealthOfTwoHundredFifty", "Player 1, horse 2: health is 250, not 0 to 100."},
    {"NegativeStrength", "Player 4, horse 10: strength is -5, not 0 to 100."},
    {"HalfARace", "Player 1, horse 1: races run is .5, not 0 to 50."},
    {"AHorseAfterTheLast", "Player 2, horse 5: not empty after the last horse."},
    {"JockeyValueZero", "Player 1, jockey 1: value is 0, not 1 to 100."},
    {"AJockeyAfterTheLast", "Player 2, jockey 3: not empty after the last jockey."},
    {"RaceFileAlone", "The file is missing; it belongs with RENNEN.DAT."},
    {"TooFewComputerHorses", "The number of computer horses is 3, not 4."},
    {"OddsInTheRaceFile", "Entry 3: odds field is 7, not 0."},
    {"ComputerHorseWithAPlayersMark", "Entry 4: the owner's mark is wrong."},
    {"StarterAfterTheField", "Entry 9: not empty after the last starter."},
};

// Sets the bytes of a field in one record of a file.
void put(SaveFiles& files, const char* file, int recordLength, int record, size_t offset, const std::string& text) {
  // Records count from 1 and offsets from 0. In the horse file, player p's horse k is record (p -
  // 1) * 10 + k, so player 2's horse 4 is record 14 and its value starts at 13 * 57 + 20 = 761. In
  // the player file, record 1 is the header and player p is record p + 1. As many bytes are
  // replaced as are written, so the file keeps its length as long as the text ends inside it.
  files[file].replace(static_cast<size_t>((record - 1) * recordLength) + offset, text.size(), text);
}

// A good save of four players, player 2 with three horses and two jockeys,
// and the race files of two player entries.
SaveFiles goodSave() {
  // Starts from full stables and cuts player 2 down, which gives the cases both full and empty
  // slots to damage.
  GameState s = extremeGame(true);
  s.player(2).horseCount = 3;
  s.player(2).jockeyCount = 2;
  // Lowering the count alone would leave horses 4 to 10 written after the last one, and the check
  // would report them. The third jockey is cleared for the same reason.
  for (int k = 4; k <= horsesPerPlayer; ++k) s.horse(2, k) = Horse{};
  s.jockey(2, 3) = Jockey{};
  SaveFiles files = savedBy(s, Program::Management);
  // Two player entries bring four computer horses: entries 1 and 2 belong to players, 3 to 6 to
  // the computer, and the later ones are empty.
  addRaceFiles(files, 2, true);
  // Makes sure that the save is faultless before it is damaged, so the one problem found later
  // comes from the change.
  EXPECT_EQ(checkSavedGame(files), std::vector<SaveProblem>{});
  return files;
}

TEST_P(DamagedSave, IsNamedWithItsReason) {
  SaveFiles files = goodSave();
  GetParam().change(files);
  const std::vector<SaveProblem> problems = checkSavedGame(files);
  // Has to be an ASSERT, since the next lines read element 0. One problem also means that a fault
  // doesn't bring further reports about the same or another file.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, GetParam().file);
  EXPECT_EQ(cp437ToUtf8(problems[0].reason), GetParam().reason);
  // Counted on the CP437 bytes, where a character is one byte, so the limit is 60 characters on
  // the screen. After the conversion to UTF-8 an umlaut would count as two.
  EXPECT_LE(problems[0].reason.size(), 60u);
  // The same reason in English, on the same line of the report.
  const std::vector<SaveProblem> english = checkSavedGame(files, Language::English);
  ASSERT_EQ(english.size(), 1u);
  EXPECT_EQ(english[0].file, GetParam().file);
  // A label without an entry in the map makes at() throw, so a new case fails until its English
  // reason is added too.
  EXPECT_EQ(cp437ToUtf8(english[0].reason), englishReasons.at(GetParam().label));
  EXPECT_LE(english[0].reason.size(), 60u);
}

// The numbers follow from the record layout. A player file is 5 * 47 = 235 bytes, a jockey file 12
// * 13 = 156, or 158 with a line end added. Two player entries call for 4 computer horses, so 3 is
// wrong. 3.4E38 is readable as a number and is refused for its size, while "nan" and "inf" are
// refused as no numbers, even in an empty slot such as player 2's horse 4. The function at the end
// names each case by its label.
INSTANTIATE_TEST_SUITE_P(
    SaveCheck, DamagedSave,
    ::testing::Values(
        Damage{"HorseFileMissing", [](SaveFiles& f) { f.erase(horseFileName); }, "PFERDE.DAT", "Die Datei fehlt."},
        Damage{"PlayerFileMissing", [](SaveFiles& f) { f.erase(playerFileName); }, "SPIELER.DAT", "Die Datei fehlt."},
        Damage{"PlayerFileCutShort", [](SaveFiles& f) { f[playerFileName].resize(200); }, "SPIELER.DAT",
               "Die Datei ist 200 Bytes lang statt 235."},
        Damage{"JockeyFileTooLong", [](SaveFiles& f) { f[jockeyFileName] += "\r\n"; }, "JOCKEY.DAT",
               "Die Datei ist 158 Bytes lang statt 156."},
        Damage{"NoPlayers", [](SaveFiles& f) { put(f, playerFileName, 47, 1, 4, " 0"); }, "SPIELER.DAT",
               "Die Zahl der Spieler ist 0 statt 1 bis 4."},
        Damage{"FivePlayers", [](SaveFiles& f) { put(f, playerFileName, 47, 1, 4, " 5"); }, "SPIELER.DAT",
               "Die Zahl der Spieler ist 5 statt 1 bis 4."},
        Damage{"RaceCounterEleven", [](SaveFiles& f) { put(f, playerFileName, 47, 1, 1, " 11"); }, "SPIELER.DAT",
               "Der Rennzähler ist 11 statt 0 bis 10."},
        Damage{"PrizeBelowTen", [](SaveFiles& f) { put(f, playerFileName, 47, 1, 8, " 9  "); }, "SPIELER.DAT",
               "Das Preisgeld ist 9 statt 10 bis 100."},
        Damage{"FlagOfAnotherKind", [](SaveFiles& f) { put(f, playerFileName, 47, 1, 0, "X"); }, "SPIELER.DAT",
               "Das Kennzeichen der Fortsetzung ist nicht J, N oder leer."},
        Damage{"ReservedBytesWritten", [](SaveFiles& f) { put(f, playerFileName, 47, 1, 40, "x"); }, "SPIELER.DAT",
               "Der Kopfsatz enthält fremde Zeichen."},
        Damage{"ElevenHorses", [](SaveFiles& f) { put(f, playerFileName, 47, 3, 40, " 11"); }, "SPIELER.DAT",
               "Spieler 2: Zahl der Pferde ist 11 statt 0 bis 10."},
        Damage{"NoJockey", [](SaveFiles& f) { put(f, playerFileName, 47, 4, 43, " 0"); }, "SPIELER.DAT",
               "Spieler 3: Zahl der Jockeys ist 0 statt 1 bis 3."},
        Damage{"BlankPlayerName", [](SaveFiles& f) { put(f, playerFileName, 47, 2, 20, std::string(20, ' ')); },
               "SPIELER.DAT", "Spieler 1: der Name fehlt."},
        Damage{"ControlByteInAName", [](SaveFiles& f) { put(f, playerFileName, 47, 2, 21, "\x1b"); }, "SPIELER.DAT",
               "Spieler 1: der Name enthält fremde Zeichen."},
        Damage{"LettersInTheCash", [](SaveFiles& f) { put(f, playerFileName, 47, 5, 0, " 12AB     "); }, "SPIELER.DAT",
               "Spieler 4: Bargeld \"12AB\" ist keine Zahl."},
        Damage{"CashOfLetters", [](SaveFiles& f) { put(f, playerFileName, 47, 3, 0, "abc       "); }, "SPIELER.DAT",
               "Spieler 2: Bargeld \"abc\" ist keine Zahl."},
        Damage{"CashBeyondItsField", [](SaveFiles& f) { put(f, playerFileName, 47, 3, 0, "3.4E38    "); },
               "SPIELER.DAT", "Spieler 2: Bargeld ist 3.4E38, mehr als das Feld fasst."},
        Damage{"RaceCounterOfLetters", [](SaveFiles& f) { put(f, playerFileName, 47, 1, 1, "  x"); }, "SPIELER.DAT",
               "Der Rennzähler \"x\" ist keine Zahl."},
        Damage{"BlankJockeyForm", [](SaveFiles& f) { put(f, jockeyFileName, 13, 1, 4, "   "); }, "JOCKEY.DAT",
               "Spieler 1, Jockey 1: Form ist leer."},
        Damage{"ALetterAfterTheHealth", [](SaveFiles& f) { put(f, horseFileName, 57, 2, 48, " 50x"); }, "PFERDE.DAT",
               "Spieler 1, Pferd 2: Gesundheit \"50x\" ist keine Zahl."},
        Damage{"TwoNumbersInAForm", [](SaveFiles& f) { put(f, horseFileName, 57, 2, 25, "5 5"); }, "PFERDE.DAT",
               "Spieler 1, Pferd 2: Form \"5 5\" ist keine Zahl."},
        Damage{"AnExponentWithoutDigits", [](SaveFiles& f) { put(f, horseFileName, 57, 2, 31, " 5e "); }, "PFERDE.DAT",
               "Spieler 1, Pferd 2: Kraft \"5e\" ist keine Zahl."},
        Damage{"AControlByteIsShownAsAQuestionMark", [](SaveFiles& f) { put(f, horseFileName, 57, 2, 25, " 5\x1b"); },
               "PFERDE.DAT", "Spieler 1, Pferd 2: Form \"5?\" ist keine Zahl."},
        Damage{"NotANumberAfterTheLastHorse", [](SaveFiles& f) { put(f, horseFileName, 57, 14, 20, "nan  "); },
               "PFERDE.DAT", "Spieler 2, Pferd 4: Wert \"nan\" ist keine Zahl."},
        Damage{"HalfAPlayersEntry", [](SaveFiles& f) { put(f, fieldCountFileName, 10, 1, 0, " 2.5 "); }, "WETTE.DAT",
               "Die Zahl der Pferde der Spieler ist 2.5 statt 0 bis 8."},
        Damage{"InfinityInTheRaceFile", [](SaveFiles& f) { put(f, raceFileName, 100, 2, 45, " inf "); }, "RENNEN.DAT",
               "Eintrag 2: Wert \"inf\" ist keine Zahl."},
        Damage{"HealthOfTwoHundredFifty", [](SaveFiles& f) { put(f, horseFileName, 57, 2, 48, " 250"); }, "PFERDE.DAT",
               "Spieler 1, Pferd 2: Gesundheit ist 250 statt 0 bis 100."},
        Damage{"NegativeStrength", [](SaveFiles& f) { put(f, horseFileName, 57, 40, 31, "-5  "); }, "PFERDE.DAT",
               "Spieler 4, Pferd 10: Kraft ist -5 statt 0 bis 100."},
        Damage{"HalfARace", [](SaveFiles& f) { put(f, horseFileName, 57, 1, 54, " .5"); }, "PFERDE.DAT",
               "Spieler 1, Pferd 1: Zahl der Rennen ist .5 statt 0 bis 50."},
        Damage{"AHorseAfterTheLast", [](SaveFiles& f) { put(f, horseFileName, 57, 15, 0, "GEIST"); }, "PFERDE.DAT",
               "Spieler 2, Pferd 5: nach dem letzten Pferd nicht leer."},
        Damage{"JockeyValueZero", [](SaveFiles& f) { put(f, jockeyFileName, 13, 1, 0, " 0  "); }, "JOCKEY.DAT",
               "Spieler 1, Jockey 1: Wert ist 0 statt 1 bis 100."},
        Damage{"AJockeyAfterTheLast", [](SaveFiles& f) { put(f, jockeyFileName, 13, 6, 0, " 50 "); }, "JOCKEY.DAT",
               "Spieler 2, Jockey 3: nach dem letzten Jockey nicht leer."},
        Damage{"RaceFileAlone", [](SaveFiles& f) { f.erase(fieldCountFileName); }, "WETTE.DAT",
               "Die Datei fehlt; sie gehört zu RENNEN.DAT."},
        Damage{"TooFewComputerHorses", [](SaveFiles& f) { put(f, fieldCountFileName, 10, 1, 5, " 3   "); },
               "WETTE.DAT", "Die Zahl der Computerpferde ist 3 statt 4."},
        Damage{"OddsInTheRaceFile", [](SaveFiles& f) { put(f, raceFileName, 100, 3, 40, " 7   "); }, "RENNEN.DAT",
               "Eintrag 3: Quote ist 7 statt 0."},
        Damage{"ComputerHorseWithAPlayersMark", [](SaveFiles& f) { put(f, raceFileName, 100, 4, 20, "GOOD BOY"); },
               "RENNEN.DAT", "Eintrag 4: das Zeichen des Besitzers stimmt nicht."},
        Damage{"StarterAfterTheField", [](SaveFiles& f) { put(f, raceFileName, 100, 9, 95, " 1   "); }, "RENNEN.DAT",
               "Eintrag 9: nach dem letzten Starter nicht leer."}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.label); });

TEST(SaveCheck, EachDamagedFileIsNamedOnceInTheOrderOfTheFiles) {
  // No race files are added, so the report can name the three game files and nothing else.
  SaveFiles files = savedBy(extremeGame(true), Program::RaceDay);
  // Six bytes instead of 156, so this file fails by its length.
  files[jockeyFileName] = "kaputt";
  // These offsets lie in the first record: health at 48, strength at 31. Health is damaged first
  // in the code, yet strength must be reported, because it comes first in the record.
  files[horseFileName].replace(48, 4, " 999");
  files[horseFileName].replace(31, 4, " 999");
  const std::vector<SaveProblem> problems = checkSavedGame(files);
  // Three faults in two files give two problems: a file is named with its first fault, and the
  // horse file comes before the jockey file.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].file, horseFileName);
  EXPECT_EQ(cp437ToUtf8(problems[0].reason), "Spieler 1, Pferd 1: Kraft ist 999 statt 0 bis 100.");
  EXPECT_EQ(problems[1].file, jockeyFileName);
}

// Another spelling of a number the game writes is read by the programs as
// that number, so the save is played.
TEST(SaveCheck, AnotherSpellingOfTheSameNumberPasses) {
  const struct {
    const char* what;
    const char* file;
    int length, record;
    // Counted from the start of the record, as put() takes it.
    size_t offset;
    // Padded with blanks to the field's full width, so no digit of the old value is left behind
    // the new one.
    const char* bytes;
  } spellings[] = {
      {"cash with its zero", playerFileName, 47, 3, 0, " 0.5      "},
      {"cash without its zero", playerFileName, 47, 3, 0, " .5       "},
      {"cash without its blank", playerFileName, 47, 3, 0, "0.5       "},
      {"cash with a plus", playerFileName, 47, 3, 0, "+.25      "},
      {"cash with an exponent", playerFileName, 47, 3, 0, " 25E3     "},
      {"negative cash at the end of its field", playerFileName, 47, 3, 0, "-999999999"},
      {"ground after two blanks", playerFileName, 47, 3, 10, "  7"},
      {"ground with a plus", playerFileName, 47, 3, 10, "+7 "},
      {"ground with a point", playerFileName, 47, 3, 10, "7.0"},
      {"trainer with a D exponent", playerFileName, 47, 3, 16, " 1D2"},
      {"race counter to the left", playerFileName, 47, 1, 1, "3  "},
      {"no prize money with a plus", playerFileName, 47, 1, 8, "+0  "},
      {"form with a point at its end", horseFileName, 57, 2, 25, "5. "},
      {"empty horse slot's value as minus zero", horseFileName, 57, 15, 20, "-0   "},
      {"empty horse slot's health as a fraction", horseFileName, 57, 15, 48, " 0.0"},
      {"empty jockey slot's ride with a plus", jockeyFileName, 13, 6, 10, "+0 "},
      {"ride with a blank", jockeyFileName, 13, 1, 10, " 0 "},
      {"players' entries with a point", fieldCountFileName, 10, 1, 0, " 2.0 "},
      {"empty race entry's presence after blanks", raceFileName, 100, 9, 95, "   0 "},
  };
  for (const auto& c : spellings) {
    // A new good save for each spelling, so each is judged alone. Some change the value, such as
    // 1D2 for a trainer of 100 or 25E3 for cash of 25000, but it stays in range. Those for empty
    // slots must still read as zero: -0 in player 2's horse 5 leaves the slot empty. The entry
    // count 2.0 must equal the 2 in the save, or the number of computer horses would no longer
    // fit.
    SaveFiles files = goodSave();
    put(files, c.file, c.length, c.record, c.offset, c.bytes);
    EXPECT_EQ(checkSavedGame(files), std::vector<SaveProblem>{}) << c.what;
  }
}

// Players 3 and 4 of a two-player game are never played. A slot the game
// never gave a player is empty, with its horses and jockeys; one that a new
// game of fewer players left behind keeps the player of the game before,
// held to what the game writes for a player.
TEST(SaveCheck, TheSlotsOfPlayersNotInTheGameAreCheckedToo) {
  // Two names are given; the other two elements are blank and belong to the slots outside the
  // game.
  const std::array<NewPlayer, maxPlayers> names{
      {{padName("ANNA"), padName("BLITZ")}, {padName("BERND"), padName("DONNER")}}};
  GameState fresh;
  startNewGame(fresh, names, 2);
  GameState leftOver = extremeGame(true);
  // Starting over a full game leaves players 3 and 4 with what they had, which is the second kind
  // of slot tested here.
  startNewGame(leftOver, names, 2);
  for (const GameState* s : {&fresh, &leftOver})
    for (Program writer : {Program::Management, Program::RaceEntry, Program::RaceDay})
      EXPECT_EQ(checkSavedGame(savedBy(*s, writer)), std::vector<SaveProblem>{}) << static_cast<int>(writer);
  const struct {
    // A reference to one of the two games above, which are not changed by the cases; each case
    // damages a newly saved copy.
    const GameState& game;
    const char* file;
    int length, record;
    size_t offset;
    const char* bytes;
    const char* german;  // UTF-8
    const char* english;
  } cases[] = {
      {fresh, playerFileName, 47, 4, 0, "nan       ", "Spieler 3: Bargeld \"nan\" ist keine Zahl.",
       "Player 3: cash \"nan\" is not a number."},
      {fresh, playerFileName, 47, 5, 0, "3.4E38    ", "Spieler 4: nicht im Spiel, aber nicht leer.",
       "Player 4: not in the game but not empty."},
      {fresh, playerFileName, 47, 5, 16, "    ", "Spieler 4: Trainer ist leer.", "Player 4: trainer is blank."},
      {fresh, playerFileName, 47, 4, 20, "GEIST", "Spieler 3: Trainer ist 0 statt 1 bis 100.",
       "Player 3: trainer is 0, not 1 to 100."},
      {fresh, horseFileName, 57, 21, 0, "GEIST", "Spieler 3, Pferd 1: nach dem letzten Pferd nicht leer.",
       "Player 3, horse 1: not empty after the last horse."},
      {fresh, jockeyFileName, 13, 12, 7, " 5 ", "Spieler 4, Jockey 3: nach dem letzten Jockey nicht leer.",
       "Player 4, jockey 3: not empty after the last jockey."},
      {leftOver, playerFileName, 47, 5, 0, "3.4E38    ", "Spieler 4: Bargeld ist 3.4E38, mehr als das Feld fasst.",
       "Player 4: cash is 3.4E38, more than the field can hold."},
      {leftOver, horseFileName, 57, 22, 48, " 250", "Spieler 3, Pferd 2: Gesundheit ist 250 statt 0 bis 100.",
       "Player 3, horse 2: health is 250, not 0 to 100."},
      {leftOver, jockeyFileName, 13, 12, 0, "nan ", "Spieler 4, Jockey 3: Wert \"nan\" ist keine Zahl.",
       "Player 4, jockey 3: value \"nan\" is not a number."},
  };
  // The slot's content decides which rule applies. 3.4E38 as cash makes player 4 "not empty" in
  // the fresh game but "more than the field can hold" in the left-over one. A name written into
  // the fresh slot 3 makes it a player's slot, and then its trainer of 0 is out of range.
  for (const auto& c : cases) {
    // Saved without race files, so a problem can come from the three game files alone.
    SaveFiles files = savedBy(c.game, Program::RaceDay);
    put(files, c.file, c.length, c.record, c.offset, c.bytes);
    const std::vector<SaveProblem> german = checkSavedGame(files), english = checkSavedGame(files, Language::English);
    ASSERT_EQ(german.size(), 1u) << c.german;
    EXPECT_EQ(german[0].file, c.file);
    EXPECT_EQ(cp437ToUtf8(german[0].reason), c.german);
    ASSERT_EQ(english.size(), 1u) << c.english;
    EXPECT_EQ(cp437ToUtf8(english[0].reason), c.english);
  }
}

}  // namespace
}  // namespace korven
