#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace server {

// How the game server listens and what it accepts.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 16001;  // 0 picks a free port
  // Commands are posted to basePath + "/" + command.
  std::string basePath = "/api";

  // Largest request body on the wire, and the largest JSON it may inflate to.
  size_t maxBodyBytes = size_t{4} * 1024 * 1024;
  size_t maxInflatedBytes = size_t{16} * 1024 * 1024;
  // Most journal entries one request may carry.
  size_t maxJournalEntries = 1000;
  // Most tables one download request may name.
  size_t maxTableNames = 256;

  // Time a handler may spend, storage waits included; well under the client's
  // 30 s time-out, so the client hears an error rather than re-sending.
  std::chrono::milliseconds handlerBudget{10000};

  // Request threads. A kept-alive connection holds one for its life, so this is
  // also the number of connections served at once.
  size_t threads = 64;
  size_t keepAliveMaxCount = 10000;
  std::chrono::seconds keepAliveTimeout{5};
  std::chrono::seconds readTimeout{10};
  std::chrono::seconds writeTimeout{10};
};

}  // namespace server
