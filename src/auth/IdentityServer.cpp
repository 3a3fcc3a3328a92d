/*
 * Connects an HTTP server to the identity service, passing on path, body and bearer token and
 * wrapping the service's status and JSON in a response. Failures the HTTP layer meets before or
 * around the service are answered in the same error shape, so a client parses one format.
 */
#include "auth/IdentityServer.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace auth {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

// Returns an empty view for a missing header, another scheme or no token after it. The scheme is
// matched with exact case and one space. The result views the header's text and must not outlive
// the request.
std::string_view BearerOf(const server::HttpServer::Request& request) {
  std::string_view value = request.Header("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (value.size() <= kScheme.size() || value.substr(0, kScheme.size()) != kScheme) return {};
  return value.substr(kScheme.size());
}

server::HttpServer::Response Answer(const ServiceAnswer& answer) {
  server::HttpServer::Response response;
  response.status = static_cast<unsigned>(answer.status);
  response.contentType = kJson;
  response.body = answer.body;
  return response;
}

server::HttpServer::Response Refusal(unsigned status, const char* code, const char* message) {
  server::HttpServer::Response response;
  response.status = status;
  response.contentType = kJson;
  response.body = nlohmann::json{{"error", {{"code", code}, {"message", message}}}}.dump();
  return response;
}

}  // namespace

IdentityServer::IdentityServer(std::shared_ptr<IdentityService> service,
                               server::HttpServer::Options options)
    : service_(std::move(service)), host_(options.host), http_(options) {
  size_t maxBody = service_->Options().maxBodyBytes;
  // The handler holds its own shared_ptr, so the service lives as long as the routes do.
  auto handle = [service = service_](const server::HttpServer::Request& request) {
    return Answer(service->Handle(request.path, request.body, BearerOf(request)));
  };
  http_.Route("GET", "/v1/health", handle);
  // The body limit is the service's own, so both layers refuse at the same size.
  http_.Route("POST", "/v1/", handle,
              [maxBody](const server::HttpServer::Request&) { return maxBody; });
  http_.OnFailure([](const server::HttpServer::Request&, server::HttpServer::Failure failure) {
    switch (failure) {
      case server::HttpServer::Failure::NoRoute:
        return Refusal(404, "NOT_FOUND", "no such operation");
      case server::HttpServer::Failure::TooLarge:
        return Refusal(413, "REQUEST_TOO_LARGE", "request too large");
      case server::HttpServer::Failure::Malformed:
        return Refusal(400, "BAD_REQUEST", "bad request");
      case server::HttpServer::Failure::HandlerFailed:
        break;
    }
    // Reached for a failed handler and for a failure value the switch does not name.
    return Refusal(500, "SERVER_ERROR", "server error");
  });
}

IdentityServer::~IdentityServer() {
  Stop();
}

int IdentityServer::Start() {
  return http_.Start();
}

void IdentityServer::Stop() {
  http_.Stop();
}

// Reads the port at the time of the call, so with a port picked by the system it is useful after
// Start.
std::string IdentityServer::BaseUrl() const {
  return "http://" + host_ + ":" + std::to_string(Port());
}

}  // namespace auth
