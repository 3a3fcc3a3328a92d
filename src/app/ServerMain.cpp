// The game server executable: wiring and command-line flags only.
#include <fmt/format.h>
#include <signal.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <thread>

#include "engine/Log.h"
#include "server/GameServer.h"
#include "server/SqliteStorage.h"
#include "server/TableImport.h"

namespace {

std::filesystem::path DatabasePath(const std::filesystem::path& dataDir,
                                   const std::filesystem::path& db) {
  return db.is_absolute() ? db : dataDir / db;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Orvessa game server"};
  app.set_version_flag("--version", std::string(ORVESSA_VERSION));
  server::ServerOptions options;
  std::filesystem::path dataDir = "server-data";
  std::filesystem::path db = "orvessa-server.db";
  app.add_option("--host", options.host, "Address to listen on")->capture_default_str();
  app.add_option("--port", options.port, "Port to listen on (0 picks a free one)")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--data-dir", dataDir, "Directory of the server's files")->capture_default_str();
  app.add_option("--db", db, "SQLite database file (relative paths are inside --data-dir)")
      ->capture_default_str();

  auto* import = app.add_subcommand("import-table", "Store a configuration table from a JSON file");
  std::string tableName;
  std::filesystem::path tableFile;
  import->add_option("name", tableName, "Table name, e.g. BT_CONFIG")->required();
  import->add_option("file", tableFile, "JSON file holding the table's rows (an array)")
      ->required()
      ->check(CLI::ExistingFile);
  import->fallthrough();

  CLI11_PARSE(app, argc, argv);

  try {
    std::filesystem::create_directories(dataDir);
    auto storage = std::make_shared<server::SqliteStorage>(DatabasePath(dataDir, db));

    if (*import) {
      auto record = server::TableImport::ImportFile(*storage, tableName, tableFile);
      fmt::print("{} stored at version {} ({} characters)\n", record.name, record.version,
                 record.size);
      return 0;
    }

    // SIGINT and SIGTERM are taken by a thread of their own so shutdown is an
    // ordinary call rather than work inside a signal handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    server::GameServer gameServer(options, storage);
    int port = gameServer.Start();
    fmt::print("orvessa-server {} listening on {}:{} (database {})\n", ORVESSA_VERSION,
               options.host, port, storage->Path().string());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    engine::Log::Info("stopping on signal {}", received);
    gameServer.Stop();
    return 0;
  } catch (const std::exception& e) {
    fmt::print(stderr, "orvessa-server: {}\n", e.what());
    return 1;
  }
}
