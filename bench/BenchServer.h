#pragma once

// The real game server of a benchmark process: a free loopback port over a database in a
// temporary directory of its own, removed when the benchmark ends.

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "server/GameServer.h"
#include "server/SqliteStorage.h"

namespace bench {

struct BenchServer {
  std::filesystem::path dir;
  std::shared_ptr<server::SqliteStorage> storage;
  std::unique_ptr<server::GameServer> game;

  // `fill` stores what the benchmark needs before the server starts.
  BenchServer(const std::string& name, const std::function<void(server::SqliteStorage&)>& fill,
              server::ServerOptions options = {}) {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("orvessa-" + name + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    storage = std::make_shared<server::SqliteStorage>(dir / (name + ".db"));
    if (fill) fill(*storage);
    options.host = "127.0.0.1";
    options.port = 0;
    game = std::make_unique<server::GameServer>(options, storage);
    game->Start();
  }
  ~BenchServer() {
    game->Stop();
    game.reset();
    storage.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  BenchServer(const BenchServer&) = delete;
  BenchServer& operator=(const BenchServer&) = delete;
};

}  // namespace bench
