#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "netlib/FakeRequest.h"
#include "netlib/PoisonRecord.h"
#include "netlib/client/HttpClient.h"
#include "netlib/client/WebException.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/LogicException.h"
#include "netlib/common/ThreadException.h"
#include "netlib/common/WireCodec.h"
#include "server/ClientHarness.h"

using namespace Pallomir::Client;
using harness::WaitFor;
using Pallomir::Common::BaseNotify;
using Pallomir::Common::BaseRequest;
using Pallomir::Common::Bytes;
using Pallomir::Common::MessageObject;

namespace {

struct NameRequest : BaseRequest {
  std::string Name;
  template <class V>
  void Fields(V& v) {
    v("Name", Name);
  }
};

struct NameNotify : BaseNotify {
  std::string Name;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("Name", Name);
  }
};

using harness::FakeRequest;
using Step = FakeRequest::Step;

// A client over the fake in the builder's set-up: replies and events are drained
// by Update on the test's thread.
struct Fixture {
  FakeRequest* fake;
  harness::TestClient client;
  std::vector<std::string> replies;
  std::vector<std::exception_ptr> errors;
  int timeOuts = 0;

  explicit Fixture(bool debug = true, std::string url = "http://game.test/api")
      : fake(new FakeRequest), client(std::unique_ptr<HttpRequest>(fake)) {
    client.Stub.On<NameNotify>("Name", [this](std::shared_ptr<NameNotify> n) {
      replies.push_back(n ? n->Name : "<null>");
    });
    client.ExceptionEvent.Add([this](const std::exception_ptr& e) { errors.push_back(e); });
    client.SendTimeOutEvent.Add([this](const Executors::ActionData&) { ++timeOuts; });
    client.SetUpdateTickByMs(1);
    client.Setting(url, false, debug, HttpRequest::kJsonContentType, 1000);
  }
  void Send(const std::string& name, const std::string& command = "Name") {
    NameRequest r;
    r.Name = name;
    client.Proxy.Send(command, MessageObject::Make(r));
  }
  bool Until(const std::function<bool()>& done) {
    return WaitFor(done, [this] { client.Update(); });
  }
  // Lets the worker run a while so that anything it would wrongly post shows up.
  void Settle() {
    WaitFor([] { return false; }, [this] { client.Update(); }, std::chrono::milliseconds(60));
  }
};

int CountLogic(const std::vector<std::exception_ptr>& errors, int code) {
  int n = 0;
  for (const auto& e : errors) {
    try {
      std::rethrow_exception(e);
    } catch (const AppSync::LogicException& l) {
      n += l.ErrorCode == code;
    } catch (...) {
    }
  }
  return n;
}

int CountOf(const std::vector<std::exception_ptr>& errors, const std::string& text) {
  int n = 0;
  for (const auto& e : errors) n += Pallomir::Common::ExceptionText(e) == text;
  return n;
}

TEST(HttpClientTest, UrlBodyAndReplyInBothModes) {
  {
    Fixture f(true, "http://game.test/api///");
    f.fake->Script({{Step::Reply, R"({"Name":"pong"})"}});
    f.Send("ping");
    f.client.Proxy.Send("Name", MessageObject::Make(BaseRequest{}));
    ASSERT_TRUE(f.Until([&] { return f.replies.size() == 2; }));
    auto log = f.fake->Log();
    EXPECT_EQ(log[0].url, "http://game.test/api/Name");
    EXPECT_EQ(log[0].body, R"({"Name":"ping"})");
    EXPECT_EQ(log[1].body, "{}");
    EXPECT_EQ(f.replies[0], "pong");
    EXPECT_EQ(f.replies[1], "");
  }
  {
    Fixture f(false);
    std::string reply = Pallomir::Common::WireCodec::Encode(R"({"Name":"secret"})");
    f.fake->Script({{Step::Reply, reply + std::string(7, '\0')}});
    f.Send("ping");
    ASSERT_TRUE(f.Until([&] { return f.replies.size() == 1; }));
    auto log = f.fake->Log();
    EXPECT_EQ(Pallomir::Common::WireCodec::Decode(log[0].body), R"({"Name":"ping"})");
    for (const auto& h : log[0].headers) EXPECT_NE(h, "debug: true");
    EXPECT_EQ(f.replies[0], "secret");
  }
}

