#include "common/ring.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
std::optional<DueRecord> parseRecord(std::string_view text, std::string& fingerprint) {
  if (text.size() > recordLimit) return std::nullopt;
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto program = programNamed(text.substr(0, blank));
  const std::string_view rest = text.substr(blank + 1);
  if (!program || rest.size() < fingerprintDigits + 1 || rest[fingerprintDigits] != '\n') return std::nullopt;
  const std::string_view digits = rest.substr(0, fingerprintDigits);
  if (digits.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
  DueRecord record{*program, {}};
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
  fingerprint = std::string(digits);
  return record;
}

struct ReadRecord {
  DueRecord record;
  std::string fingerprint;
};

std::optional<ReadRecord> readRecord(const fs::path& folder) {
  recoverInterruptedSave(folder);
  std::string fingerprint;
  auto record = parseRecord(readWholeFile(folder / dueRecordFileName), fingerprint);
  if (!record) return std::nullopt;
  return ReadRecord{std::move(*record), fingerprint};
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

bool fitsFiles(const ReadRecord& read, const fs::path& folder) {
  return fingerprintOf(read.record.program, read.record.lines,
                       [&](const char* name) { return readWholeFile(folder / name); }) == read.fingerprint;
}

// Adds the record of the program that comes next to the files of a save and
// commits them together. Its fingerprint covers what that program will read:
// the files of this save, and any it does not write as they are now.
bool commitWithRecord(std::vector<FileToWrite> files, NextProgram next, const fs::path& folder,
                      const RecordLines& lines = {}) {
  const std::string fingerprint = fingerprintOf(next, lines, [&](const char* name) {
    for (const FileToWrite& w : files)
      if (w.name == name) return w.bytes;
    return readWholeFile(folder / name);
  });
  std::string record = recordName(next) + " " + fingerprint + "\n";
  for (const std::string& line : lines) record += line + "\n";
  files.push_back({dueRecordFileName, std::move(record)});
  return commitFiles(folder, files);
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

bool saveForHandOver(const GameState& state, Program writer, NextProgram next, const fs::path& folder) {
  return commitWithRecord(gameFiles(state, writer), next, folder);
}

bool saveForHandOver(const GameState& state, const RaceField& field, const FieldCount& count, const fs::path& folder) {
  std::vector<FileToWrite> files = gameFiles(state, Program::RaceEntry);
  files.push_back({raceFileName, encodeRaceField(field)});
  files.push_back({fieldCountFileName, encodeFieldCount(count)});
  return commitWithRecord(std::move(files), NextProgram::RaceDay, folder);
}

bool saveProgress(const GameState& state, Program writer, ContinueFlag flag, NextProgram due,
                  const RecordLines& lines, const fs::path& folder) {
  return commitWithRecord(gameFiles(state, writer, flag), due, folder, lines);
}

bool saveRecord(NextProgram due, const RecordLines& lines, const fs::path& folder) {
  return commitWithRecord({}, due, folder, lines);
}

std::optional<DueRecord> dueRecord(const fs::path& folder) {
  auto read = readRecord(folder);
  if (!read || !fitsFiles(*read, folder)) return std::nullopt;
  return std::move(read->record);
}

std::optional<RecordLines> dueLines(NextProgram program, const fs::path& folder) {
  auto read = readRecord(folder);
  if (!read || read->record.program != program || read->record.lines.empty() || !fitsFiles(*read, folder))
    return std::nullopt;
  return std::move(read->record.lines);
}

std::optional<NextProgram> dueProgram(const fs::path& folder) {
  const auto record = dueRecord(folder);
  if (!record) return std::nullopt;
  return record->program;
}

std::optional<NextProgram> interruptedRaceProgram(const fs::path& folder) {
  const auto read = readRecord(folder);
  if (!read || (read->record.program != NextProgram::RaceEntry && read->record.program != NextProgram::RaceDay))
    return std::nullopt;
  if (!fitsFiles(*read, folder)) return std::nullopt;
  return read->record.program;
}

}  // namespace korven
