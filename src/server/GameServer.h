#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "server/CommandRouter.h"
#include "server/HttpServer.h"
#include "server/IStorage.h"
#include "server/ServerOptions.h"

namespace server {

// The game server: one HTTP POST per command to basePath + "/" + command, with
// the client library's body encoding (plain JSON when the request carries the
// header "debug: true"). Every answer is HTTP 200 with an encoded reply that
// carries "_E" and "_M", failures included, because the client reads any other
// status as a transport failure and re-sends. Each command's body is held to its
// own limits before and after inflating. Bodies and tokens are never logged.
class GameServer {
 public:
  GameServer(ServerOptions options, std::shared_ptr<IStorage> storage);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds and serves on threads of its own; returns the port (a free one when
  // the options ask for 0). Throws std::runtime_error when it cannot bind.
  int Start();
  // Ends serving and waits for the serving threads; safe to call twice.
  void Stop();

  int Port() const { return http_.Port(); }
  // Connections open now.
  size_t Connections() const { return http_.Connections(); }
  size_t IdleConnections() const { return http_.IdleConnections(); }
  // The base URL a client on this machine uses, e.g. "http://127.0.0.1:16001/api".
  std::string BaseUrl() const;

  // The command table; handlers may be added before Start.
  CommandRouter& Router() { return router_; }

  // The reply JSON for one request body as it came off the wire: decoding,
  // routing and every failure turned into a reply. Never throws.
  // `bearer` is the request's bearer token, empty without one.
  std::string Handle(std::string_view command, std::string_view body, bool debug,
                     std::string_view bearer = {}) const;
  // The wire form of a reply JSON.
  static std::string EncodeReply(std::string_view json, bool debug);

 private:
  HttpServer::Response Serve(const HttpServer::Request& request) const;
  // The most body bytes the command of a path may send.
  size_t WireLimit(std::string_view path) const;
  std::string CommandOf(std::string_view path) const;

  ServerOptions options_;
  std::shared_ptr<IStorage> storage_;
  CommandRouter router_;
  HttpServer http_;
};

}  // namespace server
