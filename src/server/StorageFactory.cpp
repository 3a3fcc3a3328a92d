#include "server/StorageFactory.h"

#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace server {

bool StorageFactory::IsPostgresUri(std::string_view db) {
  return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

StorageFactory::Opened StorageFactory::Open(std::string_view db,
                                            const std::filesystem::path& dataDir) {
  if (IsPostgresUri(db)) {
    auto storage = std::make_shared<PostgresStorage>(std::string(db));
    std::string description = "PostgreSQL " + storage->Description();
    return {std::move(storage), std::move(description)};
  }
  // A path given means what it means to every tool: relative to where the server started.
  std::filesystem::path file =
      db.empty() ? dataDir / "orvessa-server.db" : std::filesystem::path(db);
  auto storage = std::make_shared<SqliteStorage>(file);
  return {std::move(storage), file.string()};
}

}  // namespace server
