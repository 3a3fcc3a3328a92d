#include "server/PgConnection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>
#include <utility>

namespace server {

namespace {

constexpr unsigned kInt8Oid = 20;
constexpr unsigned kTextOid = 25;
// How long a cancelled statement may take to give up before its connection is closed.
constexpr auto kCancelGrace = std::chrono::seconds(2);

// The libpq text of an error without its trailing newline.
std::string Trimmed(const char* message) {
  std::string s = message ? message : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Waits until the socket is ready for `events` or the deadline passes; false then.
bool WaitSocket(int socket, short events, Deadline deadline) {
  for (;;) {
    int timeout = -1;
    if (deadline != NoDeadline()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      deadline - std::chrono::steady_clock::now())
                      .count();
      if (left <= 0) return false;
      timeout = static_cast<int>(std::min<int64_t>(left + 1, std::numeric_limits<int>::max()));
    }
    pollfd p{socket, events, 0};
    int rc = ::poll(&p, 1, timeout);
    if (rc > 0) return true;
    if (rc == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      continue;
    }
    if (errno != EINTR) return true;  // let libpq find and report the fault
  }
}

// An error that ends the session rather than answering a statement: one libpq
// makes up itself (no SQLSTATE), a connection failure (class 08) or the server
// ending sessions (57P01 and on: shutdown, restart, a terminated backend).
bool IsSessionEnd(const char* sqlState) {
  if (sqlState == nullptr) return true;
  std::string_view s(sqlState);
  return s.starts_with("08") || s.starts_with("57P");
}

void IgnoreNotice(void*, const char*) {}

}  // namespace

PgParams& PgParams::Text(std::string_view value) {
  if (value.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    throw StorageError("value too large for the database");
  }
  Add(kTextOid, value.data(), static_cast<int>(value.size()));
  return *this;
}

PgParams& PgParams::Int(int64_t value) {
  auto& bytes = ints_.emplace_back();
  auto u = static_cast<uint64_t>(value);
  for (int i = 7; i >= 0; --i) {
    bytes[static_cast<size_t>(i)] = static_cast<char>(u & 0xFF);
    u >>= 8;
  }
  Add(kInt8Oid, bytes.data(), 8);
  return *this;
}

PgParams& PgParams::Null() {
  Add(0, nullptr, 0);
  return *this;
}

void PgParams::Add(unsigned type, const char* data, int length) {
  types_.push_back(type);
  // libpq reads a null pointer as SQL NULL, so an empty text needs an address.
  values_.push_back(data != nullptr || type == 0 ? data : "");
  lengths_.push_back(length);
  formats_.push_back(1);
}

PgResult::PgResult(pg_result* result) : result_(result) {}
PgResult::PgResult(PgResult&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
PgResult& PgResult::operator=(PgResult&& other) noexcept {
  if (this != &other) {
    PQclear(result_);
    result_ = std::exchange(other.result_, nullptr);
  }
  return *this;
}
PgResult::~PgResult() {
  PQclear(result_);
}

int PgResult::Rows() const {
  return PQntuples(result_);
}

int64_t PgResult::Affected() const {
  const char* n = PQcmdTuples(result_);
  int64_t value = 0;
  std::from_chars(n, n + std::char_traits<char>::length(n), value);
  return value;
}

bool PgResult::IsNull(int row, int column) const {
  return PQgetisnull(result_, row, column) != 0;
}

std::string PgResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column),
                     static_cast<size_t>(PQgetlength(result_, row, column)));
}

int64_t PgResult::Int(int row, int column) const {
  const char* p = PQgetvalue(result_, row, column);
  const char* end = p + PQgetlength(result_, row, column);
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(p, end, value);
  if (ec != std::errc() || ptr != end) throw StorageError("database returned a non-integer");
  return value;
}

PgConnection::PgConnection(const std::string& conninfo, Deadline deadline) : deadline_(deadline) {
  conn_ = PQconnectStart(conninfo.c_str());
  if (conn_ == nullptr) throw StorageError("cannot connect to PostgreSQL: out of memory");
  if (PQstatus(conn_) == CONNECTION_BAD) {
    std::string why = Trimmed(PQerrorMessage(conn_));
    PQfinish(conn_);
    throw StorageError("cannot connect to PostgreSQL: " + why);
  }
  PostgresPollingStatusType state = PGRES_POLLING_WRITING;
  for (;;) {
    if (state == PGRES_POLLING_OK) break;
    if (state == PGRES_POLLING_FAILED) {
      std::string why = Trimmed(PQerrorMessage(conn_));
      PQfinish(conn_);
      throw StorageError("cannot connect to PostgreSQL: " + why);
    }
    short events = state == PGRES_POLLING_READING ? POLLIN : POLLOUT;
    if (!WaitSocket(PQsocket(conn_), events, deadline)) {
      PQfinish(conn_);
      throw StorageTimeout();
    }
    state = PQconnectPoll(conn_);
  }
  // Notices ("relation already exists, skipping") are not for the server's output.
  PQsetNoticeProcessor(conn_, &IgnoreNotice, nullptr);
  try {
    // Text goes in and out as UTF-8 whatever the client's environment says.
    Exec("SET client_encoding = 'UTF8'");
  } catch (...) {
    PQfinish(conn_);
    throw;
  }
}

