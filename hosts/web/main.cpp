// The browser edition: the ring in one page (common/inprocess_ring.h). The
// save folder lives in the page's memory and is copied to the browser's
// storage at every folder sync of a save; the game goes on only once the
// browser has stored it.
#include <emscripten.h>

#include <memory>
#include <optional>

#include "common/datafiles.h"
#include "common/inprocess_ring.h"
#include "common/render.h"
#include "hosts/web/web_console.h"
#include "management/management.h"
#include "raceday/raceday.h"
#include "raceentry/raceentry.h"

namespace korven::web {

namespace {

// The page has put the font and the stored save there before main().
constexpr const char* fontFile = "/font.psf";
constexpr const char* saveFolder = "/save";

EM_ASYNC_JS(int, korven_store_folder, (const char* folder), { return await Module.korvenHost.storeFolder(UTF8ToString(folder)); });
EM_JS(void, korven_fail, (const char* message), { Module.korvenHost.fail(UTF8ToString(message)); });

bool storeFolder(const std::filesystem::path& folder) { return korven_store_folder(folder.c_str()) != 0; }

}  // namespace

int run() {
  const std::optional<Font> font = fontFromPsf(readWholeFile(fontFile));
  if (!font) {
    korven_fail("Die Schrift des Spiels fehlt oder ist beschädigt.");
    return 1;
  }
  setFolderSyncHook(storeFolder);
  // Stopping after a race leads back to the title, which offers to resume.
  runInProcess({runCheckedManagement, runRaceEntry, runRaceDay}, [&font] { return std::make_unique<WebConsole>(*font); },
               saveFolder, AfterStop::BackToTitle);
  return 0;
}

}  // namespace korven::web

int main() { return korven::web::run(); }
