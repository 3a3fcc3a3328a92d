#include "server/HttpServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"
#include "server/ConnectionRegistry.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

// How long a connection closed after an error reply keeps reading what its client
// still sends, so the client reads the reply instead of a reset.
constexpr std::chrono::milliseconds kLinger{1000};

// The first read of a request; the parser asks for more as it needs it.
constexpr size_t kFirstRead = 4096;

}  // namespace

std::string_view HttpServer::Request::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name)) return value;
  }
  return {};
}

struct HttpServer::RouteEntry {
  std::string method;
  std::string path;
  Handler handler;
  BodyLimit bodyLimit;

  bool Matches(std::string_view m, std::string_view p) const {
    if (m != method) return false;
    if (!path.empty() && path.back() == '/') return p.substr(0, path.size()) == path;
    return p == path;
  }
};

struct HttpServer::Core {
  using Registry = ConnectionRegistry<std::weak_ptr<Session>>;

  Options options;
  std::vector<std::shared_ptr<const RouteEntry>> routes;
  FailureHandler onFailure;
  // Before the I/O context: the sessions its destruction frees leave the registry.
  Registry registry;
  std::atomic<bool> stopping{false};
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  asio::strand<asio::io_context::executor_type> acceptStrand{io.get_executor()};
  tcp::acceptor acceptor{acceptStrand};
  asio::steady_timer acceptRetry{acceptStrand};
  asio::thread_pool workers;
  std::vector<std::thread> threads;

  Core(Options o, std::vector<std::shared_ptr<const RouteEntry>> r, FailureHandler f)
      : options(std::move(o)),
        routes(std::move(r)),
        onFailure(std::move(f)),
        workers(std::max<size_t>(1, options.workerThreads)) {}

  const RouteEntry* Find(std::string_view method, std::string_view path) const {
    for (const auto& route : routes) {
      if (route->Matches(method, path)) return route.get();
    }
    return nullptr;
  }

  Response Fail(const Request& request, Failure failure) const {
    if (onFailure) {
      try {
        return onFailure(request, failure);
      } catch (const std::exception& e) {
        engine::Log::Error("failure handler for {} failed: {}", request.path, e.what());
      }
    }
    Response response;
    switch (failure) {
      case Failure::NoRoute:
        response.status = 404;
        break;
      case Failure::TooLarge:
        response.status = 413;
        break;
      case Failure::Malformed:
        response.status = 400;
        break;
      case Failure::HandlerFailed:
        response.status = 500;
        break;
    }
    return response;
  }

  void Run() {
    for (;;) {
      try {
        io.run();
        return;
      } catch (const std::exception& e) {
        engine::Log::Error("HTTP I/O thread: {}", e.what());
      }
    }
  }

  void Accept();
  void Admit(tcp::socket socket);
};

// One connection, its steps running one at a time on its own strand.
class HttpServer::Session : public std::enable_shared_from_this<Session> {
 public:
  using State = Core::Registry::State;

  Session(Core& core, tcp::socket&& socket) : core_(core), stream_(std::move(socket)) {}
  ~Session() { core_.registry.Remove(id_); }

  void Start() {
    id_ = core_.registry.Add(weak_from_this(), State::Idle);
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
  }

