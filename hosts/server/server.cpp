/*
 * Serves the lobby, the seat pages and the running games over HTTP and WebSocket, with Boost.Asio
 * handlers on one io_context run by one thread. Server accepts a connection and gives it to an
 * HttpSession, which reads a request, answers it and reads the next. A request for a seat's
 * WebSocket moves the stream into a SeatSession, which passes the page's keys to the Game and
 * sends back what has changed. A Game reports changes by a callback that posts to the io_context,
 * where refresh updates that game's seats. Pending handlers hold shared pointers that keep the
 * sessions alive.
 */
#include "hosts/server/server.h"

#include <qrencode.h>

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "hosts/server/protocol.h"
#include "hosts/web/page_keys.h"

namespace korven::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

namespace {

// The pages' own files; nothing else of the folder is ever given out.
const std::map<std::string, std::string, std::less<>> siteFiles = {
    {"lobby.html", "text/html; charset=utf-8"}, {"seat.html", "text/html; charset=utf-8"},
    {"seat.js", "text/javascript"},            {"host.js", "text/javascript"},
    {"keys.js", "text/javascript"},            {"words.js", "text/javascript"},
    {"lobby.js", "text/javascript"},           {"font.psf", "application/octet-stream"},
};

constexpr const char* contentPolicy =
    "default-src 'self'; img-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self'; "
    "frame-ancestors 'none'; base-uri 'none'; form-action 'self'";

// A file that can't be opened reads as an empty string, not as an error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The parts of a path between its slashes.
std::vector<std::string_view> partsOf(std::string_view path) {
  // Runs of slashes count as one and a slash at the end adds no part: "/spiel/a//b/" gives
  // "spiel", "a", "b". The parts point into the caller's string, which must outlive them.
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    if (path.front() == '/') {
      path.remove_prefix(1);
      continue;
    }
    const std::size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash);
  }
  return parts;
}

// The QR code of a link as an SVG picture, from libqrencode.
std::string qrSvg(const std::string& text) {
  // Version 0 lets the library take the smallest code that holds the text, and the final 1 keeps
  // upper and lower case apart. A text that can't be encoded gives null, and so an empty picture.
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (code == nullptr) return "";
  const int n = code->width;
  // Four light modules on each side form the quiet zone that scanners need: a code 21 modules wide
  // gives a picture of 29.
  const int size = n + 8;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(size) + " " +
                    std::to_string(size) + "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path d=\"";
  // The lowest bit of a module's byte says whether it is dark. Dark modules become unit squares in
  // one path, moved by 4 to clear the margin.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (code->data[y * n + x] & 1) svg += "M" + std::to_string(x + 4) + " " + std::to_string(y + 4) + "h1v1h-1z";
  svg += "\" fill=\"#000\"/></svg>";
  QRcode_free(code);
  return svg;
}

class Server;

// A seat's connection, told when its game's view has changed.
class Seat {
 public:
  virtual ~Seat() = default;
  // What the page has not seen yet goes out.
  virtual void update() = 0;
};

// Over plain TCP or TLS (--cert, --key).
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// One page's WebSocket. At most one write is under way at a time; changes that come meanwhile are
// gathered in dirty_ and go out together afterwards. The sent fields mirror what the page was last
// told, so that a flush sends the differences alone.
template <class Stream>
class SeatSession : public Seat, public std::enable_shared_from_this<SeatSession<Stream>> {
 public:
  SeatSession(Server& server, Stream stream, Game& game, int seat, std::string code)
      : server_(server), ws_(std::move(stream)), game_(game), seat_(seat), code_(std::move(code)) {}
  ~SeatSession() override;

  void start(Request request);
  void update() override;

 private:
  void read();
  void onMessage(std::string_view message);
  void flush();
  void close();

  Server& server_;
  websocket::stream<Stream> ws_;
  Game& game_;
  const int seat_;
  const std::string code_;  // kept in memory only, for the host's invitations
  beast::flat_buffer buffer_;
  KeyRate rate_;
  // False until the WebSocket handshake is done; update() does nothing before that.
  bool open_ = false;
  bool writing_ = false;
  // Set by update() during a write, so that the write's handler flushes again.
  bool dirty_ = false;
  bool closing_ = false;
  // True between watch() and unwatch(), so that close() and the destructor together give back one
  // watch once.
  bool watching_ = false;
  // The bytes of the write under way. They must stay unchanged until its handler runs, so flush()
  // assigns them only while writing_ is false.
  std::string outgoing_;
  // What the page shows.
  std::optional<ScreenBuffer> sent_;
  std::string sentWait_;
  std::vector<std::string> sentNames_;
  // Running at the start, so a page that joins a running game gets no state message.
  GameView::State sentState_ = GameView::State::Running;
};

