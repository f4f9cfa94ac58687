// korven-mitspielen URL: plays a seat of a game on the game server in the
// terminal, as the seat's page does in the browser: the game's screen as
// the server sends it, and this terminal's keys to it.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>
#include <utility>

#include "common/cp437.h"
#include "common/language.h"
#include "hosts/server/protocol.h"
#include "hosts/terminal/terminal_console.h"
#if defined(KORVEN_JOIN_WINDOW)
#include "hosts/window/window.h"
#endif

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::property_tree::ptree;

namespace korven::server {

namespace {

// The screen as the server's messages draw it.
struct Shown {
  ScreenBuffer screen;
  // Starts below any number the server counts from, so a change numbered 0 would still count as
  // newer.
  long version = -1;
  // Set by take() and cleared by whoever shows the screen, so several messages between two looks
  // cost one redraw.
  bool changed = false;
  // Goes false once, when the reader thread ends, and is not set again: both ways of playing stop
  // on it.
  bool open = true;
};

// Only the first character counts, since a cell holds one; a text that converts to nothing becomes
// a blank.
unsigned char cp437Of(const std::string& utf8) {
  const std::string b = utf8ToCp437(utf8);
  return b.empty() ? ' ' : static_cast<unsigned char>(b[0]);
}

// One line of the server: a screen whole or its changed cells.
void take(Shown& shown, const std::string& line) {
  // Runs on the reader thread with the caller holding the mutex. Malformed JSON, a missing "cells"
  // or "cursor" and a cell value that is no number all throw; the reader catches that and ends the
  // connection.
  std::istringstream in(line);
  ptree m;
  boost::property_tree::read_json(in, m);
  if (m.get<std::string>("t", "") != "screen") return;
  const bool whole = m.get<int>("whole", 0) == 1;
  const long v = m.get<long>("v", 0);
  // A change not newer than the screen held is dropped. A whole screen needs no predecessor and is
  // taken whatever its number, which also lets the count start lower again.
  if (!whole && v <= shown.version) return;
  std::vector<std::string> cells;
  // The property tree keeps a JSON array as children without names and each value as text, so
  // numbers are converted again below.
  for (const auto& c : m.get_child("cells")) cells.push_back(c.second.data());
  auto cell = [&](std::size_t at) {
    return Cell{cp437Of(cells[at]), static_cast<std::uint8_t>(std::stoi(cells[at + 1])),
                static_cast<std::uint8_t>(std::stoi(cells[at + 2]))};
  };
  if (whole) {
    // Three entries make a cell: character, foreground, background. i / 3 is the cell's place
    // counted row by row; at 80 columns i = 246 is cell 82, so row 2, column 3. Surplus or
    // incomplete entries at the end are ignored.
    for (std::size_t i = 0; i + 2 < cells.size() && i / 3 < screenRows * screenColumns; i += 3)
      shown.screen.at(static_cast<int>(i / 3 / screenColumns) + 1, static_cast<int>(i / 3 % screenColumns) + 1) = cell(i);
  } else {
    // Here four entries make a cell, its place counted from 0 coming first; hence cell(i + 1).
    for (std::size_t i = 0; i + 3 < cells.size(); i += 4) {
      const int at = std::stoi(cells[i]);
      // A place off the screen is skipped, so at() is asked for existing cells only.
      if (at < 0 || at >= screenRows * screenColumns) continue;
      shown.screen.at(at / screenColumns + 1, at % screenColumns + 1) = cell(i + 1);
    }
  }
  std::vector<int> cursor;
  for (const auto& c : m.get_child("cursor")) cursor.push_back(std::stoi(c.second.data()));
  // Row, column and 1 for visible; a list of another length leaves the cursor as it was.
  if (cursor.size() == 3) {
    shown.screen.locate(cursor[0], cursor[1]);
    shown.screen.cursorVisible = cursor[2] == 1;
  }
  shown.version = v;
  shown.changed = true;
}

// Repaints every cell, since Shown keeps no record of which ones changed.
void draw(TerminalConsole& console, const ScreenBuffer& screen) {
  for (int r = 1; r <= screenRows; ++r)
    for (int c = 1; c <= screenColumns; ++c) {
      const Cell& cell = screen.at(r, c);
      console.setColor(cell.fg, cell.bg);
      console.locate(r, c);
      // The last cell of the screen would run on past it.
      console.print(std::string(1, static_cast<char>(cell.ch)), false);
    }
  // Printing has moved the console's own cursor, so the game's position is set after the last
  // cell.
  console.locate(screen.row, screen.column);
  console.setCursorVisible(screen.cursorVisible);
  console.refresh();
}

int usage() {
  std::cerr << "Aufruf: korven --mitspielen http://HOST:PORT/spiel/SPIEL/CODE [--fenster]\n"
               "Usage: korven --join http://HOST:PORT/spiel/GAME/CODE [--window]\n";
  return 2;
}

// The seat in the terminal until the connection ends or Ctrl+C: 0 or 1.
int playInTheTerminal(Language language, std::mutex& mutex, Shown& shown,
                      const std::function<bool(const std::string&)>& send) {
  TerminalConsole console(language);
  for (;;) {
    {
      // The lock covers the look at the screen and the drawing, but neither the sleep nor the
      // sending, so the reader can store new screens meanwhile.
      std::lock_guard lock(mutex);
      if (!shown.open) return 1;
      if (shown.changed) {
        draw(console, shown.screen);
        shown.changed = false;
      }
    }
    const Key key = console.pollKey();
    if (key.none()) {
      // Bounds both the idle load and the delay: a new screen is noticed about 10 ms after it
      // arrives. After a key the loop goes round without sleeping.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // Ctrl+C ends the terminal's part only; the game waits for its seat.
    if (const std::optional<std::string> m = pageMessageOf(key))
      if (!send(*m)) return 1;
  }
}

#if defined(KORVEN_JOIN_WINDOW)
// The same in the desktop window: closing it ends the window's part.
int playInTheWindow(std::mutex& mutex, Shown& shown, const std::function<bool(const std::string&)>& send) {
  // The callbacks refer to this function's arguments, which outlive them because runSeat returns
  // before they go. Each takes the mutex for itself, so runSeat needs to know nothing of it.
  window::Seat seat;
  seat.open = [&] {
    std::lock_guard lock(mutex);
    return shown.open;
  };
  seat.changedScreen = [&]() -> std::optional<ScreenBuffer> {
    std::lock_guard lock(mutex);
    if (!shown.changed) return std::nullopt;
    shown.changed = false;
    // A copy, made under the lock: the window can draw it while the reader changes the original.
    return shown.screen;
  };
  seat.send = [&](const Key& key) {
    // A key with no page message counts as sent; false is left for a connection that failed.
    const std::optional<std::string> m = pageMessageOf(key);
    return !m || send(*m);
  };
  return window::runSeat(seat);
}
#endif

}  // namespace

// Checks the URL, connects, then splits the work: a reader thread fills `shown` while this thread
// shows it and sends keys. Returns 2 for a malformed URL, 1 when no connection is made, else what
// the playing returned.
int join(const std::string& url, bool inWindow) {
#if !defined(KORVEN_JOIN_WINDOW)
  if (inWindow) {
    std::cerr << "korven: korven-mitspielen wurde ohne Fenster gebaut / was built without the window.\n";
    return 1;
  }
#endif
  // The groups are host, optional port and path. The closing slash stays outside the path, so
  // "/ws" can be appended to either spelling.
  static const std::regex form(R"(http://([^/:]+)(?::(\d+))?(/spiel/[0-9a-f]{16}/[0-9a-f]{32})/?)");
  std::smatch parts;
  if (!std::regex_match(url, parts, form)) return usage();
  const std::string host = parts[1];
  const std::string port = parts[2].matched ? std::string(parts[2]) : "80";
  const std::string path = std::string(parts[3]) + "/ws";
  const Language language = languageFromEnvironment(processLocaleVariables());

  asio::io_context io;
  websocket::stream<tcp::socket> ws(io);
  try {
    tcp::resolver resolver(io);
    asio::connect(ws.next_layer(), resolver.resolve(host, port));
    // The server takes the seat's WebSocket only from its own address.
    ws.set_option(websocket::stream_base::decorator([&](websocket::request_type& r) {
      // Port and host are spelled as in the URL, here and in the handshake's host:
      // "localhost:8080" with a port, plain "localhost" without. The decorator has to be set
      // before the handshake that sends it.
      r.set(beast::http::field::origin, "http://" + host + (parts[2].matched ? ":" + port : ""));
    }));
    ws.handshake(host + (parts[2].matched ? ":" + port : ""), path);
  } catch (const std::exception& e) {
    std::cerr << (language == Language::English ? "korven: no seat at " : "korven: kein Platz unter ") << url << " ("
              << e.what() << ")\n";
    return 1;
  }

  std::mutex mutex;
  Shown shown;
  // Blocks in read() and leaves its loop only by an exception, be it a closed connection or a
  // message take() cannot read.
  std::thread reader([&] {
    try {
      for (;;) {
        beast::flat_buffer buffer;
        ws.read(buffer);
        std::istringstream lines(beast::buffers_to_string(buffer.data()));
        // Held for all lines of one message, so the player sees their joint result and no state
        // between them.
        std::lock_guard lock(mutex);
        for (std::string line; std::getline(lines, line);)
          if (!line.empty()) take(shown, line);
      }
    } catch (const std::exception&) {
      // Unwinding has already released the lock of the loop, so it can be taken again here.
      std::lock_guard lock(mutex);
      shown.open = false;
    }
  });

  std::mutex writing;
  const auto send = [&](const std::string& message) {
    std::lock_guard lock(writing);
    // Failure comes back as false instead of an exception, which would pass the still joinable
    // reader and terminate the program.
    beast::error_code error;
    ws.write(asio::buffer(message), error);
    return !error;
  };
#if defined(KORVEN_JOIN_WINDOW)
  const int status = inWindow ? playInTheWindow(mutex, shown, send) : playInTheTerminal(language, mutex, shown, send);
#else
  const int status = playInTheTerminal(language, mutex, shown, send);
#endif
  beast::error_code ignored;
  // The shutdown wakes the reader from its blocking read, so it must precede join(). The reader
  // uses this function's locals and has to be finished before they go.
  ws.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
  ws.next_layer().close(ignored);
  reader.join();
  if (status != 0)
    std::cerr << (language == Language::English ? "korven: the connection to the game has ended.\n"
                                                : "korven: Die Verbindung zum Spiel ist zu Ende.\n");
  return status;
}

}  // namespace korven::server

// Options may stand before or after the URL. An unknown option is taken for the URL and fails the
// pattern in join(), which prints the usage; a second such argument prints it here.
int main(int argc, char** argv) {
  bool inWindow = false;
  const char* url = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--fenster" || a == "--window") inWindow = true;
    else if (url == nullptr) url = argv[i];
    else return korven::server::usage();
  }
  if (url == nullptr) return korven::server::usage();
  return korven::server::join(url, inWindow);
}
