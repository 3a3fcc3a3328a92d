#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "server/GameServer.h"
#include "server/SqliteStorage.h"
#include "server/TempDir.h"

namespace harness {

// A real game server on a free loopback port over a fresh database.
struct ServerFixture {
  TempDir dir;
  server::ServerOptions options;
  std::shared_ptr<server::SqliteStorage> storage;
  std::unique_ptr<server::GameServer> game;
  std::atomic<int> restarts{0};

  explicit ServerFixture(server::ServerOptions serverOptions = {})
      : options(std::move(serverOptions)) {
    options.host = "127.0.0.1";
    options.port = 0;
    options.threads = 8;
    options.keepAliveTimeout = std::chrono::seconds(1);
    storage = std::make_shared<server::SqliteStorage>(dir.Path() / "game.db");
    game = std::make_unique<server::GameServer>(options, storage);
  }
  void Start() { game->Start(); }
  // Another server process on the same port and database: the running one (if any) stops
  // first, with whatever it was answering.
  void Restart(int port = 0) {
    if (port == 0) port = game->Port();
    game->Stop();
    server::ServerOptions again = options;
    again.port = port;
    game = std::make_unique<server::GameServer>(again, storage);
    game->Start();
    ++restarts;
  }
  ~ServerFixture() { game->Stop(); }
};

}  // namespace harness