// One HTTP connection, plain or TLS, handling its requests one after another. It ends when no
// handler holds it any more, or when its stream moves to a SeatSession.
template <class Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  HttpSession(Server& server, Stream stream) : server_(server), stream_(std::move(stream)) {}
  void start();

 private:
  void read();
  void answer();
  void send(Response response);

  Server& server_;
  Stream stream_;
  beast::flat_buffer buffer_;
  // A Beast parser reads a single message, so read() builds a new one in place for each request.
  std::optional<http::request_parser<http::string_body>> parser_;
};

struct HostedGame {
  std::unique_ptr<Game> game;
  // Weak, so that the list doesn't keep closed connections alive; refresh() drops the expired
  // ones.
  std::vector<std::weak_ptr<Seat>> seats;
};

class Server {
 public:
  explicit Server(const ServerOptions& options) : options_(options), acceptor_(io_) {}

  int run();
  asio::io_context& io() { return io_; }
  const ServerOptions& options() const { return options_; }

  // The pointer stays good while the server lives: a map's entries don't move when others are
  // added, and no game is taken out of the map.
  HostedGame* find(std::string_view name) {
    const auto it = games_.find(name);
    return it == games_.end() ? nullptr : &it->second;
  }
  // A new game and the host's code; none when the server holds all it may.
  std::optional<std::pair<std::string, std::string>> newGame();
  // The game must be in games_ already, as find()'s result is used without a null check.
  void joined(Game& game, const std::shared_ptr<Seat>& seat) { find(game.name())->seats.push_back(seat); }
  bool secure() const { return tls_.has_value(); }
  void refresh(const std::string& name);
  const std::string& file(const std::string& name);

 private:
  void loadGames();
  void add(const std::string& name, const std::array<CodeHash, maxPlayers>& hashes);
  void accept();

  ServerOptions options_;
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::optional<asio::ssl::context> tls_;
  std::map<std::string, HostedGame, std::less<>> games_;
  // Site files by name, read from disk at their first request and then kept. A file changed on
  // disk shows after a restart.
  std::map<std::string, std::string> files_;
};

// --- the seat's WebSocket

template <class Stream>
SeatSession<Stream>::~SeatSession() {
  if (watching_) game_.unwatch();
}

template <class Stream>
void SeatSession<Stream>::start(Request request) {
  ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  // A longer message fails the read with an error, which closes the connection.
  ws_.read_message_max(maxMessageSize);
  auto self = this->shared_from_this();
  ws_.async_accept(request, [self](beast::error_code error) {
    if (error) return;
    // open_ comes first, since update() returns at once without it. Joining before the first
    // update() means that a change after that first view still reaches this page through
    // refresh().
    self->open_ = true;
    self->server_.joined(self->game_, self);
    self->watching_ = true;
    self->game_.watch();
    self->update();
    self->read();
  });
}

template <class Stream>
void SeatSession<Stream>::read() {
  auto self = this->shared_from_this();
  ws_.async_read(buffer_, [self](beast::error_code error, std::size_t) {
    if (error) {
      // Too long a message, or the page has gone.
      self->close();
      return;
    }
    const std::string message = beast::buffers_to_string(self->buffer_.data());
    // Without this the next message would be appended to the one just handled.
    self->buffer_.consume(self->buffer_.size());
    if (!self->ws_.got_text()) {
      self->close();
      return;
    }
    self->onMessage(message);
    // onMessage() may have closed the connection, and then no new read may start.
    if (!self->closing_) self->read();
  });
}

template <class Stream>
void SeatSession<Stream>::onMessage(std::string_view message) {
  // Any well-formed message costs a token, a change of language as much as a key.
  const std::optional<PageMessage> m = readPageMessage(message);
  // A malformed message or a flood of keys ends this connection alone.
  if (!m || !rate_.take(KeyRate::Clock::now())) {
    close();
    return;
  }
  if (m->kind == PageMessage::Kind::Language) {
    game_.setLanguage(m->language);
    return;
  }
  // A key that the game has no code for comes back negative. It is dropped without ending the
  // connection.
  const int code = web::pageKey(m->key, m->modifiers, m->repeat);
  // The seat goes along with the key, so that the game can refuse a key from a seat whose question
  // it isn't.
  if (code >= 0) game_.give(web::gameKey(code), seat_);
}

