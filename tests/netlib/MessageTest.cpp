#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "netlib/common/ActionData.h"
#include "netlib/common/ActionHandler.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/Executor.h"
#include "netlib/common/HttpRequestData.h"
#include "netlib/common/IHttpClient.h"
#include "netlib/common/Log.h"
#include "netlib/common/NotifyHandler.h"
#include "netlib/common/Platform.h"
#include "netlib/common/RequestHandler.h"

using namespace Pallomir::Common;
using namespace Pallomir::Client;
using namespace Pallomir::Client::Executors;

namespace {

struct NickRequest : BaseRequest {
  std::string NickName;
  template <class V>
  void Fields(V& v) {
    v("NickName", NickName);
  }
};

struct NickNotify : BaseNotify {
  bool IsUsed = false;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("IsUsed", IsUsed);
  }
};

// Records what the handlers ask of the client; bodies are plain JSON.
class FakeClient : public IHttpClient {
 public:
  std::vector<std::string> log;
  bool globalAnswer = false;

  void Send(const std::string& command, MessageObject data) override {
    log.push_back("send " + command + " " + data.Serialize());
  }
  void ReSend() override { log.push_back("resend"); }
  bool GlobalNotify(const ActionData& data) override {
    log.push_back("global " + data.Command);
    return globalAnswer;
  }
  std::string DecodeBody(const std::string&, std::span<const uint8_t> data) override {
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
  }
};

std::span<const uint8_t> Body(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A one-command router, enough to exercise the bases.
class OneCommandStub : public NotifyHandler {
 public:
  CallbackList<std::shared_ptr<NickNotify>> OnCheckNickName;

  bool AddEventErased(const std::string& command, std::type_index type, std::any callback,
                      CallbackId id, std::string name) override {
    if (command == "CheckNickName" && type == typeid(NickNotify)) {
      OnCheckNickName.AddWithId(
          id, std::any_cast<std::function<void(std::shared_ptr<NickNotify>)>>(callback), name);
    }
    return command != "Refused";
  }
  bool RemoveEvent(const std::string& command, CallbackId id) override {
    if (command == "CheckNickName") OnCheckNickName.Remove(id);
    return true;
  }
};

}  // namespace

TEST(BaseNotify, MissingKeysKeepTheConstructorValues) {
  FakeClient client;
  const std::pair<const char*, std::pair<int, const char*>> cases[] = {
      {"{}", {0, "Successed!"}},
      {R"({"_E":6})", {6, "Successed!"}},
      {R"({"_E":4,"_M":"db down"})", {4, "db down"}},
  };
  for (const auto& [body, expected] : cases) {
    auto reply = client.Deserialize<NickNotify>("CheckNickName", Body(body));
    EXPECT_EQ(reply->ErrorCode, expected.first) << body;
    EXPECT_EQ(reply->ErrorMessage, expected.second) << body;
  }
}

TEST(ActionData, KeepsTheObjectsTypeAndWriter) {
  auto request = std::make_shared<NickRequest>();
  request->NickName = "kim";
  ActionData data("CheckNickName", request);
  EXPECT_EQ(data.Object.Serialize(), R"({"NickName":"kim"})");
  EXPECT_EQ(data.Object.As<NickRequest>(), request);
  EXPECT_EQ(data.Object.As<NickNotify>(), nullptr);
  EXPECT_EQ(ActionData("GiftList", MessageObject::Make(BaseRequest{})).Object.Serialize(), "{}");
  EXPECT_FALSE(ActionData("Unknown", {}).Object.HasValue());
}

TEST(HttpRequestData, IsValidNeedsUrlBodyAndCommand) {
  auto action = std::make_shared<const ActionData>("Sync", MessageObject{});
  EXPECT_TRUE(HttpRequestData(action, "http://h/api/Sync", Bytes{}).IsValid());
  EXPECT_FALSE(HttpRequestData(action, "   ", Bytes{1}).IsValid());
  EXPECT_FALSE(HttpRequestData(action, "", Bytes{1}).IsValid());
  EXPECT_FALSE(HttpRequestData(action, "http://h", std::nullopt).IsValid());
  EXPECT_FALSE(HttpRequestData(nullptr, "http://h", Bytes{1}).IsValid());
}

