#pragma once

#include <exception>
#include <optional>
#include <string>

#include "netlib/app/IServerEventHandler.h"

namespace Framework::Net {

// The game's answer to what the network library reports: every event comes down to one
// decision on its error code. Codes a command answers itself are passed on to it; every
// other code ends the connection's syncing, through the sync component's stop hook one
// frame later, and counts as handled. Nothing is shown to the player; each event leaves a
// line in the engine log. Main thread only.
class ServerEventHandler : public App::IServerEventHandler {
 public:
  void OnSyncFail(const AppSync::Messages::SyncFailMessage& message) override;
  void OnVersionUpdate(const App::Version& version) override;
  void OnCheckOut(const App::CheckUpData& data) override;
  void OnLogicError(const AppSync::LogicException& ex) override;
  void OnPatchFailed(const std::string& tableName) override;
  void OnException(const std::exception_ptr& ex) override;
  // False for the codes a command handles itself; true (handled, and so never a success)
  // for the rest.
  bool OnGlobalError(AppSync::ErrorType errorType,
                     const Pallomir::Client::Executors::ActionData& actionData) override;

  // The code that last ended the syncing, for whoever is told of the stop.
  std::optional<AppSync::ErrorType> LastFatal() const { return lastFatal_; }

  // Raises the sync component's stop hook after the current frame, when it has handlers.
  static void StopAfterFrame();

 private:
  std::optional<AppSync::ErrorType> lastFatal_;
};

}  // namespace Framework::Net
