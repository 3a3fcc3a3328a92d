#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/IStorage.h"
#include "server/StorageError.h"

struct pg_conn;
struct pg_result;

namespace server {

// A statement PostgreSQL refused, with its five-character SQLSTATE ("23505" for a
// unique key).
class PgError : public StorageError {
 public:
  PgError(std::string sqlState, const std::string& message)
      : StorageError(message), sqlState_(std::move(sqlState)) {}
  const std::string& SqlState() const { return sqlState_; }
  bool IsUniqueViolation() const { return sqlState_ == "23505"; }

 private:
  std::string sqlState_;
};

// The values of one statement. Every value travels apart from the SQL text, in
// binary, with its type named, so no outside text can change what a statement does.
class PgParams {
 public:
  PgParams& Text(std::string_view value);
  PgParams& Int(int64_t value);
  PgParams& Null();

  int Count() const { return static_cast<int>(types_.size()); }
  const unsigned* Types() const { return types_.data(); }
  const char* const* Values() const { return values_.data(); }
  const int* Lengths() const { return lengths_.data(); }
  const int* Formats() const { return formats_.data(); }

 private:
  void Add(unsigned type, const char* data, int length);

  std::vector<unsigned> types_;
  std::vector<const char*> values_;
  std::vector<int> lengths_;
  std::vector<int> formats_;
  // Integers in network order; a deque, so the pointers handed out stay put.
  std::deque<std::array<char, 8>> ints_;
};

// The rows of one statement, in text form.
class PgResult {
 public:
  explicit PgResult(pg_result* result);
  PgResult(PgResult&&) noexcept;
  PgResult& operator=(PgResult&&) noexcept;
  ~PgResult();

  int Rows() const;
  // Rows a command changed (INSERT, UPDATE, DELETE).
  int64_t Affected() const;
  bool IsNull(int row, int column) const;
  std::string Text(int row, int column) const;
  int64_t Int(int row, int column) const;

 private:
  pg_result* result_;
};

// One libpq connection. Each statement waits on the socket no longer than the
// deadline of the request that holds the connection; past it the statement is
// cancelled on the server, the connection is marked unusable and StorageTimeout is
// thrown. Messages never carry the connection string, which may hold a password.
class PgConnection {
 public:
  // Connects within the deadline. Throws StorageError (StorageTimeout past it).
  PgConnection(const std::string& conninfo, Deadline deadline);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Starts a borrower's turn: its deadline, and no statement answered yet.
  void SetDeadline(Deadline deadline) {
    deadline_ = deadline;
    answered_ = false;
  }
  // Whether the server has answered any statement in this turn; a connection lost
  // before that has done nothing for the borrower.
  bool Answered() const { return answered_; }
  // Idle, outside any transaction, and still connected.
  bool Reusable() const;
  // Lost or cut off mid-statement: neither this request nor another may go on with it.
  bool Broken() const;

  // Runs one statement with bound values, prepared once per connection and kept by
  // the address of its SQL text (a string literal). Throws PgError when the server
  // refuses it.
  PgResult Run(const char* sql, const PgParams& params = {});
  // Runs SQL text that carries no values, possibly several statements (schema
  // changes, BEGIN, COMMIT).
  void Exec(const char* sql);
  // Ends an open transaction without its changes; marks the connection broken when
  // even that fails.
  void Rollback();

  // "DBNAME on HOST:PORT": for logs and the start-up line.
  std::string Describe() const;

 private:
  pg_result* Wait();
  [[noreturn]] void Fail(const std::string& what);
  [[noreturn]] void Cancel();

  pg_conn* conn_ = nullptr;
  Deadline deadline_ = NoDeadline();
  bool broken_ = false;
  bool answered_ = false;
  std::unordered_map<const char*, std::string> prepared_;
};

}  // namespace server
