#pragma once

// Shared by the transport and server tests: a small proxy and stub for the real
// HttpClient, and a waiting helper.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "netlib/client/HttpClient.h"
#include "netlib/common/NotifyHandler.h"
#include "netlib/common/RequestHandler.h"

namespace harness {

using Pallomir::Client::Executors::ActionData;
using Pallomir::Common::MessageObject;

class TestProxy : public Pallomir::Client::RequestHandler {};

// Decodes and raises only the commands a test registers with On<T>().
class TestStub : public Pallomir::Client::NotifyHandler {
 public:
  template <class T>
  void On(const std::string& command, std::function<void(std::shared_ptr<T>)> handler) {
    routes_[command] = Route{
        [](Pallomir::Client::IHttpClient* c, const std::string& cmd, std::span<const uint8_t> d) {
          return MessageObject(c->template Deserialize<T>(cmd, d));
        },
        [handler](const MessageObject& o) { handler(o.As<T>()); }};
  }

  bool RemoveEvent(const std::string&, Pallomir::Common::CallbackId) override { return true; }
  bool AddEventErased(const std::string&, std::type_index, std::any, Pallomir::Common::CallbackId,
                      std::string) override {
    return true;
  }
  bool Response(const ActionData& data) override {
    if (NotifyHandler::Response(data)) return true;
    auto it = routes_.find(data.Command);
    if (it != routes_.end()) it->second.raise(data.Object);
    return true;
  }
  MessageObject Deserialize(const std::string& command, std::span<const uint8_t> data) override {
    auto it = routes_.find(command);
    if (it == routes_.end()) return {};
    return it->second.decode(client(), command, data);
  }

 private:
  struct Route {
    std::function<MessageObject(Pallomir::Client::IHttpClient*, const std::string&,
                                std::span<const uint8_t>)>
        decode;
    std::function<void(const MessageObject&)> raise;
  };
  std::map<std::string, Route> routes_;
};

using TestClient = Pallomir::Client::HttpClient<TestProxy, TestStub>;

// Runs `pump` (an Update, say) until `done` holds or `limit` passes.
inline bool WaitFor(const std::function<bool()>& done, const std::function<void()>& pump = {},
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pump) pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (pump) pump();
  return done();
}

}  // namespace harness
