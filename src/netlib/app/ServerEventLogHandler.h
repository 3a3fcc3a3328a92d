#pragma once

#include "netlib/app/IServerEventHandler.h"

namespace NetClient {

// The server-event handler of a host that gives none: every event goes to the engine log
// and nothing else happens.
class ServerEventLogHandler : public App::IServerEventHandler {
 public:
  void OnSyncFail(const AppSync::Messages::SyncFailMessage& message) override;
  void OnVersionUpdate(const App::Version& version) override;
  void OnCheckOut(const App::CheckUpData& data) override;
  void OnLogicError(const AppSync::LogicException& ex) override;
  void OnPatchFailed(const std::string& tableName) override;
  void OnException(const std::exception_ptr& ex) override;
  // False: the reply's own event is still raised.
  bool OnGlobalError(AppSync::ErrorType errorType,
                     const Pallomir::Client::Executors::ActionData& actionData) override;
};

}  // namespace NetClient
