// The browser edition's decisions that the page leaves to the game: what a
// key event of the page means, whether an upload is a save, and the save a
// download gives from the stored files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/gamestate.h"
#include "common/screen.h"
#include "hosts/web/page_keys.h"
#include "hosts/web/transfer.h"
#include "support/fixtures.h"

namespace korven::web {
namespace {

// One key event as the page reports it, with the single number expected for it: a byte of code
// page 437 for a typed character, the control code for Enter or Backspace, extendedKeyBase plus a
// scan code for a cursor or editing key, or one of the marks swallowedKey and browsersKey.
struct KeyCase {
  const char* key;
  int modifiers;
  bool repeat;
  int meaning;
};

// Added to a scan code, the base keeps an extended key apart from a typed byte with the same
// number, so that one int can carry both.
constexpr int ext = extendedKeyBase;

// Modifiers decide in more than one way: Ctrl with a letter stays with the browser while Ctrl with
// ArrowLeft goes to the game, and Ctrl and Alt held together with AltGr still type the character.
// A held key is judged again by its modifiers, so ArrowDown repeats but Ctrl+ArrowLeft is
// swallowed.
TEST(PageKeys, EachEventMeansWhatTheGameOrTheBrowserTakes) {
  const KeyCase cases[] = {
      {"a", 0, false, 'a'},
      {"Z", shiftHeld, false, 'Z'},
      {"ä", 0, false, 0x84},
      {"@", ctrlHeld | altHeld | altGraphHeld, false, '@'},  // AltGr types it
      {",", 0, false, ','},                                  // the game decides what a comma is
      {"€", 0, false, ext + keys::other},                    // no byte of its own
      {"♪", 0, false, ext + keys::other},                    // its glyph sits at Enter
      {"Enter", 0, false, keys::enter},
      {"Backspace", 0, false, keys::backspace},
      {"ArrowLeft", 0, false, ext + keys::left},
      {"Left", 0, false, ext + keys::left},
      {"ArrowUp", shiftHeld, false, ext + keys::up},
      {"ArrowLeft", ctrlHeld, false, ext + keys::ctrlLeft},
      {"ArrowRight", ctrlHeld, false, ext + keys::ctrlRight},
      {"Home", ctrlHeld, false, ext + keys::ctrlHome},
      {"Delete", ctrlHeld, false, ext + keys::ctrlDel},
      {"ArrowLeft", altHeld, false, ext + keys::altLeft},
      {"PageDown", altHeld, false, ext + keys::altPageDown},
      {"Insert", altHeld, false, ext + keys::altIns},
      {"PageUp", 0, false, ext + keys::pageUp},
      {"F1", 0, false, swallowedKey},
      {"F5", 0, false, browsersKey},
      {"F11", 0, false, browsersKey},
      {"F12", shiftHeld, false, browsersKey},
      {"a", ctrlHeld, false, browsersKey},
      {"r", metaHeld, false, browsersKey},
      {"Enter", altHeld, false, browsersKey},
      {"Shift", shiftHeld, false, browsersKey},
      {"Dead", 0, false, browsersKey},
      // Held down: only what moves or deletes goes on.
      {"ArrowDown", 0, true, ext + keys::down},
      {"Backspace", 0, true, keys::backspace},
      {"Delete", 0, true, ext + keys::del},
      {"Enter", 0, true, swallowedKey},
      {"0", 0, true, swallowedKey},
      {"Home", 0, true, swallowedKey},
      {"ArrowLeft", ctrlHeld, true, swallowedKey},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(pageKey(c.key, c.modifiers, c.repeat), c.meaning) << c.key << " with " << c.modifiers << (c.repeat ? ", held" : "");
  // The way back from the number to the game's key: above the base it becomes an extended key with
  // the base taken off, below it a control key here.
  EXPECT_EQ(gameKey(ext + keys::ctrlLeft), Key::extended(keys::ctrlLeft));
  EXPECT_EQ(gameKey(keys::enter), Key::control(keys::enter));
}

// A fresh save of a new game. The tests below rely on the order, 0 players, 1 horses, 2 jockeys,
// when they damage a file by its index or drop the last one. The names come in mixed case on
// purpose, as an upload may bring them.
std::vector<UploadedFile> goodSave() {
  GameState s;
  // Only the first player gets names; the other elements are value-initialised.
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
  startNewGame(s, names, 1);
  const GameFiles f = encodeGameFiles(s, Program::Management);
  return {{"spieler.dat", f.players}, {"PFERDE.DAT", f.horses}, {"Jockey.Dat", f.jockeys}};
}

TEST(Upload, ASaveIsTakenUnderItsOwnNames) {
  std::vector<UploadedFile> files = goodSave();
  files.push_back({"ablauf.dat", "KORVEN1.EXE 0123456789abcdef\r\nWOCHE 3 1 0 1 1 0 0 0 0\r\n"});
  // An empty text means the upload is accepted. The call also rewrites the names in the list it is
  // given, which the comparison below looks at; the order of the files stays.
  EXPECT_EQ(uploadRefusal(files), "");
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SPIELER.DAT", "PFERDE.DAT", "JOCKEY.DAT", "ABLAUF.DAT"}));
}

// In the language the page chose; a file's own name stays as it came.
TEST(Upload, WhatIsNoSaveIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    // Damages a good save in place. The lambdas capture nothing, so they convert to this plain
    // function pointer.
    void (*change)(std::vector<UploadedFile>&);
    const char* reason;
    const char* english;
  };
  // The order of the checks shows in one case: the race file of 1001 bytes also comes without its
  // partner, yet the length is the reason expected, so lengths are judged before the pair. The
  // last two cases overwrite the two-character number of players at offset 4 of SPIELER.DAT, which
  // leaves the length as it was.
  const Case cases[] = {
      {"a stranger", [](auto& f) { f.push_back({"urlaub.txt", "x"}); }, "Die Datei urlaub.txt gehört nicht zu einem Spielstand.",
       "The file urlaub.txt is not part of a save."},
      {"twice", [](auto& f) { f.push_back({"pferde.dat", f[1].bytes}); }, "PFERDE.DAT ist doppelt dabei.",
       "PFERDE.DAT is there twice."},
      {"one missing", [](auto& f) { f.pop_back(); }, "Es fehlt JOCKEY.DAT.",
       "The save lacks JOCKEY.DAT."},
      {"a short file", [](auto& f) { f[1].bytes.pop_back(); }, "PFERDE.DAT hat nicht die Länge eines Spielstands.",
       "PFERDE.DAT is not the length of a save file."},
      {"one race file", [](auto& f) { f.push_back({"WETTE.DAT", std::string(10, ' ')}); }, "RENNEN.DAT und WETTE.DAT gehören zusammen.",
       "RENNEN.DAT and WETTE.DAT belong together."},
      {"a race file too long", [](auto& f) { f.push_back({"RENNEN.DAT", std::string(1001, ' ')}); }, "RENNEN.DAT hat nicht die Länge eines Spielstands.",
       "RENNEN.DAT is not the length of a save file."},
      {"a record without its fingerprint", [](auto& f) { f.push_back({"ABLAUF.DAT", "KORVEN2.QBC\nx\n"}); }, "ABLAUF.DAT ist nicht der Ablauf eines Spielstands.",
       "ABLAUF.DAT is not the record of a save."},
      {"an empty record", [](auto& f) { f.push_back({"ABLAUF.DAT", ""}); }, "ABLAUF.DAT ist nicht der Ablauf eines Spielstands.",
       "ABLAUF.DAT is not the record of a save."},
      {"a record with a control code", [](auto& f) { f.push_back({"ABLAUF.DAT", "KORVEN1.EXE 0123456789abcdef\n\x01\n"}); }, "ABLAUF.DAT ist nicht der Ablauf eines Spielstands.",
       "ABLAUF.DAT is not the record of a save."},
      {"no players", [](auto& f) { f[0].bytes.replace(4, 2, " 0"); }, "SPIELER.DAT enthält kein Spiel.",
       "SPIELER.DAT holds no game."},
      {"five players", [](auto& f) { f[0].bytes.replace(4, 2, " 5"); }, "SPIELER.DAT enthält kein Spiel.",
       "SPIELER.DAT holds no game."},
  };
  for (const Case& c : cases) {
    std::vector<UploadedFile> files = goodSave();
    c.change(files);
    // Copied before the first call, because uploadRefusal may change the names in its list and the
    // English call must see the same upload.
    std::vector<UploadedFile> same = files;
    EXPECT_EQ(uploadRefusal(files), c.reason) << c.what;
    EXPECT_EQ(uploadRefusal(same, Language::English), c.english) << c.what;
  }
}

// An entry judged by its name and size alone, before it is unpacked: only
// the game's files, none larger than the game writes it; the whole check
// comes after.
TEST(Upload, AnEntryIsJudgedByItsNameAndSizeBeforeItIsUnpacked) {
  struct Case {
    const char* name;
    // A double, so that sizes such as 4e9, beyond a signed 32-bit number, arrive unchanged.
    double size;
    const char* reason;
  };
  // Only the upper limit counts here: 10 bytes are too few for SPIELER.DAT but pass, and for
  // ABLAUF.DAT 4096 bytes pass while 4097 do not.
  const Case cases[] = {
      {"SPIELER.DAT", 235, ""},
      {"spieler.dat", 10, ""},
      {"PFERDE.DAT", 2281, "PFERDE.DAT hat nicht die Länge eines Spielstands."},
      {"WETTE.DAT", 1.1e9, "WETTE.DAT hat nicht die Länge eines Spielstands."},
      {"ABLAUF.DAT", 4096, ""},
      {"ABLAUF.DAT", 4097, "ABLAUF.DAT ist nicht der Ablauf eines Spielstands."},
      {"film.mp4", 1, "Die Datei film.mp4 gehört nicht zu einem Spielstand."},
  };
  for (const Case& c : cases) EXPECT_EQ(entryRefusal(c.name, c.size), c.reason) << c.name << " " << c.size;
  EXPECT_EQ(entryRefusal("WETTE.DAT", 4e9, Language::English), "WETTE.DAT is not the length of a save file.");
}

// Values the game never writes are refused with the game's own check of a
// save, the first damaged file and its reason, whatever the lengths say.
TEST(Upload, ValuesTheGameNeverWritesAreRefused) {
  const struct {
    const char* what;
    // The index into goodSave's list and the byte where the field starts: player 1's cash is the
    // ten characters from 47, the number of horses the three from 47 + 40 = 87.
    size_t file, offset;
    const char* bytes;
    const char* english;  // the reason in English
  } cases[] = {
      {"ten digits of cash", 0, 47, "9999999999",
       "SPIELER.DAT: Player 1: cash is 9999999999, more than the field can hold."},
      {"cash written as an exponent", 0, 47, "1e39      ", "SPIELER.DAT: Player 1: cash is 1e39, more than the field can hold."},
      {"99 horses", 0, 47 + 40, " 99", "SPIELER.DAT: Player 1: number of horses is 99, not 0 to 10."},
      {"a negative value", 1, 20, "-9999", "PFERDE.DAT: Player 1, horse 1: value is -9999, not 1 to 100."},
  };
  for (const auto& c : cases) {
    std::vector<UploadedFile> files = goodSave();
    // Exactly as many bytes are replaced as are put in, so the file keeps its length and only the
    // check of the values can refuse it. This is why 1e39 is padded with spaces to ten characters.
    files[c.file].bytes.replace(c.offset, std::string_view(c.bytes).size(), c.bytes);
    std::vector<UploadedFile> english = files;
    const std::string refusal = uploadRefusal(files);
    const std::string file = c.file == 0 ? "SPIELER.DAT: " : "PFERDE.DAT: ";
    // The German text is compared only up to the file's name; the next line asks for more than
    // five further characters, so that a reason does follow. The English text is compared whole.
    EXPECT_EQ(refusal.substr(0, file.size()), file) << c.what << ": " << refusal;
    EXPECT_GT(refusal.size(), file.size() + 5) << c.what;
    EXPECT_EQ(uploadRefusal(english, Language::English), c.english) << c.what;
  }
}

// The steps share one folder and build on each other, since wholeSave changes the files in it: the
// last step needs the marker to be gone after the step before. An empty text means there is a save
// to download. The contents are no real save, so the call is seen not to judge them.
TEST(Download, TheStoredFilesGiveTheSaveAsAStartReadsIt) {
  testing::ScratchFolder folder;
  EXPECT_EQ(wholeSave(folder.path()), "Es ist noch kein Spiel gespeichert.");
  EXPECT_EQ(wholeSave(folder.path(), Language::English), "No game has been saved yet.");
  // A save stopped after its marker: its files go into place, and what is
  // not of a save goes.
  testing::writeFile(folder.path() / "SPIELER.DAT", "alt");
  testing::writeFile(folder.path() / "SPIELER.DAT.NEU", "neu");
  testing::writeFile(folder.path() / "SPEICHER.MRK", "SPIELER.DAT\n");
  testing::writeFile(folder.path() / "NOTIZ.TXT", "x");
  EXPECT_EQ(wholeSave(folder.path()), "");
  EXPECT_EQ(readWholeFile(folder.path() / "SPIELER.DAT"), "neu");
  // The whole folder is listed to show that the marker, the temporary file and the note are gone
  // as well.
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(folder.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"SPIELER.DAT"});
  // Without the marker the temporaries are dropped.
  testing::writeFile(folder.path() / "SPIELER.DAT.NEU", "halb");
  EXPECT_EQ(wholeSave(folder.path()), "");
  // The half-written bytes must not replace the file put in place earlier.
  EXPECT_EQ(readWholeFile(folder.path() / "SPIELER.DAT"), "neu");
}

}  // namespace
}  // namespace korven::web
