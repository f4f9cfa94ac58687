#include "common/ring.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/journal.h"
#include "common/random.h"

namespace korven {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view endName = "ENDE";
constexpr size_t fingerprintDigits = 16;

std::string recordName(NextProgram program) {
  return program == NextProgram::End ? std::string(endName) : programFileName(program);
}

std::optional<NextProgram> programNamed(std::string_view name) {
  for (NextProgram p : {NextProgram::Management, NextProgram::RaceEntry, NextProgram::RaceDay, NextProgram::End})
    if (name == recordName(p)) return p;
  return std::nullopt;
}

// The files a program reads when it starts: the race day also reads the
// race field.
std::vector<const char*> filesReadBy(NextProgram program) {
  std::vector<const char*> names{playerFileName, horseFileName, jockeyFileName};
  if (program == NextProgram::RaceDay) {
    names.push_back(raceFileName);
    names.push_back(fieldCountFileName);
  }
  return names;
}

// 64-bit FNV-1a: a few lines, the same on every machine and in every
// build, and enough to tell one save's files from another's.
class Fingerprint {
 public:
  void add(std::string_view bytes) {
    for (unsigned char c : bytes) {
      hash_ ^= c;
      hash_ *= 0x100000001b3ull;
    }
  }
  // The name and the length first, so that bytes cannot move from one file
  // to the next unnoticed.
  void addFile(std::string_view name, std::string_view bytes) {
    add(name);
    add(std::string_view("\n", 1));
    add(std::to_string(bytes.size()));
    add(std::string_view("\n", 1));
    add(bytes);
  }
  std::string text() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(fingerprintDigits, '0');
    std::uint64_t h = hash_;
    for (size_t i = fingerprintDigits; i-- > 0; h >>= 4) out[i] = digits[h & 0xF];
    return out;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Exactly the form the saves write: the program and the fingerprint on the
// first line, then lines of plain text; anything else is damaged.
std::optional<DueRecord> parseRecord(std::string_view text) {
  if (text.size() > recordLimit) return std::nullopt;
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto program = programNamed(text.substr(0, blank));
  const std::string_view rest = text.substr(blank + 1);
  if (!program || rest.size() < fingerprintDigits + 1 || rest[fingerprintDigits] != '\n') return std::nullopt;
  const std::string_view digits = rest.substr(0, fingerprintDigits);
  if (digits.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
  DueRecord record{*program, {}, std::nullopt, std::string(digits)};
  std::string_view lines = rest.substr(fingerprintDigits + 1);
  while (!lines.empty()) {
    const size_t end = lines.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = lines.substr(0, end);
    for (char c : line)
      if (c < ' ' || c > '~') return std::nullopt;
    record.lines.emplace_back(line);
    lines.remove_prefix(end + 1);
  }
  return record;
}

// The seed's line, the record's last: "ZUFALL" and 16 hexadecimal digits.
constexpr std::string_view seedWord = "ZUFALL ";

std::string seedLine(std::uint64_t seed) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (size_t i = 16; i-- > 0; seed >>= 4) hex[i] = digits[seed & 0xF];
  return std::string(seedWord) + hex;
}

std::optional<std::uint64_t> seedOf(const std::string& line) {
  if (line.size() != seedWord.size() + 16 || line.compare(0, seedWord.size(), seedWord) != 0) return std::nullopt;
  std::uint64_t seed = 0;
  for (size_t i = seedWord.size(); i < line.size(); ++i) {
    const char c = line[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return std::nullopt;
    seed = seed << 4 | static_cast<std::uint64_t>(d);
  }
  return seed;
}

// The record as it stands, with the lines its fingerprint covers (the seed's
// among them).
struct ReadRecord {
  DueRecord record;
  RecordLines covered;
};

std::optional<ReadRecord> readRecord(SaveStore& store) {
  // Every load recovers first; a save that cannot be finished leaves no
  // record to follow.
  if (!store.recover()) return std::nullopt;
  auto record = parseRecord(store.read(dueRecordFileName));
  if (!record) return std::nullopt;
  RecordLines covered = record->lines;
  if (!record->lines.empty()) {
    if (auto seed = seedOf(record->lines.back())) {
      record->seed = seed;
      record->lines.pop_back();
    }
  }
  return ReadRecord{std::move(*record), std::move(covered)};
}

// What the record's fingerprint covers: the files the program reads, then
// the lines it takes up.
std::string fingerprintOf(NextProgram program, const RecordLines& lines,
                          const std::function<std::string(const char*)>& bytesOf) {
  Fingerprint f;
  for (const char* name : filesReadBy(program)) f.addFile(name, bytesOf(name));
  for (const std::string& line : lines) {
    f.add(line);
    f.add(std::string_view("\n", 1));
  }
  return f.text();
}

bool fitsFiles(const ReadRecord& read, SaveStore& store) {
  return fingerprintOf(read.record.program, read.covered, [&](const char* name) { return store.read(name); }) ==
         read.record.fingerprint;
}

// Adds the record of the program that comes next, with a fresh seed, and an
// empty journal to the files of a save and commits them together. Its
// fingerprint covers what that program will read: the files of this save,
// and any it does not write as they are now. Once the save is done the
// program's random source goes on from the seed, and its keys go into the
// new journal.
// A save in the middle of a program's run keeps the screen in the journal:
// the program goes on on it, and so does a new start that takes it up.
enum class SaveKind { HandOver, Progress };

SaveResult commitWithRecord(std::vector<FileToWrite> files, NextProgram next, SaveStore& store, SaveKind kind,
                            RecordLines lines = {}) {
  Random* random = store.random();
  const std::uint64_t seed = random != nullptr ? random->freshSeed() : 0;
  lines.push_back(seedLine(seed));
  const std::string fingerprint = fingerprintOf(next, lines, [&](const char* name) {
    for (const FileToWrite& w : files)
      if (w.name == name) return w.bytes;
    return store.read(name);
  });
  std::string record = recordName(next) + " " + fingerprint + "\n";
  for (const std::string& line : lines) record += line + "\n";
  JournalConsole* journal = store.journal();
  const Language language = journal != nullptr ? journal->language() : Language::German;
  files.push_back({dueRecordFileName, std::move(record)});
  const ScreenBuffer* screen = journal != nullptr && kind == SaveKind::Progress ? &journal->screen() : nullptr;
  files.push_back({journalFileName, journalHeader(fingerprint, language, screen)});
  SaveResult result = store.commit(files);
  if (result) {
    if (random != nullptr) random->reseed(seed);
    if (journal != nullptr) journal->startJournal(language);
  }
  return result;
}

std::vector<FileToWrite> gameFiles(const GameState& state, Program writer,
                                   std::optional<ContinueFlag> flag = std::nullopt) {
  GameFiles g = encodeGameFiles(state, writer, flag);
  return {{playerFileName, std::move(g.players)}, {horseFileName, std::move(g.horses)},
          {jockeyFileName, std::move(g.jockeys)}};
}

}  // namespace

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  for (size_t at = line.find_first_not_of(' '); at != std::string::npos; at = line.find_first_not_of(' ', at)) {
    const size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

SaveResult saveForHandOver(const GameState& state, Program writer, NextProgram next, SaveStore& store) {
  return commitWithRecord(gameFiles(state, writer), next, store, SaveKind::HandOver);
}

SaveResult saveForHandOver(const GameState& state, const RaceField& field, const FieldCount& count, SaveStore& store) {
  std::vector<FileToWrite> files = gameFiles(state, Program::RaceEntry);
  files.push_back({raceFileName, encodeRaceField(field)});
  files.push_back({fieldCountFileName, encodeFieldCount(count)});
  return commitWithRecord(std::move(files), NextProgram::RaceDay, store, SaveKind::HandOver);
}

SaveResult saveProgress(const GameState& state, Program writer, ContinueFlag flag, NextProgram due,
                        const RecordLines& lines, SaveStore& store) {
  return commitWithRecord(gameFiles(state, writer, flag), due, store, SaveKind::Progress, lines);
}

SaveResult saveRecord(NextProgram due, const RecordLines& lines, SaveStore& store) {
  return commitWithRecord({}, due, store, SaveKind::Progress, lines);
}

SaveResult saveProgress(const GameState& state, Program writer, ContinueFlag flag, NextProgram due,
                        const ResumePoint& point, SaveStore& store) {
  return saveProgress(state, writer, flag, due, resumeLines(point), store);
}

SaveResult saveRecord(NextProgram due, const ResumePoint& point, SaveStore& store) {
  return saveRecord(due, resumeLines(point), store);
}

std::optional<ResumePoint> resumePoint(NextProgram program, SaveStore& store, const ResumeLimits& limits) {
  const auto lines = dueLines(program, store);
  if (!lines) return std::nullopt;
  return readResumePoint(*lines, limits);
}

std::optional<DueRecord> dueRecord(SaveStore& store) {
  auto read = readRecord(store);
  if (!read || !fitsFiles(*read, store)) return std::nullopt;
  return std::move(read->record);
}

std::optional<RecordLines> dueLines(NextProgram program, SaveStore& store) {
  auto record = dueRecord(store);
  if (!record || record->program != program || record->lines.empty()) return std::nullopt;
  return std::move(record->lines);
}

std::optional<NextProgram> dueProgram(SaveStore& store) {
  const auto record = dueRecord(store);
  if (!record) return std::nullopt;
  return record->program;
}

std::optional<NextProgram> interruptedRaceProgram(SaveStore& store) {
  const auto read = readRecord(store);
  if (!read || (read->record.program != NextProgram::RaceEntry && read->record.program != NextProgram::RaceDay))
    return std::nullopt;
  if (!fitsFiles(*read, store)) return std::nullopt;
  return read->record.program;
}

bool takeUpSavedGame(ProgramEnv& env) {
  SaveStore& store = env.store;
  const auto record = dueRecord(store);
  // A save of an older version of the game has no seed: it starts as it
  // always did, without a journal, until the first save of this run.
  if (!record || !record->seed) return false;
  env.random.reseed(*record->seed);
  JournalConsole* journal = store.journal();
  if (journal == nullptr) return false;
  Language language = journal->language();
  std::deque<JournalEntry> keys;
  std::optional<ScreenBuffer> screen;
  bool fits = false;
  if (const auto bytes = store.files().read(journalFileName)) {
    auto parsed = parseJournal(*bytes);
    if (parsed && parsed->fingerprint == record->fingerprint) {
      fits = true;
      language = parsed->language;
      keys = std::move(parsed->entries);
      screen = std::move(parsed->screen);
    } else {
      // Keys taken on other files are never played onto these; they are
      // kept aside for whoever wants to know what happened.
      store.files().remove(journalAsideName);
      store.files().rename(journalFileName, journalAsideName);
    }
  }
  if (!keys.empty() || screen) {
    journal->startJournal(language, std::move(keys), screen);
    return screen.has_value();
  }
  // A new journal for the keys from here on, on the screen as it stands.
  if (!fits && store.files().write(journalFileName, journalHeader(record->fingerprint, language)) != 0) return false;
  journal->startJournal(language);
  return false;
}

// --- on a folder of the disk

SaveResult saveForHandOver(const GameState& state, Program writer, NextProgram next, const fs::path& folder) {
  SaveStore store(folder);
  return saveForHandOver(state, writer, next, store);
}

SaveResult saveForHandOver(const GameState& state, const RaceField& field, const FieldCount& count,
                           const fs::path& folder) {
  SaveStore store(folder);
  return saveForHandOver(state, field, count, store);
}

SaveResult saveProgress(const GameState& state, Program writer, ContinueFlag flag, NextProgram due,
                        const RecordLines& lines, const fs::path& folder) {
  SaveStore store(folder);
  return saveProgress(state, writer, flag, due, lines, store);
}

SaveResult saveRecord(NextProgram due, const RecordLines& lines, const fs::path& folder) {
  SaveStore store(folder);
  return saveRecord(due, lines, store);
}

std::optional<DueRecord> dueRecord(const fs::path& folder) {
  SaveStore store(folder);
  return dueRecord(store);
}

std::optional<RecordLines> dueLines(NextProgram program, const fs::path& folder) {
  SaveStore store(folder);
  return dueLines(program, store);
}

std::optional<NextProgram> dueProgram(const fs::path& folder) {
  SaveStore store(folder);
  return dueProgram(store);
}

std::optional<NextProgram> interruptedRaceProgram(const fs::path& folder) {
  SaveStore store(folder);
  return interruptedRaceProgram(store);
}

}  // namespace korven
