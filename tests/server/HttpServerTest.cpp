/*
 * Tests the HTTP layer through raw sockets, so that requests can be malformed, sent in pieces or
 * sent back to back, and the closing of a connection can be seen. The fixture registers its routes
 * and one failure handler before it starts the server. That handler answers with status 299, which
 * no route here uses, so a test can tell that the failure path ran and read the kind of failure
 * and the path from the body. Each test gets a server of its own and may stop it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "server/HttpServer.h"
#include "server/RawConnection.h"

using namespace std::chrono_literals;
using harness::RawConnection;
using server::HttpServer;

namespace {

// The layer on routes of its own, as a service other than the game server uses it.
class HttpServerTest : public ::testing::Test {
 protected:
  // The options are needed when the member is constructed, so a lambda called on the spot fills
  // them in.
  HttpServer http{[] {
    HttpServer::Options options;
    options.workerThreads = 2;
    options.maxBodyBytes = 1000;
    return options;
  }()};

  void SetUp() override {
    http.Route("POST", "/token", [](const HttpServer::Request& r) {
      HttpServer::Response response;
      response.contentType = "text/plain";
      response.body = "token:" + r.body;
      response.headers.emplace_back("Cache-Control", "no-store");
      return response;
    });
    // The trailing slash makes this a prefix route: /keys/one matches, /keys does not. The handler
    // sees the path without its query, and finds the header sent as X-Which under its lower-case
    // name.
    http.Route(
        "GET", "/keys/",
        [](const HttpServer::Request& r) {
          HttpServer::Response response;
          response.body = "key:" + r.path + ":" + std::string(r.Header("x-which"));
          return response;
        },
        [](const HttpServer::Request&) { return size_t{0}; });
    http.Route("POST", "/boom", [](const HttpServer::Request&) -> HttpServer::Response {
      throw std::runtime_error("never logged");
    });
    // The last argument sets a body limit for this route alone, 10 bytes instead of the server's
    // 1000.
    http.Route(
        "POST", "/small",
        [](const HttpServer::Request& r) {
          HttpServer::Response response;
          response.body = std::to_string(r.body.size());
          return response;
        },
        [](const HttpServer::Request&) { return size_t{10}; });
    http.OnFailure([](const HttpServer::Request& r, HttpServer::Failure failure) {
      // The array is indexed by the value of the enum, so the names must keep the order of
      // Failure.
      static const char* names[] = {"NoRoute", "TooLarge", "Malformed", "HandlerFailed"};
      HttpServer::Response response;
      response.status = 299;
      response.body = std::string(names[static_cast<int>(failure)]) + ":" + r.path;
      return response;
    });
    http.Start();
  }

  static std::string Body(const std::string& response) {
    size_t at = response.find("\r\n\r\n");
    return at == std::string::npos ? "" : response.substr(at + 4);
  }
};

TEST_F(HttpServerTest, RoutesAnswerAndEveryFailureGoesToTheFailureHandler) {
  // Each chunk of 8 bytes fits the limit of 10, but together they make 16. No length is announced,
  // so the limit has to be applied to the running total.
  const std::string chunkedOver =
      "POST /small HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
      "8\r\n12345678\r\n8\r\n12345678\r\n0\r\n\r\n";
  // A request refused for its size or form must also end the connection, since the start of a next
  // request could not be relied on. A missing route or a throwing handler leaves it open. The path
  // is empty in the reply when the head itself was refused.
  struct Case {
    const char* what;
    std::string request;
    std::string status;
    std::string body;
    bool closes;
  } cases[] = {
      {"exact path", RawConnection::Post("/token", "abc", ""), "200", "token:abc", false},
      {"under a prefix", "GET /keys/one?x=1 HTTP/1.1\r\nHost: x\r\nX-Which: first\r\n\r\n", "200",
       "key:/keys/one:first", false},
      {"the prefix is not the exact path", RawConnection::Post("/keys", "", ""), "299",
       "NoRoute:/keys", false},
      {"another method", "GET /token HTTP/1.1\r\nHost: x\r\n\r\n", "299", "NoRoute:/token", false},
      {"a handler that throws", RawConnection::Post("/boom", "x", ""), "299", "HandlerFailed:/boom",
       false},
      {"a length over the route's limit", RawConnection::Post("/small", "12345678901", ""), "299",
       "TooLarge:/small", true},
      {"a length over the server's limit",
       RawConnection::Post("/token", std::string(1001, 'a'), ""), "299", "TooLarge:/token", true},
      {"chunks over the route's limit", chunkedOver, "299", "TooLarge:/small", true},
      {"a head over its limit",
       "GET /keys/a HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'b') + "\r\n\r\n", "299",
       "TooLarge:", true},
      {"not HTTP", "HELLO\x01 there\r\n\r\n", "299", "Malformed:", true},
  };
  for (const auto& c : cases) {
    RawConnection conn(http.Port());
    ASSERT_TRUE(conn.Send(c.request)) << c.what;
    std::string response = conn.ReadResponse();
    // The status code starts at offset 9, after "HTTP/1.1" and a space.
    EXPECT_EQ(response.substr(9, 3), c.status) << c.what << "\n" << response;
    EXPECT_EQ(Body(response), c.body) << c.what;
    // Where the connection should stay open this wait has to run out, so it is short; an expected
    // close gets 5 seconds to allow for a slow machine.
    EXPECT_EQ(conn.WaitClosed(c.closes ? 5s : 100ms), c.closes) << c.what;
  }
}

TEST_F(HttpServerTest, ContinueExpectationPipeliningAndHeaders) {
  RawConnection conn(http.Port());
  ASSERT_TRUE(conn.Send(
      "POST /token HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n"));
  // The body is held back until the interim answer arrives. A server that waited for the body
  // first would leave both sides waiting.
  std::string interim = conn.ReadResponse();
  EXPECT_EQ(interim.rfind("HTTP/1.1 100", 0), 0u) << interim;
  ASSERT_TRUE(conn.Send("body"));
  std::string response = conn.ReadResponse();
  EXPECT_EQ(Body(response), "token:body");
  EXPECT_NE(response.find("Cache-Control: no-store"), std::string::npos) << response;
  EXPECT_NE(response.find("Content-Type: text/plain"), std::string::npos) << response;

  // Two requests in one write get two answers in order on the same connection.
  ASSERT_TRUE(conn.Send(RawConnection::Post("/token", "one", "") +
                        RawConnection::Post("/small", "1234", "")));
  EXPECT_EQ(Body(conn.ReadResponse()), "token:one");
  EXPECT_EQ(Body(conn.ReadResponse()), "4");
  // All three requests so far used one connection; this has to be checked before the next one is
  // opened.
  EXPECT_EQ(http.Connections(), 1u);

  // HTTP/1.0 without keep-alive is answered and closed.
  RawConnection old(http.Port());
  ASSERT_TRUE(old.Send("POST /token HTTP/1.0\r\nContent-Length: 2\r\n\r\nhi"));
  EXPECT_EQ(Body(old.ReadResponse()), "token:hi");
  EXPECT_TRUE(old.WaitClosed(5s));
}

TEST_F(HttpServerTest, StopClosesThePortAndEveryConnection) {
  RawConnection idle(http.Port());
  // Saved while the server runs, so the later connection attempt does not depend on what Port
  // returns after Stop.
  const int port = http.Port();
  http.Stop();
  EXPECT_TRUE(idle.WaitClosed(5s));
  EXPECT_THROW(RawConnection{port}, std::runtime_error);
  // A second Stop must do no harm.
  http.Stop();
}

}  // namespace
