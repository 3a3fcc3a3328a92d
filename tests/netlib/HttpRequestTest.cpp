#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netlib/client/HttpRequest.h"
#include "netlib/client/WebException.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "server/ClientHarness.h"

using namespace Pallomir::Client;
using Pallomir::Common::Bytes;
using Pallomir::Common::ToBytes;

namespace {

// A loopback HTTP server whose answer each test scripts; it records what arrives.
class ScriptedServer {
 public:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit ScriptedServer(Answer answer) : answer_(std::move(answer)) {
    http_.set_keep_alive_timeout(1);
    http_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(req);
      }
      answer_(req, res);
    });
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedServer() {
    http_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path = "/api/Cmd") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<httplib::Request> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  Answer answer_;
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<httplib::Request> requests_;
};

// What the three callbacks of one HttpRequest received.
struct Outcomes {
  std::vector<Bytes> responses;
  std::vector<std::exception_ptr> exceptions;
  std::vector<std::exception_ptr> timeOuts;

  void Attach(HttpRequest& r) {
    r.OnResponse = [this](const Bytes& b) { responses.push_back(b); };
    r.OnException = [this](std::exception_ptr e) { exceptions.push_back(e); };
    r.OnTimeOut = [this](std::exception_ptr e) { timeOuts.push_back(e); };
  }
};

WebExceptionStatus StatusOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const WebException& w) {
    return w.Status();
  } catch (...) {
    return WebExceptionStatus::Success;
  }
}

void Post(HttpRequest& r, const std::string& url, const std::string& body = "{}",
          int timeOutMs = 2000) {
  r.Request(nullptr, url, ToBytes(body), HttpRequest::kJsonContentType, timeOutMs);
}

TEST(HttpRequestTest, HeadersFollowTokenAndDebugFlag) {
  ScriptedServer server([](const auto&, auto& res) { res.set_content("ok", "text/plain"); });
  HttpRequest request;
  Outcomes out;
  out.Attach(request);
  std::string body(3000, 'x');  // large enough that curl would otherwise ask to continue

  Post(request, server.Url(), body);
  request.Auth("tok-1");
  request.SetDebugFlag();
  Post(request, server.Url());
  request.Auth("");
  Post(request, server.Url());

  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 3u);
  for (const auto& r : reqs) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/Cmd");
    EXPECT_EQ(r.get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_FALSE(r.has_header("Expect"));
  }
  EXPECT_EQ(reqs[0].body, body);
  EXPECT_FALSE(reqs[0].has_header("Authorization"));
  EXPECT_FALSE(reqs[0].has_header("debug"));
  EXPECT_EQ(reqs[1].get_header_value("Authorization"), "Bearer tok-1");
  EXPECT_EQ(reqs[1].get_header_value("debug"), "true");
  EXPECT_FALSE(reqs[2].has_header("Authorization"));
  EXPECT_EQ(out.responses.size(), 3u);
  EXPECT_FALSE(request.IsSending());
}

TEST(HttpRequestTest, CookiesComeBackToTheSameClientOnly) {
  std::atomic<int> n{0};
  ScriptedServer server([&](const auto&, auto& res) {
    if (n++ == 0) res.set_header("Set-Cookie", "sid=abc123; Path=/");
    res.set_content("ok", "text/plain");
  });
  HttpRequest first, second;
  Post(first, server.Url());
  Post(first, server.Url("/api/Other"));
  Post(second, server.Url());

  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_FALSE(reqs[0].has_header("Cookie"));
  EXPECT_EQ(reqs[1].get_header_value("Cookie"), "sid=abc123");
  EXPECT_FALSE(reqs[2].has_header("Cookie"));
}

