#pragma once

#include <exception>
#include <string>

#include "netlib/app/Messages/SyncCommandMessages.h"
#include "netlib/app/Version.h"
#include "netlib/common/ActionData.h"
#include "netlib/common/ErrorType.h"
#include "netlib/common/LogicException.h"
#include "netlib/sync/Messages/SyncFailMessage.h"

namespace App {

// What leaves the library for the host: everything the web client does not retry
// itself. Supplied by the host when it builds the client; called on the main thread
// (OnLogicError on the thread that made the exception, which the library does on the
// main thread).
class IServerEventHandler {
 public:
  virtual ~IServerEventHandler() = default;

  // A Sync reply refused an entry: the first refused entry, when its code is not 0.
  virtual void OnSyncFail(const AppSync::Messages::SyncFailMessage& message) = 0;
  // A Sync reply asks for a newer client: the lowest version the server accepts.
  virtual void OnVersionUpdate(const Version& version) = 0;
  // A Sync reply announces maintenance.
  virtual void OnCheckOut(const CheckUpData& data) = 0;
  // Any rule failure made while the client lives.
  virtual void OnLogicError(const AppSync::LogicException& ex) = 0;
  // A configuration table could not be taken; its previous rows stay.
  virtual void OnPatchFailed(const std::string& tableName) = 0;
  // A transport or other failure the library does not retry (any more).
  virtual void OnException(const std::exception_ptr& ex) = 0;
  // A reply with a non-zero code, or no reply object at all (SERVER_ERROR); true:
  // handled, and the reply's own event is not raised.
  virtual bool OnGlobalError(AppSync::ErrorType errorType,
                             const Pallomir::Client::Executors::ActionData& actionData) = 0;
};

}  // namespace App
