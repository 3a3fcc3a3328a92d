/*
 * Reduces the network library's events to an error code and decides in OnGlobalError whether the
 * sending command deals with it or syncing stops. Version and check-out events carry no code and
 * go straight to StopAfterFrame. The stop travels through the sync component's OnStopSync hook,
 * where ServerManager listens during a connect and reads LastFatal for its message.
 */
#include "connection/ServerEventHandler.h"

#include "engine/Log.h"
#include "engine/Ref.h"
#include "netlib/app/Sync.h"
#include "netlib/common/Log.h"
#include "netlib/sync/Extensions.h"

namespace Framework::Net {

namespace {

// Codes whose reply the sending command reads itself.
bool IsPassedOn(AppSync::ErrorType code) {
  using enum AppSync::ErrorType;
  // A code not listed here falls to the default and stops the syncing, so a new code that a
  // command reads itself must be added.
  switch (code) {
    case TABLE_NOT_FOUND:
    case NOT_GUEST:
    case NICKNAME_USED:
    case NICK_ALREADY_EXIST:
    case ALREADY_RECEIVED:
    case ALREADY_EXIST:
    case OVER_COUNT:
    case NOT_FOUND_ASSET:
    case SHOP_BUY_WRONG_ORDER_ID:
    case SHOP_BUY_ALREADY_USED_ORDER_ID:
    case SHOP_BUY_ONE_TIME_PURCHASED:
    case AD_NOT_ACTIVED:
    case NOT_EXIST_ASSET_OPTION:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ServerEventHandler::StopAfterFrame() {
  App::Sync* sync = App::Sync::getInstance();
  if (sync->OnStopSync.Count() == 0) return;
  // The sync object can be destroyed before the frame ends, as ServerManager::DestroySync does;
  // the reference then yields null and the hook is skipped.
  engine::Ref<App::Sync> alive(sync);
  AppSync::Extensions::InvokeAfterFrame([alive] {
    if (App::Sync* s = alive.Get()) s->OnStopSync.Invoke();
  });
}

void ServerEventHandler::OnSyncFail(const AppSync::Messages::SyncFailMessage& message) {
  OnGlobalError(message.ErrorType, {});
}

void ServerEventHandler::OnVersionUpdate(const App::Version& /*version*/) {
  engine::Log::Error("Version Update");
  StopAfterFrame();
}

void ServerEventHandler::OnCheckOut(const App::CheckUpData& /*data*/) {
  engine::Log::Error("Check Out");
  StopAfterFrame();
}

void ServerEventHandler::OnLogicError(const AppSync::LogicException& ex) {
  OnGlobalError(ex.ErrorType, {});
}

void ServerEventHandler::OnPatchFailed(const std::string& /*tableName*/) {
  OnGlobalError(AppSync::ErrorType::TABLE_NOT_FOUND, {});
}

void ServerEventHandler::OnException(const std::exception_ptr& ex) {
  // A null pointer leaves out the text but still ends the syncing.
  if (ex) engine::Log::Error("{}", Pallomir::Common::ExceptionText(ex));
  OnGlobalError(AppSync::ErrorType::CLIENT_LOGIC_EXCEPTION, {});
}

bool ServerEventHandler::OnGlobalError(
    AppSync::ErrorType errorType, const Pallomir::Client::Executors::ActionData& /*actionData*/) {
  engine::Log::Error("OnGlobalError : {}", AppSync::ErrorTypeName(errorType));
  // Returning before lastFatal_ is written keeps a passed-on code from replacing the one that last
  // stopped the syncing.
  if (IsPassedOn(errorType)) return false;
  lastFatal_ = errorType;
  // The server no longer knows this client's sync state: the local copy would only be
  // refused again.
  if (errorType == AppSync::ErrorType::SERVER_SYNC_TIME_OVER)
    App::Sync::getInstance()->ClearLocalFile();
  StopAfterFrame();
  return true;
}

}  // namespace Framework::Net
