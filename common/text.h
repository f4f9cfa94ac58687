// The texts of the game in the player's language. A text the players read
// is written in German, as everywhere in the source, with the suffix _t:
// "Bitte wählen Sie Ihr Pferd "_t is the catalogue's entry of that text, its
// German and its English code page 437 bytes side by side, made when
// compiling. The English texts come from po/en.po, turned into a table when
// the game is built (po/catalogue.cmake); a German text without an entry
// there does not compile. The language is the console's (Console::language),
// so the kit picks the bytes when it draws: for German one load more than a
// plain _cp437 text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "common/key.h"
#include "common/language.h"

namespace korven::catalogue {

// One entry of po/en.po as written there (UTF-8): the German text (msgid),
// the English one (msgstr), the width of its place where the layout fixes
// one (0 otherwise), its line in the file, and whether the text keeps its
// own length ("#. length: free"): a text outside the screen's cells, such as
// a message in the terminal after the game or a piece of a reason in a list
// that has room for it, neither padded nor held to the German length.
struct Entry {
  std::string_view german;
  std::string_view english;
  std::size_t width;
  int line;
  bool ownLength = false;
  // The English text for a count of one where English counts ("1 day",
  // "6 days") and German says both alike ("Tag(e)"); empty otherwise.
  std::string_view englishOne{};
};

}  // namespace korven::catalogue

// korven::catalogue::entries, generated from po/en.po.
#include "catalogue_en.h"

namespace korven {

namespace keyletters {

// The keys a text names: a character alone in brackets at the start of a
// word, so "(J)a (N)ein" names J and N and "mit (E)ndspurt, (P)eitsche" E
// and P, while the "(e)" of "Tag(e)" is none. On code page 437 bytes.
constexpr bool keyAt(std::string_view text, std::size_t i) {
  return i + 2 < text.size() && text[i] == '(' && text[i + 2] == ')' && text[i + 1] != ' ' &&
         text[i + 1] != '(' && text[i + 1] != ')' && (i == 0 || text[i - 1] == ' ');
}

// At most a screen row's worth; plain data, so that the build checks them
// with every compiler the game is built with.
struct Keys {
  std::array<char, 40> letters{};
  std::size_t count = 0;
  constexpr std::string_view view() const { return {letters.data(), count}; }
};

constexpr Keys keysOf(std::string_view text) {
  Keys keys;
  for (std::size_t i = 0; i < text.size() && keys.count < keys.letters.size(); ++i) {
    if (keyAt(text, i)) keys.letters[keys.count++] = text[i + 1];
  }
  return keys;
}

}  // namespace keyletters

// A text of the catalogue in both languages. The English one is padded
// with blanks to the German length, so that both cover the same cells: a
// text drawn over another covers it in English wherever it does in German,
// and whatever the screen prints behind it stays in its German column. A
// text outside the screen's cells keeps its own length in each language.
class Text {
 public:
  constexpr Text(const char* german, const char* english, std::size_t size)
      : texts_{german, english}, sizes_{size, size}, englishOwn_{size} {}
  // A text of its own length in each language.
  constexpr Text(const char* german, const char* english, std::size_t germanSize, std::size_t englishSize)
      : texts_{german, english}, sizes_{germanSize, englishSize}, englishOwn_{englishSize} {}
  // A catalogue entry: the English padded to englishSize, its words
  // englishOwn long; for a count of one another English text, if any.
  constexpr Text(const char* german, const char* english, std::size_t germanSize, std::size_t englishSize,
                 std::size_t englishOwn, const char* englishOne, std::size_t englishOneOwn)
      : texts_{german, english},
        sizes_{germanSize, englishSize},
        englishOwn_{englishOwn},
        one_{englishOne},
        oneOwn_{englishOneOwn} {}

  constexpr std::string_view in(Language language) const {
    const auto l = static_cast<std::size_t>(language);
    return {texts_[l], sizes_[l]};
  }
  // The text for a count: English says "1 day" but "6 days".
  constexpr std::string_view in(Language language, double count) const {
    if (language == Language::English && count == 1 && one_ != nullptr) return {one_, sizes_[1]};
    return in(language);
  }
  // The text as a piece of a line joined with numbers or names: English
  // without the blanks that pad it to the German length, so no gap opens
  // before what follows (the line as a whole is padded instead).
  constexpr std::string_view joined(Language language, double count = 0) const {
    const std::string_view whole = in(language, count);
    if (language != Language::English) return whole;
    return whole.substr(0, count == 1 && one_ != nullptr ? oneOwn_ : englishOwn_);
  }
  // The text as a message outside the screen shows it (UTF-8).
  std::string utf8(Language language) const { return cp437ToUtf8(in(language)); }
  // The keys the text names, in its order ("JN" for "(J)a (N)ein"); the
  // same number in both languages, digits the same.
  std::string keys(Language language) const { return std::string(keyletters::keysOf(in(language)).view()); }
  // Which of those keys a key read from the console is, 1 for the first;
  // 0 when it is none of them. Letters count in either case.
  int keyPlace(Key key, Language language) const { return key.placeAmong(keyletters::keysOf(in(language)).view()); }

