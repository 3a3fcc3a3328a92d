#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/ClientHarness.h"
#include "server/CommandMessages.h"
#include "server/GameServer.h"
#include "server/OpenFileLimit.h"
#include "server/RawConnection.h"
#include "server/ServerFixture.h"
#include "server/SqliteStorage.h"
#include "server/TempDir.h"

using namespace std::chrono_literals;
using harness::RawConnection;
using harness::WaitFor;
using Pallomir::Common::MessageObject;
using server::messages::FindNickNameNotify;
using server::messages::FindNickNameRequest;

namespace {

bool Answered(const std::string& response) {
  return response.rfind("HTTP/1.1 200", 0) == 0 && response.find("\"_M\"") != std::string::npos;
}

// A server whose deadlines the test sets itself, unlike the shared fixture's.
struct OwnServer {
  harness::TempDir dir;
  std::shared_ptr<server::SqliteStorage> storage;
  std::unique_ptr<server::GameServer> game;
  explicit OwnServer(server::ServerOptions options) {
    options.host = "127.0.0.1";
    options.port = 0;
    storage = std::make_shared<server::SqliteStorage>(dir.Path() / "game.db");
    game = std::make_unique<server::GameServer>(options, storage);
    game->Start();
  }
};

// A thousand clients that each send one byte a second hold a connection each, and
// nothing more: ordinary requests of the real client are answered meanwhile, and the
// request deadline closes every slow connection.
TEST(Connections, SlowClientsAreClosedByTheDeadlineWhileOthersAreAnswered) {
  constexpr int kSlow = 1000;
  constexpr int kOrdinary = 20;
  ASSERT_GE(server::OpenFileLimit::Raise(4096), size_t{2 * kSlow + 200})
      << "the test holds two descriptors per slow client; raise the hard limit (ulimit -Hn)";
  server::ServerOptions options;
  options.requestTimeout = 3s;
  harness::ServerFixture f(options);
  f.storage->ClaimNickName("acc-1", "Chef Mia", server::NoDeadline());
  f.Start();

  const std::string request = RawConnection::Post("/api/FindNickName", R"({"UniqueID":"acc-1"})");
  std::vector<RawConnection> slow;
  slow.reserve(kSlow);
  for (int i = 0; i < kSlow; ++i) {
    slow.emplace_back(f.game->Port());
    slow.back().Send(request.substr(0, 1));
  }
  ASSERT_TRUE(WaitFor([&] { return f.game->Connections() >= kSlow; }, {}, 10s));

  std::atomic<int> closed{0};
  std::atomic<int> repliedToSlow{0};
  std::thread trickle([&] {
    std::vector<bool> gone(kSlow, false);
    size_t next = 1;
    auto lastByte = std::chrono::steady_clock::now();
    auto giveUp = lastByte + 30s;
    std::vector<pollfd> fds;
    std::vector<int> index;
    while (closed < kSlow && std::chrono::steady_clock::now() < giveUp) {
      if (std::chrono::steady_clock::now() - lastByte >= 1s && next < request.size()) {
        for (int i = 0; i < kSlow; ++i) {
          if (!gone[i]) slow[i].Send(request.substr(next, 1));
        }
        ++next;
        lastByte = std::chrono::steady_clock::now();
      }
      fds.clear();
      index.clear();
      for (int i = 0; i < kSlow; ++i) {
        if (gone[i]) continue;
        fds.push_back({slow[i].Fd(), POLLIN, 0});
        index.push_back(i);
      }
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      for (size_t k = 0; k < fds.size(); ++k) {
        if (fds[k].revents == 0) continue;
        char buf[512];
        ssize_t n = ::recv(fds[k].fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
          ++repliedToSlow;
        } else if (n == 0 || errno != EAGAIN) {
          gone[index[k]] = true;
          ++closed;
        }
      }
    }
  });

  harness::TestClient client;
  int timeOuts = 0;
  int errors = 0;
  client.ExceptionEvent.Add([&](const std::exception_ptr&) { ++errors; });
  client.SendTimeOutEvent.Add([&](const Pallomir::Client::Executors::ActionData&) { ++timeOuts; });
  client.SetUpdateTickByMs(1);
  // The client's own time-out bounds every answer: ten times what a request takes
  // on a loaded machine, far below the request deadline the slow clients run into.
  client.Setting(f.game->BaseUrl(), false, false, Pallomir::Client::HttpRequest::kJsonContentType,
                 1000);
  int answered = 0;
  client.Stub.On<FindNickNameNotify>("FindNickName", [&](std::shared_ptr<FindNickNameNotify> r) {
    answered += r && r->NickName == "Chef Mia";
  });
  FindNickNameRequest find;
  find.UniqueID = "acc-1";
  for (int i = 0; i < kOrdinary; ++i) {
    client.Proxy.Send("FindNickName", MessageObject::Make(find));
    ASSERT_TRUE(WaitFor([&] { return answered + timeOuts + errors > i; }, [&] { client.Update(); }))
        << i;
  }
  const int heldWhileAnswering = kSlow - closed;
  EXPECT_EQ(answered, kOrdinary);
  EXPECT_EQ(timeOuts, 0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(heldWhileAnswering, kSlow) << "the slow clients were let go before the test was done";

  trickle.join();
  EXPECT_EQ(closed.load(), kSlow);
  EXPECT_EQ(repliedToSlow.load(), 0);
  client.Dispose();
  EXPECT_TRUE(WaitFor([&] { return f.game->Connections() <= 1; }, {}, 5s));
}

TEST(Connections, IdleKeptAliveConnectionIsClosedAfterItsDeadline) {
  harness::ServerFixture f;  // one second of idle time
  f.Start();
  RawConnection used(f.game->Port());
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(used.Send(RawConnection::Post("/api/GetDateTime", "{}")));
    std::string response = used.ReadResponse();
    EXPECT_TRUE(Answered(response)) << response;
    EXPECT_EQ(response.find("Connection: close"), std::string::npos) << response;
  }
  RawConnection silent(f.game->Port());
  EXPECT_TRUE(used.WaitClosed(10s));
  EXPECT_TRUE(silent.WaitClosed(10s));
}

TEST(Connections, AtTheCapTheConnectionIdleLongestMakesRoom) {
  server::ServerOptions options;
  options.maxConnections = 3;
  options.keepAliveTimeout = 60s;
  options.requestTimeout = 60s;
  OwnServer s(options);
  const int port = s.game->Port();
  const std::string request = RawConnection::Post("/api/GetDateTime", "{}");

  // The oldest connection is half-way through a request; the two after it are idle.
  RawConnection reading(port);
  ASSERT_TRUE(reading.Send(request.substr(0, 10)));
  RawConnection idleFirst(port);
  RawConnection idleSecond(port);
  ASSERT_TRUE(
      WaitFor([&] { return s.game->Connections() == 3 && s.game->IdleConnections() == 2; }));
  // A reply reaches the client before the server has marked its connection idle
  // again, so each exchange waits for that mark; otherwise, on a loaded machine,
  // the second connection could become idle first.
  for (auto* c : {&idleFirst, &idleSecond}) {
    ASSERT_TRUE(c->Send(request));
    ASSERT_TRUE(Answered(c->ReadResponse()));
    ASSERT_TRUE(WaitFor([&] { return s.game->IdleConnections() == 2; }));
  }

  RawConnection newcomer(port);
  ASSERT_TRUE(newcomer.Send(request));
  EXPECT_TRUE(Answered(newcomer.ReadResponse()));
  EXPECT_TRUE(idleFirst.WaitClosed(5s));
  // The others are still served.
  ASSERT_TRUE(idleSecond.Send(request));
  EXPECT_TRUE(Answered(idleSecond.ReadResponse()));
  ASSERT_TRUE(reading.Send(request.substr(10)));
  EXPECT_TRUE(Answered(reading.ReadResponse()));
}

}  // namespace
