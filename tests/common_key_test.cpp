// The keys as every host delivers them and as the questions read them: the
// written form of the test scripts, a typed character's byte, the letters
// of a question in either case, the digits.
#include <gtest/gtest.h>

#include "common/cp437.h"
#include "common/key.h"

namespace korven {
namespace {

TEST(Key, TheWrittenFormReadsBackAsTheKeyItWrites) {
  const struct {
    std::string written;
    Key key;
  } cases[] = {
      {"J", Key::ofByte('J')},
      {"\x84", Key::ofByte(0x84)},  // ä
      {keys::plain(keys::enter), Key::control(keys::enter)},
      {"\t", Key::control('\t')},
      {keys::extended(keys::up), Key::extended(keys::up)},
      {keys::extended(keys::function(12)), Key::extended(134)},
      {"", Key()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.written));
    EXPECT_EQ(Key(c.written), c.key);
    EXPECT_EQ(c.key.written(), c.written);
  }
  EXPECT_TRUE(Key("ab").none());  // no key has two characters but an extended one
  EXPECT_TRUE(Key::control(keys::enter).isControl(keys::enter));
  EXPECT_FALSE(Key::ofByte('\r').isCharacter());  // a byte below 32 is the control key
  EXPECT_FALSE(Key::extended(keys::enter).isControl(keys::enter));
}

// Code page 437 shows glyphs at the control codes (♪ at 13, ◘ at 8, ← at
// 27): typed, such a character is some other key, never Enter, Backspace or
// Escape; every other character is its byte.
TEST(Key, ATypedCharacterIsItsByteUnlessItsGlyphSitsAtAControlCode) {
  for (int b = 1; b < 256; ++b) {
    const Key typed = Key::typed(cp437ToUnicode(static_cast<unsigned char>(b)));
    if (b < 32 || b == 127) EXPECT_EQ(typed, Key::extended(keys::other)) << b;
    else EXPECT_EQ(typed, Key::ofByte(static_cast<unsigned char>(b))) << b;
  }
  EXPECT_EQ(Key::typed(U'€'), Key::extended(keys::other));  // no byte of its own
  EXPECT_EQ(Key::typed(U'ä'), Key::ofByte(0x84));
}

TEST(Key, AQuestionsLettersCountInEitherCase) {
  const struct {
    Key key;
    std::string_view letters;
    int place;
  } cases[] = {
      {Key("j"), "JN", 1},
      {Key("J"), "jn", 1},
      {Key("n"), "JN", 2},
      {Key("x"), "JN", 0},
      {Key("\x84"), "\x8E" "B", 1},  // ä for Ä
      {Key("3"), "0123", 4},
      {Key::control(keys::enter), "JN", 0},
      {Key::extended('J'), "JN", 0},  // an extended key whose scan code is a letter's byte
      {Key(), "JN", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.key.written()) + " among " + std::string(c.letters));
    EXPECT_EQ(c.key.placeAmong(c.letters), c.place);
  }
  EXPECT_EQ(Key("7").digit(), 7);
  EXPECT_EQ(Key("x").digit(), -1);
  EXPECT_EQ(Key::extended('7').digit(), -1);
}

}  // namespace
}  // namespace korven
