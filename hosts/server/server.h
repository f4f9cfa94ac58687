// The game server: the lobby that makes games, each seat's page, and the
// WebSocket of each seat, on Boost.Beast over one network thread; the games
// on threads of their own (game.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "hosts/server/game.h"

namespace korven::server {

struct ServerOptions {
  std::filesystem::path folder;  // one folder per game
  std::filesystem::path site;    // the pages' files
  unsigned short port = 8080;
  bool everyAddress = false;     // else 127.0.0.1 alone
  // TLS with this certificate chain and key (PEM); none: plain HTTP, for
  // one machine, one network or a proxy with TLS in front.
  std::filesystem::path cert, key;
  std::size_t maxGames = 10000;
  GameOptions game;
};

// Runs until SIGINT or SIGTERM; prints the address as its one line once it
// listens. Returns the exit status.
int runServer(const ServerOptions& options);

}  // namespace korven::server
