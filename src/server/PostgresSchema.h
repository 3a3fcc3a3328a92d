#pragma once

#include "server/PgConnection.h"

namespace server {

// The tables of the PostgreSQL storage, as a numbered list of upgrades. A database
// records the upgrades it has had; on start a server applies the ones it lacks, in
// order and in one transaction, under a lock that lets one server process at a time
// do it. A database newer than the server is left untouched and refused.
class PostgresSchema {
 public:
  // The version this build's tables are at.
  static int Latest();
  // The version the database is at; 0 for one that never had our tables.
  static int Current(PgConnection& c);
  // Brings the database up to `target` and returns the version it was at. Throws
  // StorageError for a database at a version above Latest() or not in UTF-8.
  static int Upgrade(PgConnection& c, int target = Latest());
};

}  // namespace server
