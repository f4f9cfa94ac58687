// Keys a player may press that the game never asks for, in a real
// terminal: each one ends a wait for any key, while menus and fields
// ignore it.
#include <gtest/gtest.h>

#include "support/e2e.h"

namespace korven::testing {
namespace {

struct KeyCase {
  const char* name;
  const char* tmuxKey;
  friend std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }
};

class EndToEndAnyKey : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  ScratchFolder folder;
};

TEST_P(EndToEndAnyKey, EndsTheTitleWait) {
  TmuxSession s(gameProgram("KORVEN1.EXE", folder.path()));
  ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
  EXPECT_TRUE(pressUntil(s, GetParam().tmuxKey, [](const std::string& screen) { return has(screen, "wieder aufnehmen ?"); }))
      << s.screenText();
}

INSTANTIATE_TEST_SUITE_P(, EndToEndAnyKey,
                         ::testing::Values(KeyCase{"F1", "F1"}, KeyCase{"F5", "F5"}, KeyCase{"F12", "F12"},
                                           KeyCase{"PageUp", "PPage"}, KeyCase{"PageDown", "NPage"},
                                           KeyCase{"ShiftTab", "BTab"}, KeyCase{"ShiftUp", "S-Up"},
                                           KeyCase{"CtrlLeft", "C-Left"}, KeyCase{"ShiftF3", "S-F3"},
                                           KeyCase{"Euro", "€"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndToEndTest, MenusAndFieldsIgnoreKeysTheyDoNotUse) {
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
  ASSERT_TRUE(pressUntil(s, "Enter", [](const std::string& screen) { return has(screen, "wieder aufnehmen ?"); }));
  // Ctrl and Alt with a cursor key are keys of their own, which a menu
  // does not use; Shift with one is the cursor key.
  for (const char* key : {"F5", "NPage", "BTab", "€", "C-Left", "C-Right", "M-Left", "C-Home"}) s.sendKey(key);
  s.sendKey("S-Right");
  s.sendKey("S-Left");
  s.sendKey("Enter");  // JA is still the choice
  ASSERT_TRUE(s.waitFor("Es ist kein Spiel gespeichert.")) << s.screenText();
  ASSERT_TRUE(pressUntil(s, "F7", [](const std::string& screen) { return has(screen, "Pferderennsport"); }));
  ASSERT_TRUE(pressUntil(s, "PPage", [](const std::string& screen) { return has(screen, "bernommen werden?"); }));
  s.sendKey("F2");
  s.sendKey("Enter");  // one player
  ASSERT_TRUE(s.waitFor("Bitte geben Sie nun die Namen")) << s.screenText();
  s.type("ab");
  for (const char* key : {"F5", "PPage", "NPage", "BTab", "€", "F12"}) s.sendKey(key);
  s.type("c");
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("Wie soll Ihr Pferd")) << s.screenText();
  EXPECT_EQ(s.text(10, 10, 36), "Name von Spieler  1 : <abc         >");
}

TEST_F(EndToEndTest, AltWithAKeyIsIgnoredByMenusAndFields) {
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
  ASSERT_TRUE(pressUntil(s, "Enter", [](const std::string& screen) { return has(screen, "wieder aufnehmen ?"); }));
  s.sendKeysTogether({"Escape", "Right"});  // Alt+Right from terminals that put Escape before the key
  s.sendKey("M-n");
  s.sendKey("Enter");  // JA is still the choice
  ASSERT_TRUE(s.waitFor("Es ist kein Spiel gespeichert.")) << s.screenText();
  ASSERT_TRUE(pressUntil(s, "M-x", [](const std::string& screen) { return has(screen, "Pferderennsport"); }));
  ASSERT_TRUE(pressUntil(s, "Enter", [](const std::string& screen) { return has(screen, "bernommen werden?"); }));
  s.sendKey("Enter");  // one player
  ASSERT_TRUE(s.waitFor("Bitte geben Sie nun die Namen")) << s.screenText();
  s.type("ab");
  for (const char* key : {"M-x", "M-ä", "M-Enter", "M-BSpace"}) s.sendKey(key);
  s.type("c");
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("Wie soll Ihr Pferd")) << s.screenText();
  EXPECT_EQ(s.text(10, 10, 36), "Name von Spieler  1 : <abc         >");
  // A lone Escape is still a key of its own: it ends nothing in a field.
  s.type("d");
  s.sendKey("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  s.type("e");
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("EINGABEN OKAY?")) << s.screenText();
  EXPECT_EQ(s.text(11, 10, 50), "Wie soll Ihr Pferd heißen : <de                  >");
}

TEST_F(EndToEndTest, CharactersWithAControlGlyphAreNotTheControlKeys) {
  TmuxSession s(options());
  ASSERT_TRUE(s.waitFor("M A R V E N T A")) << s.screenText();
  ASSERT_TRUE(pressUntil(s, "Enter", [](const std::string& screen) { return has(screen, "wieder aufnehmen ?"); }));
  s.sendKey("Right");
  s.sendKey("Enter");  // NEIN: a new game
  ASSERT_TRUE(pressUntil(s, "Enter", [](const std::string& screen) { return has(screen, "bernommen werden?"); }));
  s.sendKey("Enter");  // one player
  ASSERT_TRUE(s.waitFor("Bitte geben Sie nun die Namen")) << s.screenText();
  s.type("a♪b◘c←d");  // the glyphs of Enter, Backspace and Escape
  s.sendKey("Enter");
  ASSERT_TRUE(s.waitFor("Wie soll Ihr Pferd")) << s.screenText();
  EXPECT_EQ(s.text(10, 10, 36), "Name von Spieler  1 : <abcd        >");
}

}  // namespace
}  // namespace korven::testing
