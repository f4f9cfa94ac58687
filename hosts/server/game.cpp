#include "hosts/server/game.h"

#include <fstream>
#include <memory>

#include "common/datafiles.h"
#include "common/inprocess_ring.h"
#include "common/savefolder.h"
#include "common/savestore.h"
#include "management/management.h"
#include "raceday/raceday.h"
#include "raceentry/raceentry.h"

namespace korven::server {

namespace {

constexpr const char* seatsFile = "seats";

// Thrown out of a key wait to end the game's thread: it is parked, or the
// server stops. The game's state is in its folder, saved as at any stop.
struct LeaveGame {};

class GameConsole : public BufferedConsole {
 public:
  explicit GameConsole(Game& game) : game_(game) { setLanguage(game.language()); }
  Key pollKey() override { return Key(); }
  Key readKey() override {
    const Key k = game_.awaitKey(screen_);
    // The page's language switch reaches the game at its next key wait.
    setLanguage(game_.language());
    return k;
  }
  void dropPendingKeys() override { game_.dropPending(); }
  void offerKeys(const KeyOffer& offer) override {
    setLanguage(game_.language());
    game_.offered(offer);
  }

 private:
  Game& game_;
};

std::string hexOf(const CodeHash& h) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char b : h) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::optional<CodeHash> hashFromHex(std::string_view text) {
  if (text.size() != 64) return std::nullopt;
  CodeHash h{};
  for (std::size_t i = 0; i < 32; ++i) {
    int v = 0;
    for (std::size_t j = 0; j < 2; ++j) {
      const char c = text[2 * i + j];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    h[i] = static_cast<unsigned char>(v);
  }
  return h;
}

}  // namespace

Game::Game(std::string name, std::filesystem::path folder, std::array<CodeHash, maxPlayers> hashes, GameOptions options,
           Changed changed)
    : name_(std::move(name)), folder_(std::move(folder)), hashes_(hashes), options_(options), changed_(std::move(changed)) {
  learnNames();
}

Game::~Game() { stop(); }

void Game::create(const std::filesystem::path& folder, std::string_view hostCode) {
  std::filesystem::create_directory(folder);
  const std::filesystem::path scratch = folder / "seats.new";
  {
    std::ofstream out(scratch, std::ios::trunc);
    for (int p = 1; p <= maxPlayers; ++p) out << hexOf(hashOf(seatCode(hostCode, p))) << '\n';
    out.flush();
    if (!out) throw std::runtime_error("the game's seats cannot be written");
  }
  std::filesystem::rename(scratch, folder / seatsFile);
}

std::optional<std::array<CodeHash, maxPlayers>> Game::readSeats(const std::filesystem::path& folder) {
  std::ifstream in(folder / seatsFile);
  if (!in) return std::nullopt;
  std::array<CodeHash, maxPlayers> hashes{};
  for (CodeHash& h : hashes) {
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const std::optional<CodeHash> read = hashFromHex(line);
    if (!read) return std::nullopt;
    h = *read;
  }
  return hashes;
}

GameView Game::view() const {
  std::lock_guard lock(mutex_);
  return view_;
}

bool Game::give(Key key, int seat) {
  {
    std::lock_guard lock(mutex_);
    // A key for a wait under way that is not the seat's is dropped at
    // once; between two waits it waits for the next one.
    if (view_.waiting && !mayAnswer(view_.offer.whose, seat)) {
      ++dropped_;
      return false;
    }
    if (keys_.size() >= 64) {
      ++dropped_;
      return false;
    }
    keys_.emplace_back(key, seat);
  }
  wake_.notify_all();
  return true;
}

void Game::setLanguage(Language language) {
  std::lock_guard lock(mutex_);
  language_ = language;
}

Language Game::language() const {
  std::lock_guard lock(mutex_);
  return language_;
}

long Game::keysDropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void Game::watch() {
  bool bringBack = false;
  {
    std::lock_guard lock(mutex_);
    ++watchers_;
    bringBack = view_.state != GameView::State::Running && !stopping_;
  }
  if (bringBack) start();
}

void Game::unwatch() {
  std::lock_guard lock(mutex_);
  --watchers_;
  lastWatched_ = std::chrono::steady_clock::now();
  wake_.notify_all();
}

void Game::start() {
  if (thread_.joinable()) thread_.join();  // a parked or failed run has ended
  {
    std::lock_guard lock(mutex_);
    view_.state = GameView::State::Running;
    lastWatched_ = std::chrono::steady_clock::now();
  }
  thread_ = std::thread([this] { run(); });
}

void Game::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Game::run() {
  for (;;) {
    // A game stopped in its week starts with its title and the resume
    // question, as at any start; on the server nobody stopped it, so it is
    // taken up at once where it was saved.
    const GameState saved = loadGameState(Program::Management, folder_);
    const bool takeUp = saved.playerCount > 0 && saved.continueFlag != ContinueFlag::GoOn;
    {
      std::lock_guard lock(mutex_);
      takingUp_ = takeUp ? 2 : 0;
    }
    if (!runOnce()) return;
  }
}

bool Game::runOnce() {
  GameView::State end = GameView::State::Parked;
  try {
    auto newRandom = [this]() -> std::unique_ptr<Random> {
      if (options_.random) return options_.random();
      if (!options_.seed) return std::make_unique<GameRandom>();
      return std::make_unique<GameRandom>(*options_.seed + programs_++);
    };
    // The game's own store: its folder's lock for the whole ring, and the
    // journal that brings a stop back at its very key.
    SaveStore store(folder_);
    std::string refused;
    if (claimSaveFolder(store, refused, language()) != 0) throw std::runtime_error(refused);
    // Stopping after a race leads back to the title, as on the page.
    runInProcess({runCheckedManagement, runRaceEntry, runRaceDay}, [this] { return std::make_unique<GameConsole>(*this); },
                 store, AfterStop::BackToTitle, newRandom);
  } catch (const LeaveGame&) {
    end = GameView::State::Parked;
  } catch (...) {
    // A program that fails: the seats are told, and the next connection
    // brings the game back from its folder.
    end = GameView::State::Failed;
  }
  {
    std::lock_guard lock(mutex_);
    // A seat that connected while the game was being parked finds it
    // going on at once.
    if (end == GameView::State::Parked && watchers_ > 0 && !stopping_) return true;
    view_.state = end;
    view_.waiting = false;
    keys_.clear();
  }
  if (changed_) changed_();
  return false;
}

void Game::learnNames() {
  const GameState state = loadGameState(Program::Management, folder_);
  std::vector<std::string> names;
  for (int p = 1; p <= state.playerCount && p <= maxPlayers; ++p) names.push_back(state.player(p).name);
  std::lock_guard lock(mutex_);
  view_.names = std::move(names);
}

void Game::offered(const KeyOffer& offer) {
  // A player's first question after the host's screens (a new game, the
  // resume question): the names are saved by now.
  bool learn = false;
  {
    std::lock_guard lock(mutex_);
    learn = offer.whose > 0 && (view_.names.empty() || hostAsked_);
    if (offer.whose == KeyOffer::host) hostAsked_ = true;
    else if (offer.whose > 0) hostAsked_ = false;
    view_.offer = offer;
  }
  if (learn) learnNames();
}

void Game::dropPending() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

std::optional<Key> Game::takenUp(const ScreenBuffer& screen) {
  const KeyOffer& o = view_.offer;
  std::string row;
  for (int c = 1; c <= screenColumns; ++c) row += static_cast<char>(screen.at(11, c).ch);
  if (takingUp_ == 2 && o.kind == KeyOffer::Kind::AnyKey && o.whose == KeyOffer::anyone &&
      row.find("M A R V E N T A") != std::string::npos) {
    takingUp_ = 1;
    return Key::control(keys::enter);
  }
  // JA stands first.
  if (takingUp_ == 1 && o.kind == KeyOffer::Kind::MenuAcross && o.whose == KeyOffer::host) {
    takingUp_ = 0;
    return Key::control(keys::enter);
  }
  takingUp_ = 0;
  return std::nullopt;
}

Key Game::awaitKey(const ScreenBuffer& screen) {
  std::unique_lock lock(mutex_);
  // Unseen by the seats.
  if (takingUp_ > 0)
    if (const std::optional<Key> k = takenUp(screen)) return *k;
  if (!(view_.screen.cells == screen.cells) || view_.screen.row != screen.row || view_.screen.column != screen.column ||
      view_.screen.cursorVisible != screen.cursorVisible)
    ++view_.version;
  view_.screen = screen;
  view_.waiting = true;
  lock.unlock();
  if (changed_) changed_();
  lock.lock();
  for (;;) {
    while (!keys_.empty()) {
      const auto [key, seat] = keys_.front();
      keys_.pop_front();
      if (mayAnswer(view_.offer.whose, seat)) {
        view_.waiting = false;
        return key;
      }
      ++dropped_;
    }
    if (stopping_) throw LeaveGame{};
    if (watchers_ > 0) {
      wake_.wait(lock);
    } else if (wake_.wait_until(lock, lastWatched_ + options_.parkAfter) == std::cv_status::timeout && watchers_ == 0 &&
               keys_.empty() && std::chrono::steady_clock::now() >= lastWatched_ + options_.parkAfter) {
      throw LeaveGame{};
    }
  }
}

}  // namespace korven::server