PgConnection::~PgConnection() {
  PQfinish(conn_);
}

bool PgConnection::Broken() const {
  return broken_ || PQstatus(conn_) != CONNECTION_OK;
}

bool PgConnection::Reusable() const {
  return !Broken() && PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

std::string PgConnection::Describe() const {
  std::string host = PQhost(conn_) ? PQhost(conn_) : "";
  std::string port = PQport(conn_) ? PQport(conn_) : "";
  return std::string(PQdb(conn_)) + " on " + host + (port.empty() ? "" : ":" + port);
}

PgResult PgConnection::Run(const char* sql, const PgParams& params) {
  if (Broken()) Fail("connection lost");
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    std::string name = "s" + std::to_string(prepared_.size() + 1);
    if (!PQsendPrepare(conn_, name.c_str(), sql, params.Count(), params.Types())) {
      Fail("cannot send statement");
    }
    PgResult prepared(Wait());
    it = prepared_.emplace(sql, std::move(name)).first;
  }
  if (!PQsendQueryPrepared(conn_, it->second.c_str(), params.Count(), params.Values(),
                           params.Lengths(), params.Formats(), 0)) {
    Fail("cannot send statement");
  }
  return PgResult(Wait());
}

void PgConnection::Exec(const char* sql) {
  if (Broken()) Fail("connection lost");
  if (!PQsendQuery(conn_, sql)) Fail("cannot send statement");
  PgResult done(Wait());
}

void PgConnection::Rollback() {
  if (Broken() || PQtransactionStatus(conn_) == PQTRANS_IDLE) return;
  try {
    Exec("ROLLBACK");
  } catch (const StorageError&) {
    broken_ = true;
  }
}

// Collects every result of the statement in flight and returns its last one; the
// first error, if any, is thrown once the connection is idle again.
pg_result* PgConnection::Wait() {
  pg_result* last = nullptr;
  pg_result* error = nullptr;
  for (;;) {
    while (PQisBusy(conn_)) {
      if (!WaitSocket(PQsocket(conn_), POLLIN, deadline_)) {
        PQclear(last);
        PQclear(error);
        Cancel();
      }
      if (!PQconsumeInput(conn_)) {
        PQclear(last);
        PQclear(error);
        broken_ = true;
        Fail("connection lost");
      }
    }
    pg_result* r = PQgetResult(conn_);
    if (r == nullptr) break;
    auto status = PQresultStatus(r);
    bool failed = status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE;
    if (!failed || !IsSessionEnd(PQresultErrorField(r, PG_DIAG_SQLSTATE))) answered_ = true;
    if (failed) {
      if (error == nullptr) {
        error = r;
      } else {
        PQclear(r);
      }
      continue;
    }
    PQclear(last);
    last = r;
  }
  if (error != nullptr) {
    PQclear(last);
    const char* state = PQresultErrorField(error, PG_DIAG_SQLSTATE);
    std::string code = state ? state : "";
    std::string why = Trimmed(PQresultErrorMessage(error));
    PQclear(error);
    if (code == "57014") throw StorageTimeout();  // cancelled by the server's own timeout
    throw PgError(code, "database error: " + why);
  }
  if (last == nullptr) Fail("no result");
  return last;
}

void PgConnection::Cancel() {
  broken_ = true;
  if (PGcancel* cancel = PQgetCancel(conn_)) {
    char why[256];
    PQcancel(cancel, why, sizeof why);
    PQfreeCancel(cancel);
    // Lets the server notice before the connection closes, so the backend stops its
    // work now rather than when it next writes to the closed socket.
    auto until = std::chrono::steady_clock::now() + kCancelGrace;
    while (PQisBusy(conn_) && WaitSocket(PQsocket(conn_), POLLIN, until) && PQconsumeInput(conn_)) {
    }
  }
  throw StorageTimeout();
}

void PgConnection::Fail(const std::string& what) {
  std::string why = Trimmed(PQerrorMessage(conn_));
  throw StorageError("database error: " + what + (why.empty() ? "" : ": " + why));
}

}  // namespace server
