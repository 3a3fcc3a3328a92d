#include "server/GameServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "engine/Log.h"
#include "netlib/common/AES.h"
#include "netlib/common/Compressor.h"
#include "netlib/common/Utf8.h"
#include "netlib/common/WireCodec.h"
#include "server/GameCommands.h"

namespace server {

using AppSync::ErrorType;

namespace {

constexpr const char* kContentType = "application/json; charset=utf-8";

bool IsDebug(const httplib::Request& req) {
  return req.get_header_value("debug") == "true";
}

std::string_view TrimNul(std::string_view body) {
  size_t begin = body.find_first_not_of('\0');
  if (begin == std::string_view::npos) return {};
  return body.substr(begin, body.find_last_not_of('\0') - begin + 1);
}

}  // namespace

GameServer::GameServer(ServerOptions options, std::shared_ptr<IStorage> storage)
    : options_(std::move(options)), storage_(std::move(storage)) {
  if (!storage_) throw std::invalid_argument("GameServer needs a storage");
  while (!options_.basePath.empty() && options_.basePath.back() == '/') {
    options_.basePath.pop_back();
  }
  GameCommands::Register(router_, storage_);
}

GameServer::~GameServer() {
  Stop();
}

std::string GameServer::BaseUrl() const {
  return "http://" + options_.host + ":" + std::to_string(port_) + options_.basePath;
}

std::string GameServer::EncodeReply(std::string_view json, bool debug) {
  return debug ? std::string(json) : Pallomir::Common::WireCodec::Encode(json);
}

std::string GameServer::Handle(std::string_view command, std::string_view body, bool debug) const {
  RequestContext ctx;
  ctx.command = std::string(command);
  ctx.options = &options_;
  ctx.deadline = std::chrono::steady_clock::now() + options_.handlerBudget;
  if (body.size() > options_.maxBodyBytes) {
    return CommandRouter::ErrorReply(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "request too large");
  }
  std::string json;
  try {
    if (debug) {
      json = Pallomir::Common::Utf8::Sanitize(TrimNul(body));
    } else {
      json = Pallomir::Common::Compressor::DeCompress(Pallomir::Common::AES::Decrypt(TrimNul(body)),
                                                      options_.maxInflatedBytes);
    }
  } catch (const std::exception&) {
    engine::Log::Debug("{}: undecodable body", ctx.command);
    return CommandRouter::ErrorReply(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR,
                                     CommandRouter::kBadRequest);
  }
  return router_.Dispatch(ctx, json);
}

void GameServer::Configure() {
  http_ = std::make_unique<httplib::Server>();
  auto& http = *http_;
  // Without it a kept-alive connection waits on delayed ACKs between requests.
  http.set_tcp_nodelay(true);
  http.set_payload_max_length(options_.maxBodyBytes);
  http.set_keep_alive_max_count(options_.keepAliveMaxCount);
  http.set_keep_alive_timeout(options_.keepAliveTimeout.count());
  http.set_read_timeout(options_.readTimeout.count());
  http.set_write_timeout(options_.writeTimeout.count());
  size_t threads = options_.threads > 0 ? options_.threads : 8;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };

  std::string pattern = options_.basePath + "/([A-Za-z][A-Za-z0-9_]{0,63})";
  http.Post(pattern, [this](const httplib::Request& req, httplib::Response& res) {
    auto start = std::chrono::steady_clock::now();
    bool debug = IsDebug(req);
    const std::string& command = req.matches[1];
    std::string reply = Handle(command, req.body, debug);
    res.status = 200;
    res.set_content(EncodeReply(reply, debug), kContentType);
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    engine::Log::Debug("{} {} us", command, us);
  });

  // Anything httplib turns away by itself (unknown path or method, a body over the
  // limit, a malformed request line) still gets a reply the client can read.
  http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    ErrorType code = res.status == 413 || res.status == 400
                         ? ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR
                         : ErrorType::SERVER_ERROR;
    std::string_view text = res.status == 413   ? "request too large"
                            : res.status == 400 ? CommandRouter::kBadRequest
                                                : CommandRouter::kNotSupported;
    bool debug = IsDebug(req);
    res.status = 200;
    res.set_content(EncodeReply(CommandRouter::ErrorReply(code, text), debug), kContentType);
  });
  http.set_exception_handler([](const httplib::Request& req, httplib::Response& res,
                                std::exception_ptr) {
    engine::Log::Error("request to {} failed", req.path);
    res.status = 200;
    res.set_content(
        EncodeReply(CommandRouter::ErrorReply(ErrorType::SERVER_ERROR, CommandRouter::kServerError),
                    IsDebug(req)),
        kContentType);
  });
}

void GameServer::Bind() {
  Configure();
  int port = options_.port;
  bool ok;
  if (port == 0) {
    port = http_->bind_to_any_port(options_.host);
    ok = port > 0;
  } else {
    ok = http_->bind_to_port(options_.host, port);
  }
  if (!ok) {
    http_.reset();
    throw std::runtime_error("cannot listen on " + options_.host + ":" +
                             std::to_string(options_.port));
  }
  port_ = port;
}

void GameServer::Serve(httplib::Server* http) {
  http->listen_after_bind();
  serving_ = false;
}

int GameServer::Start() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) return port_;
  if (!http_) Bind();
  serving_ = true;
  thread_ = std::thread([this, http = http_.get()] { Serve(http); });
  // Requests that arrive before the loop runs wait in the listen backlog, so the
  // port is usable as soon as it is bound.
  engine::Log::Info("game server listening on {}:{}", options_.host, port_);
  return port_;
}

void GameServer::Stop() {
  std::lock_guard lock(mutex_);
  if (http_) {
    // httplib ignores a stop that comes before its loop has started.
    while (serving_ && !http_->is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http_->stop();
  }
  if (thread_.joinable()) thread_.join();
}

}  // namespace server