template <class Stream>
void SeatSession<Stream>::update() {
  if (!open_ || closing_) return;
  // During a write the call leaves just this mark, so ten changes in that time cost one further
  // flush, with the newest view.
  dirty_ = true;
  if (!writing_) flush();
}

template <class Stream>
void SeatSession<Stream>::flush() {
  dirty_ = false;
  // All the messages below come from this one view, so that screen, question, names and state
  // agree with each other.
  const GameView view = game_.view();
  // Up to four kinds of JSON message are joined here, each ended by a line break, and leave as one
  // WebSocket message.
  std::string out;
  // The first flush sends the whole screen. Later ones send changed cells, and nothing if cells
  // and cursor are as before.
  if (!sent_) out += wholeScreen(view.screen, view.version) + "\n";
  else if (!(sent_->cells == view.screen.cells) || sent_->row != view.screen.row || sent_->column != view.screen.column ||
           sent_->cursorVisible != view.screen.cursorVisible)
    out += changedCells(*sent_, view.screen, view.version) + "\n";
  sent_ = view.screen;
  const bool running = view.state == GameView::State::Running;
  // The text depends on the seat as well as the game, because it says whether this seat may
  // answer. A game that isn't running counts as not waiting.
  const std::string wait = waitMessage(view.offer, view.waiting && running, mayAnswer(view.offer.whose, seat_), view.names);
  if (wait != sentWait_) out += wait + "\n";
  sentWait_ = wait;
  // Invitations go to seat 1 alone: the other codes derive from the host's code, which code_ holds
  // for that seat and no other. With two names the list has the host's own link and the one for
  // player 2. New names send the whole list again.
  if (seat_ == 1 && view.names != sentNames_ && !view.names.empty()) {
    std::string links = "{\"t\":\"invite\",\"links\":[";
    for (std::size_t i = 0; i < view.names.size(); ++i) {
      if (i) links += ',';
      const int player = static_cast<int>(i) + 1;
      links += "{\"player\":" + std::to_string(player) + ",\"name\":" + jsonString(cp437ToUtf8(view.names[i])) +
               ",\"path\":" + jsonString("/spiel/" + game_.name() + "/" + seatCode(code_, player)) + "}";
    }
    out += links + "]}\n";
  }
  sentNames_ = view.names;
  if (view.state != sentState_) {
    out += "{\"t\":\"state\",\"state\":\"" +
           std::string(view.state == GameView::State::Failed ? "failed" : running ? "running" : "parked") + "\"}\n";
    sentState_ = view.state;
  }
  // Returning before writing_ is set matters: with no write there would be no handler to clear it,
  // and later updates would just set dirty_.
  if (out.empty()) return;
  outgoing_ = std::move(out);
  writing_ = true;
  ws_.text(true);
  auto self = this->shared_from_this();
  ws_.async_write(asio::buffer(outgoing_), [self](beast::error_code error, std::size_t) {
    self->writing_ = false;
    if (error) {
      self->close();
      return;
    }
    // Sends what changed during the write; if the view is back to what the page shows, flush()
    // writes nothing.
    if (self->dirty_) self->flush();
  });
}

template <class Stream>
void SeatSession<Stream>::close() {
  // A failed read and a failed write may both come here, so a second call must do nothing.
  if (closing_) return;
  closing_ = true;
  if (watching_) {
    watching_ = false;
    game_.unwatch();
  }
  beast::error_code ignored;
  // The TCP socket is closed directly, without a WebSocket closing handshake. Pending reads and
  // writes then end with an error and let go of the session, whose entry in the game's list
  // expires.
  beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(ws_).socket().close(ignored);
}

// --- the pages