TEST(HttpClientTest, DebugEventsOnlyInDebugMode) {
  for (bool debug : {true, false}) {
    Fixture f(debug);
    int begins = 0, ends = 0, logs = 0;
    f.client.SendProtocolBeginEvent.Add([&](const Executors::ActionData&) { ++begins; });
    f.client.SendProtocolEndEvent.Add([&](const Executors::ActionData&) { ++ends; });
    f.client.LogEvent.Add([&](const std::string& line) {
      ++logs;
      EXPECT_NE(line.find(" ## ## HttpClient ## hello 7"), std::string::npos) << line;
    });
    f.fake->Script(
        {{Step::TimeOut}, {Step::Reply, debug ? "{}" : Pallomir::Common::WireCodec::Encode("{}")}});
    f.Send("a");
    f.Send("b");
    Pallomir::Common::Log::Info("hello {0}", 7);
    ASSERT_TRUE(f.Until([&] { return f.replies.size() == 1 && f.timeOuts == 1; }));
    EXPECT_TRUE(f.errors.empty());
    EXPECT_EQ(begins, debug ? 2 : 0);
    EXPECT_EQ(ends, debug ? 1 : 0);
    EXPECT_EQ(logs, debug ? 1 : 0);
  }
}

// Three re-sends for each command once it is posted, then one "ReSend Fail" for the
// client's life. The command that ran out is dropped and the exchange released,
// so a later command still goes out and earns its own three re-sends.
TEST(HttpClientTest, ReSendLimitThenRelease) {
  Fixture f;
  f.client.SendTimeOutEvent.Add([&](const Executors::ActionData&) { f.client.ReSend(); });
  f.fake->Script({{Step::TimeOut}, {Step::TimeOut}, {Step::TimeOut}, {Step::TimeOut}});
  f.Send("first");
  ASSERT_TRUE(f.Until([&] { return CountLogic(f.errors, 10001) == 1; }));
  f.Settle();
  EXPECT_EQ(f.fake->Count(), 4u);
  EXPECT_EQ(f.timeOuts, 4);
  EXPECT_FALSE(f.client.Request().IsSending());
  for (const auto& p : f.fake->Log()) EXPECT_EQ(p.body, R"({"Name":"first"})");

  f.fake->Script({{Step::TimeOut}, {Step::TimeOut}, {Step::Reply, R"({"Name":"ok"})"}});
  f.Send("second");
  ASSERT_TRUE(f.Until([&] { return f.replies.size() == 1; }));
  EXPECT_EQ(f.fake->Count(), 7u);

  f.fake->Script({{Step::TimeOut}, {Step::TimeOut}, {Step::TimeOut}, {Step::TimeOut}});
  f.Send("third");
  ASSERT_TRUE(f.Until([&] { return CountOf(f.errors, "ReSend Fail") == 2; }));
  f.Settle();
  EXPECT_EQ(f.fake->Count(), 11u);
  EXPECT_EQ(CountLogic(f.errors, 10001), 1);
}

// A command queued while the one before it is still out gets its own re-sends once it is
// posted, even when the one before used all of its own.
TEST(HttpClientTest, ACommandQueuedBehindAGiveUpStillEarnsItsReSends) {
  Fixture f;
  f.client.SendTimeOutEvent.Add([&](const Executors::ActionData&) { f.client.ReSend(); });
  f.fake->Script({{Step::TimeOut},
                  {Step::TimeOut},
                  {Step::TimeOut},
                  {Step::TimeOut},
                  {Step::TimeOut},
                  {Step::Reply, R"({"Name":"ok"})"}});
  f.Send("first");
  f.Send("second");
  ASSERT_TRUE(f.Until([&] { return f.replies.size() == 1; }));
  EXPECT_EQ(f.replies[0], "ok");
  auto log = f.fake->Log();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[4].body, R"({"Name":"second"})");
  EXPECT_EQ(log[5].body, R"({"Name":"second"})");
  EXPECT_EQ(CountLogic(f.errors, 10001), 1);
}

