#pragma once

#include <memory>
#include <string>

#include "auth/IdentityService.h"
#include "server/HttpServer.h"

namespace auth {

// The identity service on the server's HTTP layer: JSON POSTs under "/v1/" (and a GET
// of "/v1/health"), the caller's id token in "Authorization: Bearer". Tokens and bodies
// are never logged.
class IdentityServer {
 public:
  IdentityServer(std::shared_ptr<IdentityService> service, server::HttpServer::Options options);
  ~IdentityServer();
  IdentityServer(const IdentityServer&) = delete;
  IdentityServer& operator=(const IdentityServer&) = delete;

  // Binds and serves; returns the port. Throws std::runtime_error when it cannot bind.
  int Start();
  void Stop();

  int Port() const { return http_.Port(); }
  // e.g. "http://127.0.0.1:16002"
  std::string BaseUrl() const;

 private:
  std::shared_ptr<IdentityService> service_;
  std::string host_;
  server::HttpServer http_;
};

}  // namespace auth