Response answerWith(const Request& request, http::status status, std::string body, const std::string& type) {
  Response r{status, request.version()};
  r.set(http::field::server, "korven");
  r.set(http::field::content_type, type);
  r.set("Content-Security-Policy", contentPolicy);
  r.set("X-Content-Type-Options", "nosniff");
  // The seat pages carry their code in the address: it never leaves the
  // server with a link.
  r.set("Referrer-Policy", "same-origin");
  // The default for every answer; the files under /s/ replace it with no-cache.
  r.set(http::field::cache_control, "no-store");
  r.keep_alive(request.keep_alive());
  r.body() = std::move(body);
  r.prepare_payload();
  // Clearing comes after prepare_payload(), so that a HEAD answer has no body but still states the
  // length that GET would send.
  if (request.method() == http::verb::head) r.body().clear();
  return r;
}

Response notFound(const Request& request) {
  return answerWith(request, http::status::not_found, "Nicht gefunden / Not found\n", "text/plain; charset=utf-8");
}

// The address the page was reached by, as its WebSocket's origin must be.
bool ownOrigin(const Request& request) {
  const auto origin = request[http::field::origin];
  const auto host = request[http::field::host];
  // A request without an Origin header is not its own origin here, so a WebSocket request must
  // carry one.
  if (origin.empty() || host.empty()) return false;
  return origin == "http://" + std::string(host) || origin == "https://" + std::string(host);
}

template <class Stream>
void HttpSession<Stream>::start() {
  if constexpr (std::is_same_v<Stream, TlsStream>) {
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(30));
    auto self = this->shared_from_this();
    // The first request is read once the handshake is done. If it fails or takes over 30 seconds,
    // no handler is left and the connection ends.
    stream_.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code error) {
      if (!error) self->read();
    });
  } else {
    read();
  }
}

template <class Stream>
void HttpSession<Stream>::read() {
  parser_.emplace();
  // A body over 4096 bytes or a header over 8192 fails the read, and the connection ends without
  // an answer.
  parser_->body_limit(4096);
  parser_->header_limit(8192);
  // Set anew for each request, so it also ends a kept connection that stays idle for 30 seconds.
  beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(30));
  auto self = this->shared_from_this();
  http::async_read(stream_, buffer_, *parser_, [self](beast::error_code error, std::size_t) {
    if (error) return;
    self->answer();
  });
}

template <class Stream>
void HttpSession<Stream>::send(Response response) {
  // The write works on the response after this function has returned, so the handler shares its
  // ownership.
  auto held = std::make_shared<Response>(std::move(response));
  auto self = this->shared_from_this();
  http::async_write(stream_, *held, [self, held](beast::error_code error, std::size_t) {
    if (error || held->need_eof()) {
      beast::error_code ignored;
      beast::get_lowest_layer(self->stream_).socket().shutdown(tcp::socket::shutdown_send, ignored);
      return;
    }
    // Reading goes on after the answer is written, so answers keep the order of their requests.
    // buffer_ may already hold the start of the next one.
    self->read();
  });
}

