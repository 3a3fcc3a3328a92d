#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// A small HTTP/1.1 server for a service that answers a few routes. Connections
// are asynchronous on a fixed set of I/O threads; handlers run on a worker pool,
// so a slow handler holds a worker and never an I/O thread, and a slow client
// holds nothing but its socket. Every request must arrive whole (head and body)
// within a deadline from its first byte, a kept-alive connection may stay idle
// only so long, and at the connection cap the connection idle longest is closed
// to make room. A body is read whole into memory, up to the limit its route sets
// from the request's head, before the handler sees it.
class HttpServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    size_t ioThreads = 2;
    size_t workerThreads = 8;
    // Connections open at once; past it the one idle longest is closed first.
    size_t maxConnections = 10000;
    // Requests one kept-alive connection may carry before it is closed.
    size_t maxRequestsPerConnection = 10000;
    size_t maxHeaderBytes = 16 * 1024;
    // No route takes a larger body, whatever its own limit says.
    size_t maxBodyBytes = size_t{4} * 1024 * 1024;
    // From the first byte of a request to its last.
    std::chrono::milliseconds requestTimeout{5000};
    // A kept-alive (or new) connection waiting for its next request.
    std::chrono::milliseconds keepAliveTimeout{5000};
    // Writing one response to a client that reads it.
    std::chrono::milliseconds writeTimeout{10000};
  };

  struct Request {
    std::string method;
    std::string target;  // as sent, query included
    std::string path;    // the target without its query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header of that name (any letter case); empty when absent.
    std::string_view Header(std::string_view name) const;
  };

  struct Response {
    unsigned status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };

  // Requests no handler answers; the failure handler turns each into a response.
  enum class Failure {
    NoRoute,        // no route for the method and path
    TooLarge,       // the head or the body is past its limit
    Malformed,      // not a readable HTTP request
    HandlerFailed,  // the handler threw
  };

  using Handler = std::function<Response(const Request&)>;
  // Gets the request without its body and answers the most body bytes it takes.
  using BodyLimit = std::function<size_t(const Request& head)>;
  // Gets as much of the request as was read.
  using FailureHandler = std::function<Response(const Request& request, Failure failure)>;

  explicit HttpServer(Options options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // A route answers one method at one path, or at every path under `path` when
  // it ends in "/". The first route added that matches answers. Routes and the
  // failure handler are set before Start.
  void Route(std::string method, std::string path, Handler handler, BodyLimit bodyLimit = {});
  void OnFailure(FailureHandler handler);

  // Binds, listens (with the longest backlog the system allows) and starts the
  // threads; returns the port. Throws std::runtime_error when it cannot bind.
  // Starting a running server only returns its port.
  int Start();
  // Closes the port and every connection, waits for handlers that run, and ends
  // the threads; safe to call twice.
  void Stop();

  int Port() const { return port_; }
  // Connections open now.
  size_t Connections() const;
  // Connections waiting for their next request.
  size_t IdleConnections() const;

 private:
  struct RouteEntry;
  struct Core;
  class Session;

  Options options_;
  std::vector<std::shared_ptr<const RouteEntry>> routes_;
  FailureHandler onFailure_;
  mutable std::mutex mutex_;
  std::shared_ptr<Core> core_;
  int port_ = -1;
};

}  // namespace server
