// The browser edition: the ring in one page (common/inprocess_ring.h). The
// save folder lives in the page's memory and is copied to the browser's
// storage at every folder sync of a save; the game goes on only once the
// browser has stored it. The page asks the module, through the functions
// exported below, whatever concerns the game's keys and files.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/datafiles.h"
#include "common/inprocess_ring.h"
#include "common/render.h"
#include "common/text.h"
#include "hosts/web/page_keys.h"
#include "hosts/web/transfer.h"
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
EM_ASYNC_JS(int, korven_store_file, (const char* folder, const char* name), {
  return await Module.korvenHost.storeFile(UTF8ToString(folder), UTF8ToString(name));
});
EM_JS(void, korven_fail, (const char* message), { Module.korvenHost.fail(UTF8ToString(message)); });
EM_JS(void, korven_stopped, (), { Module.korvenHost.stopped(); });

// The game's folder lives in the page's memory and goes to the browser's
// storage whenever a save must be durable: at every sync of the folder, at
// the end of a save, and with every key of the journal (that file alone).
class PageFiles : public WrappedFiles {
 public:
  using WrappedFiles::WrappedFiles;
  int sync() override {
    if (const int error = inner_.sync()) return error;
    return korven_store_folder(saveFolder) != 0 ? 0 : storageRefused;
  }
  void settle() override { korven_store_folder(saveFolder); }
  int append(const std::string& name, std::string_view bytes) override {
    if (const int error = inner_.append(name, bytes)) return error;
    return korven_store_file(saveFolder, name.c_str()) != 0 ? 0 : storageRefused;
  }
};

// The race day; when the players stop after it, its save is done and the
// page may tell them that the tab can be closed.
NextProgram raceDay(ProgramEnv& env) {
  const NextProgram next = runRaceDay(env);
  if (next == NextProgram::End) korven_stopped();
  return next;
}

// A message for the page, in the language it chose.
std::string said(const Text& text) { return text.utf8(pageLanguage()); }

std::vector<UploadedFile> upload;
std::string answer;  // the last text handed to the page

}  // namespace

int run() {
  const std::optional<Font> font = fontFromPsf(readWholeFile(fontFile));
  if (!font) {
    // The page has told the module its language before main().
    korven_fail(said("Die Schrift des Spiels fehlt oder ist beschädigt."_t).c_str());
    return 1;
  }
  // The page gets its turn between the module's start and the game's, so
  // that neither is one long task that holds up a phone's first taps.
  emscripten_sleep(0);
  // Stopping after a race leads back to the title, which offers to resume.
  DiskFiles memory(saveFolder);
  PageFiles files(memory);
  SaveStore store(saveFolder, files);
  runInProcess({runCheckedManagement, runRaceEntry, raceDay}, [&font] { return std::make_unique<WebConsole>(*font); },
               store, AfterStop::BackToTitle);
  return 0;
}

}  // namespace korven::web

int main() { return korven::web::run(); }

using namespace korven::web;
using korven::operator""_t;

extern "C" {

// A key event of the page: a packed game key, or browsersKey/swallowedKey.
EMSCRIPTEN_KEEPALIVE int korven_page_key(const char* key, int modifiers, int repeat) {
  return pageKey(key, modifiers, repeat != 0);
}

// The screen again, at the scale the page asks now (after a resize).
EMSCRIPTEN_KEEPALIVE void korven_redraw() {
  if (WebConsole* console = WebConsole::current()) console->show();
}

// An entry of an upload, told by its name and size before it is read or
// unpacked: "" or why it is no part of a save.
EMSCRIPTEN_KEEPALIVE const char* korven_upload_entry(const char* name, double size) {
  answer = entryRefusal(name, size, pageLanguage());
  return answer.c_str();
}

// An upload, one file at a time, then its check: "" and the files under
// their own names in `folder`, or why it is no save.
EMSCRIPTEN_KEEPALIVE void korven_upload_clear() { upload.clear(); }
EMSCRIPTEN_KEEPALIVE void korven_upload_add(const char* name, const std::uint8_t* bytes, int length) {
  upload.push_back({name, std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length))});
}
EMSCRIPTEN_KEEPALIVE const char* korven_upload_check(const char* folder) {
  answer = uploadRefusal(upload, pageLanguage());
  if (answer.empty()) {
    ::mkdir(folder, 0755);  // the page has emptied it
    for (const UploadedFile& f : upload) {
      FILE* out = std::fopen((std::filesystem::path(folder) / f.name).c_str(), "wb");
      if (out == nullptr || std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) != f.bytes.size())
        answer = said("Der Spielstand konnte nicht gelesen werden."_t);
      if (out != nullptr) std::fclose(out);
    }
  }
  upload.clear();
  return answer.c_str();
}

// The stored files in `folder` made the save as a start reads it: "" or
// why there is none.
EMSCRIPTEN_KEEPALIVE const char* korven_whole_save(const char* folder) {
  answer = wholeSave(folder, pageLanguage());
  return answer.c_str();
}

}  // extern "C"
