#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/IStorage.h"
#include "server/StoragePool.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One SQLite handle with its prepared statements and the deadline of the request
// that holds it, which the busy and progress handlers read. Failures throw
// StorageError, a spent deadline StorageTimeout.
class SqliteConnection {
 public:
  explicit SqliteConnection(const std::filesystem::path& path);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  sqlite3* Db() const { return db_; }
  // Outside any transaction, so the next borrower starts clean.
  bool Reusable() const;
  void SetDeadline(Deadline deadline) {
    deadline_ = deadline;
    timedOut_ = false;
  }

  void Exec(const char* sql);
  // A reset statement from the cache, its bindings cleared.
  sqlite3_stmt* Prepare(const char* sql);
  void BindText(sqlite3_stmt* stmt, int index, std::string_view text);
  void BindInt(sqlite3_stmt* stmt, int index, int64_t value);
  // True for a row, false when done; throws on failure.
  bool Step(sqlite3_stmt* stmt);
  // Runs a statement that returns no rows and resets it; the SQLite result code
  // (SQLITE_DONE or a constraint failure) for callers that handle conflicts.
  int StepCode(sqlite3_stmt* stmt);
  // Rows changed by the last statement.
  int Changes() const;
  static std::string Text(sqlite3_stmt* stmt, int column);
  static int64_t Int(sqlite3_stmt* stmt, int column);

  [[noreturn]] void Fail(int rc, const std::string& why);

 private:
  static int OnBusy(void* self, int attempt);
  static int OnProgress(void* self);

  sqlite3* db_ = nullptr;
  Deadline deadline_ = NoDeadline();
  bool timedOut_ = false;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// One SQLite file in write-ahead-log mode, so readers on other request threads never
// wait for a writer; each request thread borrows a connection of its own from a small
// pool. Only bound parameters ever reach SQL.
class SqliteDatabase {
 public:
  // Opens (creating when missing) the file and runs `schema`. The parent directory
  // must exist. Throws StorageError naming the path on failure.
  SqliteDatabase(std::filesystem::path path, const char* schema);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // A borrowed connection, handed back to the pool when the lease ends.
  using Lease = StoragePool<SqliteConnection>::Lease;

  Lease Borrow(Deadline deadline);

  // Runs `work` between `begin` ("BEGIN" or "BEGIN IMMEDIATE") and COMMIT; a failure
  // rolls back and is rethrown.
  template <class F>
  decltype(auto) InTransaction(Lease& c, const char* begin, F&& work) {
    c->Exec(begin);
    try {
      if constexpr (std::is_void_v<decltype(work())>) {
        work();
        c->Exec("COMMIT");
      } else {
        auto result = work();
        c->Exec("COMMIT");
        return result;
      }
    } catch (...) {
      RollBack(c);
      throw;
    }
  }

 private:
  std::unique_ptr<SqliteConnection> Open() const;
  static void RollBack(Lease& c);

  std::filesystem::path path_;
  StoragePool<SqliteConnection> pool_;
};

}  // namespace server
