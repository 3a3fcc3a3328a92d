#include "netlib/app/ServerEventLogHandler.h"

#include <string>
#include <string_view>

#include "engine/Log.h"
#include "netlib/common/ErrorType.h"
#include "netlib/common/Log.h"

namespace NetClient {

void ServerEventLogHandler::OnSyncFail(const AppSync::Messages::SyncFailMessage& message) {
  engine::Log::Info("OnSyncFail: {}", message.ErrorMessage.value_or(""));
}

void ServerEventLogHandler::OnVersionUpdate(const App::Version& version) {
  engine::Log::Info("{0}: {1}", "OnVersionUpdate", version.ToString());
}

void ServerEventLogHandler::OnCheckOut(const App::CheckUpData& /*data*/) {
  engine::Log::Info("OnCheckOut: maintenance");
}

void ServerEventLogHandler::OnLogicError(const AppSync::LogicException& ex) {
  engine::Log::Error("{}", ex.what());
  engine::Log::Info("{}", ex.ErrorMessage);
}

void ServerEventLogHandler::OnPatchFailed(const std::string& tableName) {
  engine::Log::Info("OnPatchFailed: {}", tableName);
}

void ServerEventLogHandler::OnException(const std::exception_ptr& ex) {
  engine::Log::Error("{}", ex ? Pallomir::Common::ExceptionText(ex) : std::string("<none>"));
}

bool ServerEventLogHandler::OnGlobalError(
    AppSync::ErrorType errorType, const Pallomir::Client::Executors::ActionData& /*actionData*/) {
  engine::Log::Info("OnGlobalError: {}", AppSync::ErrorTypeName(errorType));
  return false;
}

}  // namespace NetClient