TEST(RequestHandler, SendBeforeRunsFirstAndMayItselfSend) {
  FakeClient client;
  RequestHandler handler;
  handler.SetClient(&client);
  handler.Send("GiftList", MessageObject::Make(BaseRequest{}));
  EXPECT_EQ(client.log, std::vector<std::string>{"send GiftList {}"});

  client.log.clear();
  handler.SendBefore.Add([&](const std::string& command) {
    if (command != "Sync") handler.Send("Sync", MessageObject::Make(BaseRequest{}));
  });
  handler.Send("CheckNickName", MessageObject::Make(NickRequest{}));
  EXPECT_EQ(client.log,
            (std::vector<std::string>{"send Sync {}", R"(send CheckNickName {"NickName":""})"}));
}

TEST(NotifyHandler, ResponseAsksTheClientAndBaseDeserializeIsNotImplemented) {
  FakeClient client;
  OneCommandStub stub;
  stub.SetClient(&client);
  client.globalAnswer = true;
  EXPECT_TRUE(stub.Response(ActionData("Sync", {})));
  EXPECT_EQ(client.log, std::vector<std::string>{"global Sync"});
  EXPECT_THROW(stub.Deserialize("Sync", {}), std::logic_error);
}

TEST(ActionHandler, RegistersAndReleasesThroughTheRouter) {
  OneCommandStub stub;
  ActionHandler handler(stub);
  int calls = 0;
  handler.Add<NickNotify>("CheckNickName", [&](std::shared_ptr<NickNotify>) { ++calls; });
  EXPECT_EQ(stub.OnCheckNickName.Count(), 1u);
  stub.OnCheckNickName.Invoke(std::make_shared<NickNotify>());
  EXPECT_EQ(calls, 1);
  try {
    handler.Add<NickNotify>("Refused", [](std::shared_ptr<NickNotify>) {});
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Refused -- Found Not Event Handler .... ");
  }
  handler.Release();
  EXPECT_TRUE(stub.OnCheckNickName.Empty());
  EXPECT_EQ(handler.actions().size(), 1u);
}

TEST(Executor, AFailingCallbackIsReportedAndTheNextStillRuns) {
  std::vector<std::string> errors;
  std::vector<std::string> thrown;
  auto errorSub =
      Log::ErrorLogHandler().Subscribe([&](std::string_view format, const LogArgs& args) {
        errors.push_back(Log::Format(format, args));
      });
  auto throwSub = Log::ExceptionHandler().Subscribe([&](std::exception_ptr e) {
    thrown.push_back(ExceptionText(e));
    try {
      std::rethrow_exception(e);
    } catch (const std::nested_exception& nested) {
      EXPECT_THROW(nested.rethrow_nested(), std::runtime_error);
    } catch (...) {
      ADD_FAILURE() << "the report carries the caught failure";
    }
  });

  std::vector<int> seen;
  CallbackList<const int&> callbacks;
  callbacks.Add([&](const int& v) { seen.push_back(v); }, "first");
  callbacks.Add([](const int&) { throw std::runtime_error("boom"); }, "OnSecond");
  callbacks.Add([&](const int& v) { seen.push_back(v * 10); }, "third");
  Executor<int> executor("Log", callbacks, 4);
  callbacks.Clear();  // the executor keeps the list it was given

  Platform::SetDebugMode(false);
  executor.Execute();
  EXPECT_EQ(seen, (std::vector<int>{4, 40}));
  EXPECT_EQ(errors, std::vector<std::string>{"Event Handler Ex.. OnSecond"});
  EXPECT_TRUE(thrown.empty());

  Platform::SetDebugMode(true);
  executor.Execute();
  Platform::SetDebugMode(false);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(thrown, std::vector<std::string>{"Event Handler Ex.. OnSecond"});
  EXPECT_EQ(executor.Command(), "Log");
  EXPECT_EQ(std::any_cast<int>(executor.GetParam()), 4);

  Executor<int>("Empty", {}, 1).Execute();  // nothing registered: nothing happens
}
