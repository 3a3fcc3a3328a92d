#pragma once

#include <memory>
#include <string>

#include "server/GameServer.h"
#include "server/SqliteStorage.h"
#include "server/TempDir.h"

namespace harness {

// A real game server on a free loopback port over a fresh database.
struct ServerFixture {
  TempDir dir;
  std::shared_ptr<server::SqliteStorage> storage;
  std::unique_ptr<server::GameServer> game;

  explicit ServerFixture(server::ServerOptions options = {}) {
    options.host = "127.0.0.1";
    options.port = 0;
    options.threads = 8;
    options.keepAliveTimeout = std::chrono::seconds(1);
    storage = std::make_shared<server::SqliteStorage>(dir.Path() / "game.db");
    game = std::make_unique<server::GameServer>(options, storage);
  }
  void Start() { game->Start(); }
  ~ServerFixture() { game->Stop(); }
};

}  // namespace harness