 private:
  const char* texts_[2];
  std::size_t sizes_[2];
  std::size_t englishOwn_;
  const char* one_ = nullptr;
  std::size_t oneOwn_ = 0;
};

namespace catalogue {

// Never defined and not constexpr: a text that reaches one of these does
// not compile, and the compiler's message names the text and the reason.
void textHasNoEnglishEntry();
void englishTextLongerThanGerman();
void englishTextNamesOtherKeys();

consteval std::size_t indexOf(std::string_view german) {
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    if (entries[i].german == german) return i;
  }
  textHasNoEnglishEntry();
  return 0;
}

template <std::size_t I>
inline constexpr cp437::Utf8Literal<entries[I].german.size() + 1> germanSource{entries[I].german};
template <std::size_t I>
inline constexpr cp437::Utf8Literal<entries[I].english.size() + 1> englishSource{entries[I].english};

template <std::size_t I>
constexpr std::string_view germanBytes() {
  return {cp437::converted<germanSource<I>>.text, sizeof(cp437::converted<germanSource<I>>.text) - 1};
}
template <std::size_t I>
constexpr std::string_view englishBytes() {
  return {cp437::converted<englishSource<I>>.text, sizeof(cp437::converted<englishSource<I>>.text) - 1};
}
template <std::size_t I>
inline constexpr cp437::Utf8Literal<entries[I].englishOne.size() + 1> englishOneSource{entries[I].englishOne};
template <std::size_t I>
constexpr std::string_view englishOneBytes() {
  return {cp437::converted<englishOneSource<I>>.text, sizeof(cp437::converted<englishOneSource<I>>.text) - 1};
}
template <std::size_t I>
constexpr bool hasOne() {
  return !entries[I].englishOne.empty();
}

// The English text takes no more cells than the German one, unless it keeps
// its own length.
template <std::size_t I>
consteval bool fits() {
  return entries[I].ownLength || (englishBytes<I>().size() <= germanBytes<I>().size() &&
                                  englishOneBytes<I>().size() <= germanBytes<I>().size());
}

// The English text as drawn: as long as the German one, or its own length.
template <std::size_t I>
consteval std::size_t englishLength() {
  return entries[I].ownLength ? englishBytes<I>().size() : germanBytes<I>().size();
}

// A text with a width comment is exactly that wide in German.
template <std::size_t I>
consteval bool holdsItsWidth() {
  return entries[I].width == 0 || germanBytes<I>().size() == entries[I].width;
}

// The English text names as many keys as the German one, the digits the
// same, and no letter twice, so that a question finds its choices by their
// place among the keys.
consteval bool keysMatch(std::string_view germanText, std::string_view englishText) {
  const keyletters::Keys germanKeys = keyletters::keysOf(germanText);
  const keyletters::Keys englishKeys = keyletters::keysOf(englishText);
  const std::string_view german = germanKeys.view();
  const std::string_view english = englishKeys.view();
  if (german.size() != english.size()) return false;
  for (std::size_t k = 0; k < english.size(); ++k) {
    const bool digit = german[k] >= '0' && german[k] <= '9';
    if (digit && english[k] != german[k]) return false;
    for (std::size_t j = 0; j < k; ++j) {
      if (keys::capital(english[j]) == keys::capital(english[k])) return false;
    }
  }
  return true;
}

template <std::size_t I>
consteval bool keysMatch() {
  return keysMatch(germanBytes<I>(), englishBytes<I>()) && (!hasOne<I>() || keysMatch(germanBytes<I>(), englishOneBytes<I>()));
}

template <std::size_t I>
consteval auto padded(std::string_view english) {
  if (!fits<I>()) englishTextLongerThanGerman();
  if (!keysMatch<I>()) englishTextNamesOtherKeys();
  cp437::Bytes<englishLength<I>() + 1> out;
  for (std::size_t i = 0; i < englishLength<I>(); ++i) out.text[i] = i < english.size() ? english[i] : ' ';
  return out;
}

template <std::size_t I>
inline constexpr auto english = padded<I>(englishBytes<I>());
template <std::size_t I>
inline constexpr auto englishOne = padded<I>(englishOneBytes<I>());

template <std::size_t I>
inline constexpr Text entryText{germanBytes<I>().data(),
                                english<I>.text,
                                germanBytes<I>().size(),
                                englishLength<I>(),
                                englishBytes<I>().size(),
                                hasOne<I>() ? englishOne<I>.text : nullptr,
                                englishOneBytes<I>().size()};

}  // namespace catalogue

// "Bitte wählen Sie Ihr Pferd "_t is the catalogue's entry of the text.
template <cp437::Utf8Literal L>
constexpr const Text& operator""_t() {
  return catalogue::entryText<catalogue::indexOf(L.view())>;
}

}  // namespace korven
