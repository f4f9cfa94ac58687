#include "common/ring.h"

#include <cstdint>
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

struct DueRecord {
  NextProgram program;
  std::string fingerprint;
};

// Exactly one line of the form the saves write; anything else is damaged.
std::optional<DueRecord> parseRecord(std::string_view text) {
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto program = programNamed(text.substr(0, blank));
  const std::string_view rest = text.substr(blank + 1);
  if (!program || rest.size() != fingerprintDigits + 1 || rest.back() != '\n') return std::nullopt;
  const std::string_view digits = rest.substr(0, fingerprintDigits);
  if (digits.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
  return DueRecord{*program, std::string(digits)};
}

std::optional<DueRecord> readRecord(const fs::path& folder) {
  recoverInterruptedSave(folder);
  return parseRecord(readWholeFile(folder / dueRecordFileName));
}

bool fitsFiles(const DueRecord& record, const fs::path& folder) {
  Fingerprint f;
  for (const char* name : filesReadBy(record.program)) f.addFile(name, readWholeFile(folder / name));
  return f.text() == record.fingerprint;
}

// Adds the record of the program that comes next to the files of a save and
// commits them together. Its fingerprint covers what that program will read:
// the files of this save, and any it does not write as they are now.
bool commitWithRecord(std::vector<FileToWrite> files, NextProgram next, const fs::path& folder) {
  Fingerprint f;
  for (const char* name : filesReadBy(next)) {
    const FileToWrite* written = nullptr;
    for (const FileToWrite& w : files)
      if (w.name == name) written = &w;
    f.addFile(name, written != nullptr ? std::string_view(written->bytes) : readWholeFile(folder / name));
  }
  files.push_back({dueRecordFileName, recordName(next) + " " + f.text() + "\n"});
  return commitFiles(folder, files);
}

std::vector<FileToWrite> gameFiles(const GameState& state, Program writer) {
  GameFiles g = encodeGameFiles(state, writer);
  return {{playerFileName, std::move(g.players)}, {horseFileName, std::move(g.horses)},
          {jockeyFileName, std::move(g.jockeys)}};
}

}  // namespace

bool saveForHandOver(const GameState& state, Program writer, NextProgram next, const fs::path& folder) {
  return commitWithRecord(gameFiles(state, writer), next, folder);
}

bool saveForHandOver(const GameState& state, const RaceField& field, const FieldCount& count, const fs::path& folder) {
  std::vector<FileToWrite> files = gameFiles(state, Program::RaceEntry);
  files.push_back({raceFileName, encodeRaceField(field)});
  files.push_back({fieldCountFileName, encodeFieldCount(count)});
  return commitWithRecord(std::move(files), NextProgram::RaceDay, folder);
}

std::optional<NextProgram> dueProgram(const fs::path& folder) {
  const auto record = readRecord(folder);
  if (!record || !fitsFiles(*record, folder)) return std::nullopt;
  return record->program;
}

std::optional<NextProgram> interruptedRaceProgram(const fs::path& folder) {
  const auto record = readRecord(folder);
  if (!record || (record->program != NextProgram::RaceEntry && record->program != NextProgram::RaceDay)) return std::nullopt;
  if (!fitsFiles(*record, folder)) return std::nullopt;
  return record->program;
}

}  // namespace korven