TEST(HttpClientTest, CommandQueuedDuringReSendGoesAfterIt) {
  Fixture f;
  bool queued = false;
  f.client.SendTimeOutEvent.Add([&](const Executors::ActionData&) {
    f.client.ReSend();
    if (!queued) f.Send("later");
    queued = true;
  });
  f.fake->Script(
      {{Step::TimeOut}, {Step::Reply, R"({"Name":"1"})"}, {Step::Reply, R"({"Name":"2"})"}});
  f.Send("early");
  ASSERT_TRUE(f.Until([&] { return f.replies.size() == 2; }));
  auto log = f.fake->Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].body, R"({"Name":"early"})");
  EXPECT_EQ(log[2].body, R"({"Name":"later"})");
}

// Failures nobody re-sends are reported and release the exchange, so the
// commands behind them are not silently held back.
TEST(HttpClientTest, UnresentFailuresReleaseTheExchange) {
  Fixture f(false);
  f.fake->Script({{Step::Reply, "not a reply"},
                  {Step::Status, "", 500},
                  {Step::Reply, Pallomir::Common::WireCodec::Encode(R"({"Name":"ok"})")}});
  f.Send("a");
  f.Send("b");
  f.Send("c");
  ASSERT_TRUE(f.Until([&] { return f.replies.size() == 1; }));
  EXPECT_EQ(f.fake->Count(), 3u);
  ASSERT_EQ(f.errors.size(), 2u);
  bool webFailure = false;
  try {
    std::rethrow_exception(f.errors[1]);
  } catch (const WebException& e) {
    webFailure = e.Status() == WebExceptionStatus::ProtocolError && e.HttpStatus() == 500;
  } catch (...) {
  }
  EXPECT_TRUE(webFailure);
  EXPECT_EQ(f.replies[0], "ok");
}

TEST(HttpClientTest, UnknownCommandAndGlobalCheck) {
  Fixture f;
  std::vector<std::string> seen;
  f.client.GlobalNotifyEvent = [&](const Executors::ActionData& d) {
    seen.push_back(d.Command + (d.Object ? ":obj" : ":none"));
    return d.Command == "Name" && d.Object.As<NameNotify>()->ErrorCode != 0;
  };
  f.fake->Script({{Step::Reply, R"({"_E":6})"}, {Step::Reply, "{}"}});
  f.Send("x");
  f.Send("y", "Unknown");
  ASSERT_TRUE(f.Until([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[0], "Name:obj");
  EXPECT_EQ(seen[1], "Unknown:none");
  EXPECT_TRUE(f.replies.empty());  // the global check handled the error reply
}

TEST(HttpClientTest, WorkerFailureIsReportedAndTheWorkerRestarts) {
  Fixture f;
  f.client.ExceptionEvent.Add([&](const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const AppSync::ThreadException&) {
      f.client.RunThreadAgain();
    } catch (...) {
    }
  });
  f.client.Proxy.Send("Name", MessageObject::Make(harness::Poison{}));
  f.Send("kept");
  ASSERT_TRUE(WaitFor([&] { return !f.client.ThreadAlived(); }));
  f.client.CheckThread();
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_NE(Pallomir::Common::ExceptionText(f.errors[0]).find("poisoned"), std::string::npos);
  ASSERT_TRUE(f.Until([&] { return f.replies.size() == 1; }));
  EXPECT_EQ(f.fake->Log().back().body, R"({"Name":"kept"})");
}

TEST(HttpClientTest, DisposeStopsEverything) {
  auto f = std::make_unique<Fixture>();
  f->fake->Script({{Step::TimeOut}});
  f->Send("a");
  ASSERT_TRUE(WaitFor([&] { return f->fake->Count() == 1; }));
  f->client.Dispose();
  EXPECT_FALSE(f->client.ThreadAlived());
  f->Send("b");
  f->client.Update();
  Pallomir::Common::Log::Throw(std::make_exception_ptr(std::runtime_error("after")));
  EXPECT_EQ(f->timeOuts, 0);
  EXPECT_TRUE(f->errors.empty());
  EXPECT_EQ(f->fake->Count(), 1u);
}

}  // namespace
