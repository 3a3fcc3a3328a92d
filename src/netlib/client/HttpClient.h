#pragma once

#include <memory>
#include <span>
#include <string>

#include "netlib/client/HttpClientBase.h"

namespace Pallomir::Client {

// The RPC transport over a protocol's proxy (TRequestHandler, a RequestHandler)
// and stub (TNotifyHandler, a NotifyHandler): the proxy queues commands here, and
// replies are decoded by the stub off the main thread and routed by it in Update.
template <class TRequestHandler, class TNotifyHandler>
class HttpClient : public HttpClientBase {
 public:
  explicit HttpClient(std::unique_ptr<HttpRequest> request = nullptr)
      : HttpClientBase(std::move(request)) {
    Proxy.SetClient(this);
    Stub.SetClient(this);
  }
  // The worker must be gone before the proxy and stub are.
  ~HttpClient() override { Dispose(); }

  TRequestHandler Proxy;
  TNotifyHandler Stub;

 protected:
  Pallomir::Common::MessageObject DecodeReply(const std::string& command,
                                              std::span<const uint8_t> data) override {
    return Stub.Deserialize(command, data);
  }
  void RouteReply(const ActionData& reply) override { Stub.Response(reply); }
};

}  // namespace Pallomir::Client
