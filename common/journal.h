// The journal of keys. A program's run is a function of the saved files,
// the seed its random source got at the last save and the keys it has taken
// since: so every key a program takes is written to the journal (and made
// durable) before the program acts on it, and a new start plays the keys
// of the journal again, without waiting and without drawing on the real
// screen, and then shows the screen that stood at the stop. A stop at any
// moment costs at most the key being pressed; a draw that was shown is
// never drawn again.
//
// The journal console stands between the host's console and the program.
// It journals only from the moment the program takes up its saved game
// (takeUpSavedGame, common/ring.h) or makes a save of its own: the start-up
// screens before it (the title, the resume question) are not the game's.
// Every save empties the journal; a journal that does not fit the last
// save (its fingerprint) is put aside and never played onto other files.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/savestore.h"

namespace korven {

// One line of the journal: a key, or the language the keys after it were
// taken in (a question's letters depend on it).
struct JournalEntry {
  Key key;
  std::optional<Language> language;
  bool operator==(const JournalEntry&) const = default;
};

// The journal file's bytes: its header names the save it belongs to and
// the language of the screen then, and for a save in the middle of a
// program's run the screen as it stood (the program goes on on it); each
// entry a line.
std::string journalHeader(const std::string& fingerprint, Language language, const ScreenBuffer* screen = nullptr);
std::string journalLine(const JournalEntry& entry);
struct ParsedJournal {
  std::string fingerprint;
  Language language = Language::German;
  std::optional<ScreenBuffer> screen;
  std::deque<JournalEntry> entries;
};
// Nothing for bytes that are no journal; a last line cut short (a stop in
// the middle of its write) is left out.
std::optional<ParsedJournal> parseJournal(std::string_view bytes);

class JournalConsole : public Console {
 public:
  JournalConsole(Console& host, SaveStore& store);

  void setColor(int foreground, int background) override;
  void locate(int row, int column) override;
  void print(std::string_view cp437Text, bool endLine = false) override;
  void clearScreen() override;
  void setCursorVisible(bool visible) override;
  void showScreen(const ScreenBuffer& screen) override;

  Key pollKey() override;
  Key readKey() override;
  void dropPendingKeys() override;
  void offerKeys(const KeyOffer& offer) override;

  // From now on every key taken is journalled; the entries given are taken
  // first, without waiting and without drawing on the host's screen, in
  // the language given, on the screen given (the one of the save).
  void startJournal(Language language, std::deque<JournalEntry> replay = {},
                    const std::optional<ScreenBuffer>& screen = std::nullopt);
  // The journal is no longer written (it could not be).
  void stopJournal();
  bool journalling() const { return mode_ != Mode::Passive; }
  bool replaying() const { return mode_ == Mode::Replaying; }

  // Keys read while a Pause lives are not the game's (a failed save's
  // question): they are not journalled, and they come from the host's
  // keyboard even while the journal is played again.
  class Pause {
   public:
    explicit Pause(Console& console);
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    JournalConsole* journal_;
  };

  const ScreenBuffer& screen() const { return mirror_; }

 private:
  enum class Mode { Passive, Replaying, Recording };
  // The journal has been played to its end: the host's screen is shown
  // what stands now, and the keys come from the host again.
  void endReplay();
  void journal(const Key& key);

  Console& host_;
  SaveStore& store_;
  ScreenBuffer mirror_;
  Mode mode_ = Mode::Passive;
  std::deque<JournalEntry> replay_;
  Language journalled_ = Language::German;  // the language of the last entry
  KeyOffer offer_;
  bool offered_ = false;
  int paused_ = 0;
};

}  // namespace korven