TEST(HttpRequestTest, LargeAnswerArrivesInOnePiece) {
  std::string big(25000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  ScriptedServer server([&](const auto&, auto& res) { res.set_content(big, "text/plain"); });
  HttpRequest request;
  Outcomes out;
  out.Attach(request);
  Post(request, server.Url());
  ASSERT_EQ(out.responses.size(), 1u);
  EXPECT_EQ(std::string(out.responses[0].begin(), out.responses[0].end()), big);
}

// Each failure is sorted into its group and leaves the exchange in flight for the
// client to re-send or release.
TEST(HttpRequestTest, FailuresAreSortedAndKeepTheMark) {
  {
    ScriptedServer server([](const auto&, auto& res) { res.status = 500; });
    HttpRequest request;
    Outcomes out;
    out.Attach(request);
    Post(request, server.Url());
    ASSERT_EQ(out.exceptions.size(), 1u);
    EXPECT_TRUE(out.timeOuts.empty());
    EXPECT_EQ(StatusOf(out.exceptions[0]), WebExceptionStatus::ProtocolError);
    EXPECT_TRUE(request.IsSending());
  }
  {
    int port;
    {
      ScriptedServer gone([](const auto&, auto&) {});
      port = std::stoi(gone.Url().substr(17));
    }
    HttpRequest request;
    Outcomes out;
    out.Attach(request);
    Post(request, "http://127.0.0.1:" + std::to_string(port) + "/api/Cmd");
    ASSERT_EQ(out.timeOuts.size(), 1u);
    EXPECT_EQ(StatusOf(out.timeOuts[0]), WebExceptionStatus::ConnectFailure);
    EXPECT_TRUE(request.IsSending());
  }
  {
    ScriptedServer server([](const auto&, auto& res) { res.set_content("x", "text/plain"); });
    HttpRequest request;
    Outcomes out;
    out.Attach(request);
    request.OnResponse = [](const Bytes&) { throw std::runtime_error("cannot decode"); };
    Post(request, server.Url());
    ASSERT_EQ(out.exceptions.size(), 1u);
    EXPECT_EQ(Pallomir::Common::ExceptionText(out.exceptions[0]), "cannot decode");
    EXPECT_TRUE(request.IsSending());
    request.ReSend();
    EXPECT_FALSE(request.IsSending());
  }
}

// The server holds its answer until the test lets it go: the client must have given up
// first, whatever the machine's speed.
TEST(HttpRequestTest, SlowAnswerTimesOutAsCancellation) {
  // Shared with the server's thread, which may still run after this test's body.
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto answered = std::make_shared<std::atomic<bool>>(false);
  ScriptedServer server([release, answered](const auto&, auto& res) {
    harness::WaitFor([&] { return release->load(); }, [] {}, std::chrono::seconds(10));
    res.set_content("late", "text/plain");
    *answered = true;
  });
  HttpRequest request;
  Outcomes out;
  out.Attach(request);
  Post(request, server.Url(), "{}", 150);
  EXPECT_FALSE(answered->load());
  *release = true;
  ASSERT_EQ(out.timeOuts.size(), 1u);
  EXPECT_EQ(StatusOf(out.timeOuts[0]), WebExceptionStatus::RequestCanceled);
  EXPECT_TRUE(out.responses.empty());
}

// A peer that does not speak HTTP is reported (it must not leave a silent, stuck
// exchange behind).
TEST(HttpRequestTest, NonHttpAnswerIsReported) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::thread peer([listener] {
    int c = accept(listener, nullptr, nullptr);
    if (c < 0) return;
    char buf[4096];
    (void)!read(c, buf, sizeof buf);
    const char junk[] = "SSH-2.0-not-http\r\n\r\n";
    (void)!write(c, junk, sizeof junk - 1);
    close(c);
  });
  HttpRequest request;
  Outcomes out;
  out.Attach(request);
  Post(request, "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/api/Cmd");
  peer.join();
  close(listener);
  EXPECT_EQ(out.exceptions.size() + out.timeOuts.size(), 1u);
  EXPECT_TRUE(out.responses.empty());
}

}  // namespace

namespace {

// The whole client over the real exchange, wired the way the web client wires it:
// HTTP error statuses are re-sent while the limit allows, then the last failure
// goes to the host and the exchange is released for the next command.
TEST(HttpRequestTest, ClientReSendsServerErrorsThenGivesUp) {
  std::atomic<int> posts{0};
  ScriptedServer server([&](const httplib::Request& req, httplib::Response& res) {
    ++posts;
    if (req.path == "/api/Broken") {
      res.status = 500;
    } else {
      res.set_content("{}", "application/json");
    }
  });
  harness::TestClient client;
  std::vector<std::exception_ptr> reported;
  int replies = 0;
  client.Stub.On<Pallomir::Common::BaseNotify>(
      "Fine", [&](std::shared_ptr<Pallomir::Common::BaseNotify>) { ++replies; });
  client.ExceptionEvent.Add([&](const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const WebException&) {
      if (client.IsReSend()) return client.ReSend();
    } catch (...) {
    }
    reported.push_back(e);
  });
  client.SetUpdateTickByMs(1);
  client.Setting(server.Url("/api"), false, true, HttpRequest::kJsonContentType, 2000);

  client.Proxy.Send("Broken",
                    Pallomir::Common::MessageObject::Make(Pallomir::Common::BaseRequest{}));
  ASSERT_TRUE(harness::WaitFor([&] { return reported.size() == 1; }, [&] { client.Update(); }));
  EXPECT_EQ(posts.load(), 4);
  EXPECT_EQ(StatusOf(reported[0]), WebExceptionStatus::ProtocolError);

  client.Proxy.Send("Fine", Pallomir::Common::MessageObject::Make(Pallomir::Common::BaseRequest{}));
  ASSERT_TRUE(harness::WaitFor([&] { return replies == 1; }, [&] { client.Update(); }));
  EXPECT_EQ(posts.load(), 5);
}

}  // namespace
