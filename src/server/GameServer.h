#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "server/CommandRouter.h"
#include "server/IStorage.h"
#include "server/ServerOptions.h"

namespace httplib {
class Server;
}

namespace server {

// The game server: one HTTP POST per command to basePath + "/" + command, with
// the client library's body encoding (plain JSON when the request carries the
// header "debug: true"). Every answer is HTTP 200 with an encoded reply that
// carries "_E" and "_M", failures included, because the client reads any other
// status as a transport failure and re-sends. Bodies and tokens are never logged.
class GameServer {
 public:
  GameServer(ServerOptions options, std::shared_ptr<IStorage> storage);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds and serves on a thread of its own; returns the port (a free one when
  // the options ask for 0). Throws std::runtime_error when it cannot bind.
  int Start();
  // Ends serving and waits for the serving thread; safe to call twice.
  void Stop();

  int Port() const { return port_; }
  // The base URL a client on this machine uses, e.g. "http://127.0.0.1:16001/api".
  std::string BaseUrl() const;

  // The command table; handlers may be added before Start.
  CommandRouter& Router() { return router_; }

  // The reply JSON for one request body as it came off the wire: decoding,
  // routing and every failure turned into a reply. Never throws.
  std::string Handle(std::string_view command, std::string_view body, bool debug) const;
  // The wire form of a reply JSON.
  static std::string EncodeReply(std::string_view json, bool debug);

 private:
  void Bind();
  void Configure();
  void Serve(httplib::Server* http);

  ServerOptions options_;
  std::shared_ptr<IStorage> storage_;
  CommandRouter router_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  std::mutex mutex_;
  int port_ = -1;
  std::atomic<bool> serving_{false};
};

}  // namespace server
