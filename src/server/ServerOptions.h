#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/DateTime.h"
#include "server/LoginVerifier.h"

namespace server {

// How the game server listens and what it accepts.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 16001;  // 0 picks a free port
  // Commands are posted to basePath + "/" + command.
  std::string basePath = "/api";

  // Largest request body on the wire, and the largest JSON it may inflate to, for
  // any command; each command's own limits (RequestLimits) are tighter.
  size_t maxBodyBytes = size_t{4} * 1024 * 1024;
  size_t maxInflatedBytes = size_t{16} * 1024 * 1024;
  // Most journal entries one Sync may carry: a client holds up to 2 x 1,024 and sends
  // them all at once.
  size_t maxJournalEntries = 2048;
  // Most tables one download request may name.
  size_t maxTableNames = 256;

  // Time a handler may spend, storage waits included; well under the client's
  // 30 s time-out, so the client hears an error rather than re-sending.
  std::chrono::milliseconds handlerBudget{10000};

  // Handler threads: requests answered at once. Connections cost no thread.
  size_t threads = 16;
  // Threads that read and write the connections.
  size_t ioThreads = 2;
  // Connections open at once; at the cap the one idle longest is closed first.
  size_t maxConnections = 10000;
  // Requests one kept-alive connection may carry.
  size_t keepAliveMaxCount = 10000;
  // A kept-alive connection idle this long is closed.
  std::chrono::milliseconds keepAliveTimeout{5000};
  // A request's head and body must arrive within this from its first byte.
  std::chrono::milliseconds requestTimeout{5000};
  std::chrono::milliseconds writeTimeout{10000};

  // Who may log in as a unique id. The default refuses every login until a public
  // key (or, for a development run, no checking) is configured.
  std::shared_ptr<const LoginVerifier> loginVerifier = std::make_shared<LoginVerifier>();

  // A session's token serves as the bearer for this long; an account keeps this many
  // sessions at most (one per device it signed in on, the newest).
  std::chrono::hours sessionLifetime{24 * 30};
  size_t sessionsPerAccount = 8;

  // The lowest client version ("1.4", "1.4.2") a Sync is accepted from; empty: any.
  std::string minClientVersion;
  // A maintenance window: while it is open a Sync is answered with it and nothing else.
  struct Maintenance {
    bool active = false;
    std::string os;               // empty: every platform
    engine::DateTime start, end;  // zero: open on that side
    std::string content;
  } maintenance;
};

}  // namespace server