template <class Stream>
void HttpSession<Stream>::answer() {
  Request request = parser_->release();
  const std::string target(request.target());
  // The query is cut off; without a '?' find() gives npos and the whole target stays.
  const std::string path = target.substr(0, target.find('?'));
  const std::vector<std::string_view> parts = partsOf(path);
  const bool get = request.method() == http::verb::get || request.method() == http::verb::head;

  // A new game: the host's seat at its title.
  if (path == "/neu" || path == "/new") {
    if (request.method() != http::verb::post) {
      send(answerWith(request, http::status::method_not_allowed, "", "text/plain"));
      return;
    }
    // A request without an Origin may make a game, but one that names another site may not.
    if (!request[http::field::origin].empty() && !ownOrigin(request)) {
      send(answerWith(request, http::status::forbidden, "", "text/plain"));
      return;
    }
    const auto made = server_.newGame();
    if (!made) {
      send(answerWith(request, http::status::service_unavailable, "Der Server ist voll. / The server is full.\n",
                      "text/plain; charset=utf-8"));
      return;
    }
    // After a 303 the browser fetches the new address with GET, so reloading the host's page
    // doesn't make another game.
    Response r = answerWith(request, http::status::see_other, "", "text/plain");
    r.set(http::field::location, "/spiel/" + made->first + "/" + made->second);
    send(std::move(r));
    return;
  }
  // Only GET and HEAD reach files.
  if (!get) {
    send(answerWith(request, http::status::method_not_allowed, "", "text/plain"));
    return;
  }
  if (path == "/") {
    send(answerWith(request, http::status::ok, server_.file("lobby.html"), siteFiles.at("lobby.html")));
    return;
  }
  if (parts.size() == 2 && parts[0] == "s") {
    // The part must equal a listed name, and it is the map's own key that goes on to file(), not
    // text from the request.
    const auto it = siteFiles.find(parts[1]);
    if (it == siteFiles.end()) {
      send(notFound(request));
      return;
    }
    Response r = answerWith(request, http::status::ok, server_.file(it->first), it->second);
    // The browser may keep these files but must ask again before it uses them.
    r.set(http::field::cache_control, "no-cache");
    send(std::move(r));
    return;
  }
  // /spiel/GAME/CODE, its QR code and its WebSocket: a code no seat of
  // that game has gets 404 and nothing else.
  if (parts.size() >= 3 && parts.size() <= 4 && parts[0] == "spiel") {
    HostedGame* hosted = isGameName(parts[1]) ? server_.find(parts[1]) : nullptr;
    const std::optional<int> seat = hosted ? hosted->game->seatOf(parts[2]) : std::nullopt;
    // No names means that the players aren't entered yet, and then all the seats' codes work. Once
    // there are two names, the codes of seats 3 and 4 get 404.
    const std::size_t players = hosted ? hosted->game->view().names.size() : 0;
    if (!seat || (players > 0 && static_cast<std::size_t>(*seat) > players)) {
      send(notFound(request));
      return;
    }
    // partsOf() drops a slash at the end, so the address with and without it gives the seat's
    // page.
    const std::string rest = parts.size() == 4 ? std::string(parts[3]) : "";
    if (rest.empty()) {
      send(answerWith(request, http::status::ok, server_.file("seat.html"), siteFiles.at("seat.html")));
      return;
    }
    if (rest == "qr.svg") {
      // Behind a proxy that ends TLS this server sees plain HTTP, and the proxy's header tells
      // that the page itself uses https.
      const bool secure = server_.secure() || request["X-Forwarded-Proto"] == "https";
      const std::string link = std::string(secure ? "https://" : "http://") + std::string(request[http::field::host]) +
                               "/spiel/" + std::string(parts[1]) + "/" + std::string(parts[2]);
      send(answerWith(request, http::status::ok, qrSvg(link), "image/svg+xml"));
      return;
    }
    // A plain GET of this address, without the upgrade headers, falls through to the 404 below.
    if (rest == "ws" && websocket::is_upgrade(request)) {
      if (!ownOrigin(request)) {
        send(answerWith(request, http::status::forbidden, "", "text/plain"));
        return;
      }
      // The WebSocket stream has timeouts of its own, which must not run together with those of
      // the TCP stream below it.
      beast::get_lowest_layer(stream_).expires_never();
      // The stream has moved away after this line, so the HTTP session must neither send nor read
      // again; it returns and ends.
      auto seatSession = std::make_shared<SeatSession<Stream>>(server_, std::move(stream_), *hosted->game, *seat,
                                                               std::string(parts[2]));
      seatSession->start(std::move(request));
      return;
    }
  }
  send(notFound(request));
}

// --- the server

const std::string& Server::file(const std::string& name) {
  auto it = files_.find(name);
  if (it == files_.end()) it = files_.emplace(name, readFile(options_.site / name)).first;
  return it->second;
}

void Server::add(const std::string& name, const std::array<CodeHash, maxPlayers>& hashes) {
  HostedGame& hosted = games_[name];
  // The callback may come from the game's own thread. Posting moves the work to the network
  // thread, the one that touches games_ and the sessions, so these need no lock.
  hosted.game = std::make_unique<Game>(name, options_.folder / name, hashes, options_.game, [this, name] {
    asio::post(io_, [this, name] { refresh(name); });
  });
}

void Server::loadGames() {
  for (const auto& entry : std::filesystem::directory_iterator(options_.folder)) {
    const std::string name = entry.path().filename().string();
    // Folders whose name isn't 16 lower-case hex digits are passed over, and so are those whose
    // seats can't be read.
    if (!entry.is_directory() || !isGameName(name)) continue;
    if (const auto hashes = Game::readSeats(entry.path())) add(name, *hashes);
  }
}

