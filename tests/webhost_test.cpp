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

struct KeyCase {
  const char* key;
  int modifiers;
  bool repeat;
  int meaning;
};

constexpr int ext = extendedKeyBase;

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
  EXPECT_EQ(gameKey(ext + keys::ctrlLeft), keys::extended(keys::ctrlLeft));
  EXPECT_EQ(gameKey(keys::enter), keys::plain(keys::enter));
}

std::vector<UploadedFile> goodSave() {
  GameState s;
  std::array<NewPlayer, maxPlayers> names{{{padName("ANNA"), padName("BLITZ")}}};
  startNewGame(s, names, 1);
  const GameFiles f = encodeGameFiles(s, Program::Management);
  return {{"spieler.dat", f.players}, {"PFERDE.DAT", f.horses}, {"Jockey.Dat", f.jockeys}};
}

TEST(Upload, ASaveIsTakenUnderItsOwnNames) {
  std::vector<UploadedFile> files = goodSave();
  files.push_back({"ablauf.dat", "KORVEN1.EXE 0123456789abcdef\r\n"});
  EXPECT_EQ(uploadRefusal(files), "");
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SPIELER.DAT", "PFERDE.DAT", "JOCKEY.DAT", "ABLAUF.DAT"}));
}

TEST(Upload, WhatIsNoSaveIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    void (*change)(std::vector<UploadedFile>&);
    const char* reason;
  };
  const Case cases[] = {
      {"a stranger", [](auto& f) { f.push_back({"urlaub.txt", "x"}); }, "Die Datei urlaub.txt gehört nicht zu einem Spielstand."},
      {"twice", [](auto& f) { f.push_back({"pferde.dat", f[1].bytes}); }, "PFERDE.DAT ist doppelt dabei."},
      {"one missing", [](auto& f) { f.pop_back(); }, "Es fehlt JOCKEY.DAT."},
      {"a short file", [](auto& f) { f[1].bytes.pop_back(); }, "PFERDE.DAT hat nicht die Länge eines Spielstands."},
      {"one race file", [](auto& f) { f.push_back({"WETTE.DAT", std::string(10, ' ')}); }, "RENNEN.DAT und WETTE.DAT gehören zusammen."},
      {"a race file too long", [](auto& f) { f.push_back({"RENNEN.DAT", std::string(1001, ' ')}); }, "RENNEN.DAT hat nicht die Länge eines Spielstands."},
      {"a record of two lines", [](auto& f) { f.push_back({"ABLAUF.DAT", "KORVEN2.QBC\nx\n"}); }, "ABLAUF.DAT ist keine Zeile eines Spielstands."},
      {"an empty record", [](auto& f) { f.push_back({"ABLAUF.DAT", ""}); }, "ABLAUF.DAT ist keine Zeile eines Spielstands."},
      {"no players", [](auto& f) { f[0].bytes.replace(4, 2, " 0"); }, "SPIELER.DAT enthält kein Spiel."},
      {"five players", [](auto& f) { f[0].bytes.replace(4, 2, " 5"); }, "SPIELER.DAT enthält kein Spiel."},
  };
  for (const Case& c : cases) {
    std::vector<UploadedFile> files = goodSave();
    c.change(files);
    EXPECT_EQ(uploadRefusal(files), c.reason) << c.what;
  }
}

TEST(Download, TheStoredFilesGiveTheSaveAsAStartReadsIt) {
  testing::ScratchFolder folder;
  EXPECT_EQ(wholeSave(folder.path()), "Es ist noch kein Spiel gespeichert.");
  // A save stopped after its marker: its files go into place, and what is
  // not of a save goes.
  testing::writeFile(folder.path() / "SPIELER.DAT", "alt");
  testing::writeFile(folder.path() / "SPIELER.DAT.NEU", "neu");
  testing::writeFile(folder.path() / "SPEICHER.MRK", "SPIELER.DAT\n");
  testing::writeFile(folder.path() / "NOTIZ.TXT", "x");
  EXPECT_EQ(wholeSave(folder.path()), "");
  EXPECT_EQ(readWholeFile(folder.path() / "SPIELER.DAT"), "neu");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(folder.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"SPIELER.DAT"});
  // Without the marker the temporaries are dropped.
  testing::writeFile(folder.path() / "SPIELER.DAT.NEU", "halb");
  EXPECT_EQ(wholeSave(folder.path()), "");
  EXPECT_EQ(readWholeFile(folder.path() / "SPIELER.DAT"), "neu");
}

}  // namespace
}  // namespace korven::web
