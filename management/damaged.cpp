// A saved game that the game could never have written is not played: the
// players are told which files are damaged and why, and choose between a
// new game, for which the files of the save are moved aside into a folder
// of their own, byte for byte, and ending with everything left as it is.
#include <ctime>
#include <system_error>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/savecheck.h"
#include "common/savefolder.h"
#include "management/context.h"

namespace korven {

namespace fs = std::filesystem;

namespace {

// "BESCHÄDIGT-2025-03-14", with "-2", "-3" ... when a folder of that name
// is there already. The name on disk in UTF-8, as the system names files.
std::string asideName(const fs::path& folder) {
  char date[16] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  const std::string base = "BESCHÄDIGT-" + std::string(date);
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(folder / name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Moves every file of the save there; renames only, nothing is copied or
// removed.
void moveAside(const fs::path& folder, const std::string& name) {
  const fs::path aside = folder / name;
  std::error_code ec;
  fs::create_directory(aside, ec);
  if (ec) throw SaveAbandoned(folder, SaveResult::failed(ec.value()));
  std::vector<std::string> files(saveFileNames.begin(), saveFileNames.end());
  // The keys taken on those files go with them.
  files.push_back(journalFileName);
  for (const std::string& file : files) {
    if (!fs::exists(folder / file, ec)) continue;
    fs::rename(folder / file, aside / file, ec);
    if (ec) throw SaveAbandoned(folder, SaveResult::failed(ec.value()));
  }
}

// 1 = NEUES SPIEL, 2 = BEENDEN.
int reportDamage(ManagementContext& ctx, const std::vector<SaveProblem>& problems, const std::string& aside) {
  Kit& kit = ctx.kit;
  kit.setColor(0, 3);
  ctx.con.clearScreen();
  const int rows = static_cast<int>(problems.size());
  kit.setColor(7, 4);
  kit.drawBox(3, 1, 76, rows + 10);
  kit.printAt(5, 3, "Der gespeicherte Spielstand ist beschädigt und wird nicht gespielt:"_t);
  for (int i = 0; i < rows; ++i) {
    const SaveProblem& p = problems[static_cast<size_t>(i)];
    std::string file = p.file;
    file.resize(13, ' ');
    kit.printAt(7 + i, 3, file + p.reason);
  }
  const std::string folderName = utf8ToCp437(aside);
  kit.printAt(8 + rows, 3, "NEUES SPIEL legt die Dateien unverändert in den Ordner"_t);
  kit.printAt(9 + rows, 3, folderName + ";");
  kit.printAt(10 + rows, 3, "BEENDEN lässt alles, wie es ist."_t);
  kit.printAt(12 + rows, 20, 7, 0, " NEUES SPIEL        BEENDEN "_t);
  return kit.choose({" NEUES SPIEL "_t, " BEENDEN "_t}, Across{.row = 12 + rows, .firstColumn = 20, .step = 20});
}

// A committed save whose files are not all in place is finished before
// anything is read; until it can be, nothing is played.
void finishLastSave(ManagementContext& ctx) {
  saveAsking(ctx.con, ctx.env.folder, [&] { return ctx.env.store.recover(); });
}

}  // namespace

SavedGameCheck checkSavedGameAtStart(ManagementContext& ctx) {
  finishLastSave(ctx);
  const std::vector<SaveProblem> problems = checkSavedGame(readSaveFiles(ctx.env.folder), ctx.con.language());
  if (problems.empty()) return SavedGameCheck::Whole;
  const std::string aside = asideName(ctx.env.folder);
  if (reportDamage(ctx, problems, aside) != 1) return SavedGameCheck::End;
  moveAside(ctx.env.folder, aside);
  return SavedGameCheck::NewGame;
}

}  // namespace korven