  // From any thread.
  void Close() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->Shutdown(); });
  }

 private:
  // Idle until the first byte of the next request, under the keep-alive deadline.
  void WaitForRequest() {
    if (closed_) return;
    if (buffer_.size() > 0) {
      ReadHeader();
      return;
    }
    core_.registry.Set(id_, State::Idle);
    stream_.expires_after(core_.options.keepAliveTimeout);
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](beast::error_code ec, size_t n) {
                              if (ec) return self->Shutdown();
                              self->buffer_.commit(n);
                              self->ReadHeader();
                            });
  }

  // From here to the last body byte, one deadline.
  void ReadHeader() {
    core_.registry.Set(id_, State::Reading);
    stream_.expires_after(core_.options.requestTimeout);
    request_ = Request{};
    route_ = nullptr;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(
        std::min<size_t>(core_.options.maxHeaderBytes, std::numeric_limits<std::uint32_t>::max())));
    // The body's limit is set once its route is known, before a byte of it is
    // read; held back here, the parser would refuse a long body before the head
    // that a failure reply depends on is taken.
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, size_t) {
                              if (ec) return self->ReadFailed(ec);
                              self->OnHeader();
                            });
  }

  void TakeHead() {
    const auto& head = parser_->get();
    request_.method = std::string(head.method_string());
    request_.target = std::string(head.target());
    request_.path = request_.target.substr(0, request_.target.find('?'));
    for (const auto& field : head) {
      request_.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    version_ = head.version();
  }

  void OnHeader() {
    TakeHead();
    route_ = core_.Find(request_.method, request_.path);
    size_t limit = core_.options.maxBodyBytes;
    if (route_ && route_->bodyLimit) {
      try {
        limit = std::min(limit, route_->bodyLimit(request_));
      } catch (const std::exception& e) {
        engine::Log::Error("body limit for {} failed: {}", request_.path, e.what());
        return Refuse(Failure::HandlerFailed);
      }
    }
    auto length = parser_->content_length();
    if (length && *length > limit) return Refuse(Failure::TooLarge);
    parser_->body_limit(limit);
    if (parser_->is_done()) return OnBody();
    auto expect = parser_->get()[http::field::expect];
    if (version_ >= 11 && EqualsNoCase({expect.data(), expect.size()}, "100-continue")) {
      continue_.emplace(http::status::continue_, version_);
      http::async_write(stream_, *continue_,
                        [self = shared_from_this()](beast::error_code ec, size_t) {
                          if (ec) return self->Shutdown();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) {
                       if (ec) return self->ReadFailed(ec);
                       self->OnBody();
                     });
  }

  void OnBody() {
    request_.body = std::move(parser_->get().body());
    keepAlive_ = parser_->keep_alive();
    parser_.reset();
    Dispatch();
  }

  void ReadFailed(beast::error_code ec) {
    if (closed_) return;
    if (ec == http::error::body_limit || ec == http::error::header_limit) {
      if (parser_->is_header_done() && request_.method.empty()) TakeHead();
      return Refuse(Failure::TooLarge);
    }
    // A client that went away, stopped sending or ran out of time gets no reply.
    bool parseError = ec.category() == http::make_error_code(http::error::bad_target).category() &&
                      ec != http::error::end_of_stream && ec != http::error::partial_message;
    if (!parseError) return Shutdown();
    Refuse(Failure::Malformed);
  }

  // The handler runs on the worker pool; the connection waits without a deadline.
  void Dispatch() {
    core_.registry.Set(id_, State::Busy);
    stream_.expires_never();
    asio::post(core_.workers, [self = shared_from_this()] {
      Response response = self->Run();
      auto executor = self->stream_.get_executor();
      asio::post(executor, [self = std::move(self), response = std::move(response)]() mutable {
        self->Respond(std::move(response), self->keepAlive_, false);
      });
    });
  }

  Response Run() {
    if (core_.stopping) return core_.Fail(request_, Failure::HandlerFailed);
    if (!route_) return core_.Fail(request_, Failure::NoRoute);
    try {
      return route_->handler(request_);
    } catch (const std::exception&) {
      // The exception's text may quote the request, which is never logged.
      engine::Log::Error("request to {} failed", request_.path);
    } catch (...) {
      engine::Log::Error("request to {} failed", request_.path);
    }
    return core_.Fail(request_, Failure::HandlerFailed);
  }

  // An error reply to a request not read to its end: the connection closes after it.
  void Refuse(Failure failure) { Respond(core_.Fail(request_, failure), false, true); }

  void Respond(Response response, bool keepAlive, bool linger) {
    if (closed_) return;
    ++served_;
    keepAlive = keepAlive && served_ < core_.options.maxRequestsPerConnection && !core_.stopping;
    response_ = {};
    response_.version(version_);
    response_.result(response.status);
    if (!response.contentType.empty()) {
      response_.set(http::field::content_type, response.contentType);
    }
    for (const auto& [name, value] : response.headers) response_.insert(name, value);
    response_.body() = std::move(response.body);
    response_.keep_alive(keepAlive);
    response_.prepare_payload();
    stream_.expires_after(core_.options.writeTimeout);
    http::async_write(stream_, response_,
                      [self = shared_from_this(), keepAlive, linger](beast::error_code ec, size_t) {
                        if (ec) return self->Shutdown();
                        if (linger) return self->Linger();
                        if (!keepAlive) return self->Shutdown();
                        self->WaitForRequest();
                      });
  }

  void Linger() {
    core_.registry.Set(id_, State::Idle);
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.expires_after(std::min(kLinger, core_.options.requestTimeout));
    Drain();
  }

  void Drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](beast::error_code ec, size_t) {
                              if (ec) return self->Shutdown();
                              self->Drain();
                            });
  }

  void Shutdown() {
    if (closed_) return;
    closed_ = true;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
    core_.registry.Remove(id_);
  }

  Core& core_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::empty_body>> continue_;
  http::response<http::string_body> response_;
  Request request_;
  const RouteEntry* route_ = nullptr;
  unsigned version_ = 11;
  bool keepAlive_ = false;
  bool closed_ = false;
  size_t served_ = 0;
  Core::Registry::Id id_ = 0;
};