std::optional<std::pair<std::string, std::string>> Server::newGame() {
  // The limit counts all games held, those loaded at the start included.
  if (games_.size() >= options_.maxGames) return std::nullopt;
  // The name is checked on disk as well as in memory, because a folder that loadGames() passed
  // over still occupies its name.
  std::string name = newGameName();
  while (games_.count(name) || std::filesystem::exists(options_.folder / name)) name = newGameName();
  const std::string code = newCode();
  Game::create(options_.folder / name, code);
  // The hashes are read back from the folder, so a new game starts from the same data as a loaded
  // one.
  const auto hashes = Game::readSeats(options_.folder / name);
  if (!hashes) return std::nullopt;
  add(name, *hashes);
  return std::make_pair(name, code);
}

void Server::refresh(const std::string& name) {
  HostedGame* hosted = find(name);
  if (!hosted) return;
  auto& seats = hosted->seats;
  // Connections closed since the last change are cleared out here, so the list doesn't grow with
  // every reload of a page.
  std::erase_if(seats, [](const std::weak_ptr<Seat>& s) { return s.expired(); });
  for (const auto& s : seats)
    if (auto seat = s.lock()) seat->update();
}

void Server::accept() {
  acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
    if (error) {
    } else if (tls_) {
      std::make_shared<HttpSession<TlsStream>>(*this, TlsStream(std::move(socket), *tls_))->start();
    } else {
      std::make_shared<HttpSession<PlainStream>>(*this, PlainStream(std::move(socket)))->start();
    }
    // Runs after an error too; without it one failed accept would be the last.
    accept();
  });
}

int Server::run() {
  if (!options_.cert.empty()) {
    // Set before the first accept, as accept() picks the kind of session by it. A certificate or
    // key that can't be loaded throws and ends run() before it listens.
    tls_.emplace(asio::ssl::context::tls_server);
    tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    tls_->use_certificate_chain_file(options_.cert.string());
    tls_->use_private_key_file(options_.key.string(), asio::ssl::context::pem);
  }
  // The directory iterator in loadGames() would throw if the folder were missing at the first
  // start.
  std::filesystem::create_directories(options_.folder);
  loadGames();
  // Every address: IPv6 and IPv4 on one socket, or IPv4 alone on a machine
  // without IPv6.
  auto listen = [this](const asio::ip::address& address, bool dual) {
    const tcp::endpoint endpoint(address, options_.port);
    acceptor_.open(endpoint.protocol());
    // The options must be set before bind() to have their effect on it.
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    if (dual) acceptor_.set_option(asio::ip::v6_only(false));
    boost::system::error_code error;
    acceptor_.bind(endpoint, error);
    // Thrown as a plain runtime_error, which the handler for system_error below doesn't catch. A
    // taken port therefore ends the start instead of leading to a second try with IPv4.
    if (error == asio::error::address_in_use)
      throw std::runtime_error("Port " + std::to_string(options_.port) + " ist belegt, ein anderer mit --port N. / Port " +
                               std::to_string(options_.port) + " is taken, another one with --port N.");
    if (error) throw boost::system::system_error(error);
  };
  if (!options_.everyAddress) {
    listen(asio::ip::make_address("127.0.0.1"), false);
  } else {
    try {
      listen(asio::ip::address_v6::any(), true);
    } catch (const boost::system::system_error&) {
      // If the socket was opened but its option or bind failed, it is still open, and a second
      // open() would fail.
      if (acceptor_.is_open()) acceptor_.close();
      listen(asio::ip::address_v4::any(), false);
    }
  }
  acceptor_.listen();
  // Asked of the socket, because with port 0 the system picks the number.
  const unsigned short port = acceptor_.local_endpoint().port();
  std::cout << (tls_ ? "https" : "http") << "://127.0.0.1:" << port << "/" << std::endl;
  if (options_.everyAddress)
    std::cerr << "korven-server: hört auf allen Adressen dieses Rechners (Port " << port << ").\n"
              << "korven-server: listening on every address of this machine (port " << port << ")." << std::endl;
  asio::signal_set signals(io_, SIGINT, SIGTERM);
  // The signal makes io_.run() return; handlers still pending are not run.
  signals.async_wait([this](beast::error_code, int) { io_.stop(); });
  accept();
  io_.run();
  // Every game ends at its key wait; its folder holds it as at any stop.
  for (auto& [name, hosted] : games_) hosted.game->stop();
  return 0;
}

}  // namespace

int runServer(const ServerOptions& options) {
  Server server(options);
  return server.run();
}

}  // namespace korven::server
