#include "server/GameServer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/Log.h"
#include "netlib/common/Utf8.h"
#include "netlib/common/WireCodec.h"
#include "server/GameCommands.h"

namespace server {

using AppSync::ErrorType;

namespace {

constexpr const char* kContentType = "application/json; charset=utf-8";

bool IsDebug(const HttpServer::Request& request) {
  return request.Header("debug") == "true";
}

std::string_view TrimNul(std::string_view body) {
  size_t begin = body.find_first_not_of('\0');
  if (begin == std::string_view::npos) return {};
  return body.substr(begin, body.find_last_not_of('\0') - begin + 1);
}

std::string_view BearerOf(const HttpServer::Request& request) {
  constexpr std::string_view kScheme = "Bearer ";
  std::string_view value = request.Header("authorization");
  return value.starts_with(kScheme) ? value.substr(kScheme.size()) : std::string_view();
}

bool IsCommandName(std::string_view name) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return !name.empty() && name.size() <= 64 && letter(name[0]) &&
         std::all_of(name.begin(), name.end(),
                     [&](char c) { return letter(c) || digit(c) || c == '_'; });
}

HttpServer::Options HttpOptions(const ServerOptions& o) {
  HttpServer::Options http;
  http.host = o.host;
  http.port = o.port;
  http.ioThreads = o.ioThreads;
  http.workerThreads = o.threads > 0 ? o.threads : 8;
  http.maxConnections = o.maxConnections;
  http.maxRequestsPerConnection = o.keepAliveMaxCount;
  http.maxBodyBytes = o.maxBodyBytes;
  http.requestTimeout = o.requestTimeout;
  http.keepAliveTimeout = o.keepAliveTimeout;
  http.writeTimeout = o.writeTimeout;
  return http;
}

}  // namespace

GameServer::GameServer(ServerOptions options, std::shared_ptr<IStorage> storage)
    : options_(std::move(options)), storage_(std::move(storage)), http_(HttpOptions(options_)) {
  if (!storage_) throw std::invalid_argument("GameServer needs a storage");
  while (!options_.basePath.empty() && options_.basePath.back() == '/') {
    options_.basePath.pop_back();
  }
  GameCommands::Register(router_, storage_);

  http_.Route(
      "POST", options_.basePath + "/",
      [this](const HttpServer::Request& request) { return Serve(request); },
      [this](const HttpServer::Request& head) { return WireLimit(head.path); });
  // Whatever the HTTP layer turns away by itself (unknown path or method, a body
  // over the limit, a malformed request) still gets a reply the client can read.
  http_.OnFailure([](const HttpServer::Request& request, HttpServer::Failure failure) {
    ErrorType code = ErrorType::SERVER_ERROR;
    std::string_view text = CommandRouter::kServerError;
    switch (failure) {
      case HttpServer::Failure::NoRoute:
        text = CommandRouter::kNotSupported;
        break;
      case HttpServer::Failure::TooLarge:
        code = ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR;
        text = CommandRouter::kTooLarge;
        break;
      case HttpServer::Failure::Malformed:
        code = ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR;
        text = CommandRouter::kBadRequest;
        break;
      case HttpServer::Failure::HandlerFailed:
        break;
    }
    HttpServer::Response response;
    response.contentType = kContentType;
    response.body = EncodeReply(CommandRouter::ErrorReply(code, text), IsDebug(request));
    return response;
  });
}

GameServer::~GameServer() {
  Stop();
}

std::string GameServer::BaseUrl() const {
  return "http://" + options_.host + ":" + std::to_string(Port()) + options_.basePath;
}

std::string GameServer::EncodeReply(std::string_view json, bool debug) {
  return debug ? std::string(json) : Pallomir::Common::WireCodec::Encode(json);
}

std::string GameServer::CommandOf(std::string_view path) const {
  std::string_view command = path.substr(std::min(path.size(), options_.basePath.size() + 1));
  return IsCommandName(command) ? std::string(command) : std::string();
}

size_t GameServer::WireLimit(std::string_view path) const {
  const RequestLimits* limits = router_.Limits(CommandOf(path));
  // A command not served is answered without reading more than a small body.
  size_t wire = (limits ? *limits : RequestLimits::Small()).MaxWireBytes();
  return std::min(wire, options_.maxBodyBytes);
}

std::string GameServer::Handle(std::string_view command, std::string_view body, bool debug,
                               std::string_view bearer) const {
  RequestContext ctx;
  ctx.command = std::string(command);
  ctx.bearer = std::string(bearer);
  ctx.options = &options_;
  ctx.deadline = std::chrono::steady_clock::now() + options_.handlerBudget;
  const RequestLimits* limits = router_.Limits(ctx.command);
  // Nothing is decoded for a command nobody answers.
  if (!limits)
    return CommandRouter::ErrorReply(ErrorType::SERVER_ERROR, CommandRouter::kNotSupported);
  ctx.limits = *limits;
  const size_t inflated = std::min(options_.maxInflatedBytes, limits->maxInflatedBytes);
  const size_t wire = std::min(options_.maxBodyBytes, debug ? inflated : limits->MaxWireBytes());
  if (body.size() > wire) {
    return CommandRouter::ErrorReply(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR,
                                     CommandRouter::kTooLarge);
  }
  std::string json;
  try {
    if (debug) {
      json = Pallomir::Common::Utf8::Sanitize(TrimNul(body));
    } else {
      json = Pallomir::Common::WireCodec::Decode(body, inflated);
    }
  } catch (const std::exception&) {
    engine::Log::Debug("{}: undecodable body", ctx.command);
    return CommandRouter::ErrorReply(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR,
                                     CommandRouter::kBadRequest);
  }
  return router_.Dispatch(ctx, json);
}

HttpServer::Response GameServer::Serve(const HttpServer::Request& request) const {
  auto start = std::chrono::steady_clock::now();
  bool debug = IsDebug(request);
  std::string command = CommandOf(request.path);
  std::string reply = command.empty() ? CommandRouter::ErrorReply(ErrorType::SERVER_ERROR,
                                                                  CommandRouter::kNotSupported)
                                      : Handle(command, request.body, debug, BearerOf(request));
  HttpServer::Response response;
  response.contentType = kContentType;
  response.body = EncodeReply(reply, debug);
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                  start)
                .count();
  engine::Log::Debug("{} {} us", command.empty() ? std::string_view("?") : command, us);
  return response;
}

int GameServer::Start() {
  int port = http_.Start();
  engine::Log::Info("game server listening on {}:{}", options_.host, port);
  return port;
}

void GameServer::Stop() {
  http_.Stop();
}

}  // namespace server