void HttpServer::Core::Accept() {
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    if (stopping || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors, most likely: give up the connection idle longest and
      // try again shortly rather than spin on the error.
      engine::Log::Warning("accepting a connection failed: {}", ec.message());
      if (auto victim = registry.TakeOldest()) {
        if (auto session = victim->lock()) session->Close();
      }
      acceptRetry.expires_after(std::chrono::milliseconds(50));
      acceptRetry.async_wait([this](beast::error_code e) {
        if (!e && !stopping) Accept();
      });
      return;
    }
    Admit(std::move(socket));
    Accept();
  });
}

void HttpServer::Core::Admit(tcp::socket socket) {
  beast::error_code ec;
  // Without it a kept-alive connection waits on delayed ACKs between requests.
  socket.set_option(tcp::no_delay(true), ec);
  while (registry.Size() >= options.maxConnections) {
    auto victim = registry.TakeOldest();
    if (!victim) break;
    if (auto session = victim->lock()) session->Close();
  }
  if (registry.Size() >= options.maxConnections) {
    // Every connection has a request in hand; the new one waits for none of them.
    socket.close(ec);
    return;
  }
  std::make_shared<Session>(*this, std::move(socket))->Start();
}

HttpServer::HttpServer(Options options) : options_(std::move(options)) {}

HttpServer::~HttpServer() {
  Stop();
}

void HttpServer::Route(std::string method, std::string path, Handler handler, BodyLimit bodyLimit) {
  std::lock_guard lock(mutex_);
  routes_.push_back(std::make_shared<const RouteEntry>(
      RouteEntry{std::move(method), std::move(path), std::move(handler), std::move(bodyLimit)}));
}

void HttpServer::OnFailure(FailureHandler handler) {
  std::lock_guard lock(mutex_);
  onFailure_ = std::move(handler);
}

int HttpServer::Start() {
  std::lock_guard lock(mutex_);
  if (core_) return port_;
  auto core = std::make_shared<Core>(options_, routes_, onFailure_);
  auto fail = [&](const std::string& why) {
    return std::runtime_error("cannot listen on " + options_.host + ":" +
                              std::to_string(options_.port) + ": " + why);
  };
  beast::error_code ec;
  tcp::resolver resolver(core->io);
  auto endpoints = resolver.resolve(options_.host, std::to_string(options_.port),
                                    tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || endpoints.empty()) throw fail(ec ? ec.message() : "no address");
  tcp::endpoint endpoint = endpoints.begin()->endpoint();
  auto& acceptor = core->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  // The kernel cuts the backlog to its own maximum, which may be above SOMAXCONN.
  if (!ec) acceptor.listen(std::numeric_limits<int>::max(), ec);
  if (ec) throw fail(ec.message());
  port_ = acceptor.local_endpoint().port();
  core->Accept();
  size_t ioThreads = std::max<size_t>(1, options_.ioThreads);
  for (size_t i = 0; i < ioThreads; ++i) {
    core->threads.emplace_back([c = core.get()] { c->Run(); });
  }
  core_ = std::move(core);
  return port_;
}

void HttpServer::Stop() {
  std::shared_ptr<Core> core;
  {
    std::lock_guard lock(mutex_);
    core = std::move(core_);
  }
  if (!core) return;
  core->stopping = true;
  asio::post(core->acceptStrand, [c = core.get()] {
    beast::error_code ec;
    c->acceptor.close(ec);
    c->acceptRetry.cancel();
  });
  for (const auto& weak : core->registry.All()) {
    if (auto session = weak.lock()) session->Close();
  }
  // Handlers that run finish; those still queued answer at once.
  core->workers.join();
  core->io.stop();
  for (auto& thread : core->threads) thread.join();
  // Dropping the core closes the port and every socket still open.
}

size_t HttpServer::Connections() const {
  std::lock_guard lock(mutex_);
  return core_ ? core_->registry.Size() : 0;
}

size_t HttpServer::IdleConnections() const {
  std::lock_guard lock(mutex_);
  return core_ ? core_->registry.Count(Core::Registry::State::Idle) : 0;
}

}  // namespace server
