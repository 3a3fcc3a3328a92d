#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "netlib/app/IServerEventHandler.h"
#include "netlib/app/Proxy.h"
#include "netlib/app/Stub.h"
#include "netlib/client/HttpClient.h"
#include "netlib/common/StaticHook.h"

namespace App {

class Table;

// The HTTP client of the app protocol with its server-event handler. It retries what
// the library can retry itself (time-outs and transport failures, a dead worker) and
// hands everything else to the handler: errors of replies, rule failures, broken
// tables and the sync component's version, maintenance and refusal notices.
//
// It listens to the sync component (App::Sync::getInstance(), so a world must be
// current), to the configuration tables and to every LogicException made while it
// lives; disposing it ends all of that.
class WebClient : public Pallomir::Client::HttpClient<Proxy, Stub> {
 public:
  // `table` is the configuration tables it listens to (Table::Instance() when null);
  // `request` replaces the HTTP exchange (tests).
  explicit WebClient(std::shared_ptr<IServerEventHandler> handler,
                     std::unique_ptr<Pallomir::Client::HttpRequest> request = nullptr,
                     Table* table = nullptr);
  ~WebClient() override;

  using HttpClient::Dispose;
  void Dispose(bool disposing) override;

  // Ends the application; the library never calls it.
  static void Quit();

  IServerEventHandler& Handler() const { return *_serverEventHandler; }

 private:
  bool OnGlobalNotify(const ActionData& actionData);
  void OnException(const std::exception_ptr& ex);
  void OnSendTimeOutEvent(const ActionData& actionData);
  void OnSyncFailed(const std::vector<AppSync::Messages::SyncFailMessage>& list);

  std::shared_ptr<IServerEventHandler> _serverEventHandler;
  Table& table_;
  std::vector<engine::ScopedSubscription> syncHooks_;
  Pallomir::Common::Subscription logicExceptions_;
  bool hooksReleased_ = false;
};

}  // namespace App
