#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/IStorage.h"

namespace server {

// Picks the storage a `--db` value names: a postgresql:// (or postgres://) URI
// opens the shared PostgreSQL storage, anything else is a SQLite file, and none
// the SQLite file orvessa-server.db in the data directory.
class StorageFactory {
 public:
  struct Opened {
    std::shared_ptr<IStorage> storage;
    // What the start-up line names: the SQLite file, or the PostgreSQL database and
    // host without credentials.
    std::string description;
  };

  static bool IsPostgresUri(std::string_view db);
  // Throws StorageError when the storage cannot be opened.
  static Opened Open(std::string_view db, const std::filesystem::path& dataDir);
};

}  // namespace server
