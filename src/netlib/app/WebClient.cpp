#include "netlib/app/WebClient.h"

#include <stdexcept>
#include <utility>

#include "engine/Device.h"
#include "engine/Services.h"
#include "netlib/app/Sync.h"
#include "netlib/app/Table.h"
#include "netlib/client/WebException.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/ThreadException.h"

namespace App {

namespace {

using Pallomir::Client::WebException;
using Pallomir::Client::WebExceptionStatus;
using Pallomir::Common::BaseNotify;

// The reply record of the command, when the object is one; every reply type of the
// catalogue is a BaseNotify.
std::shared_ptr<const BaseNotify> AsNotify(const Pallomir::Client::Executors::ActionData& data) {
  auto id = FindCommand(data.Command);
  if (!id || !data.Object) return nullptr;
  switch (*id) {
#define APP_REPLY_OF(name, request, reply) \
  case CommandId::name:                    \
    return data.Object.As<reply>();
    APP_COMMAND_CATALOGUE(APP_REPLY_OF)
#undef APP_REPLY_OF
  }
  return nullptr;
}

}  // namespace

WebClient::WebClient(std::shared_ptr<IServerEventHandler> handler,
                     std::unique_ptr<Pallomir::Client::HttpRequest> request, Table* table)
    : HttpClient(std::move(request)),
      _serverEventHandler(std::move(handler)),
      table_(table != nullptr ? *table : Table::Instance()) {
  if (!_serverEventHandler) throw std::invalid_argument("WebClient needs a server-event handler");

  LogEvent.Add([](const std::string&) {}, "OnLog");
  SendTimeOutEvent.Add([this](const ActionData& data) { OnSendTimeOutEvent(data); },
                       "OnSendTimeOutEvent");
  SendProtocolBeginEvent.Add([](const ActionData&) {}, "OnSendBegin");
  SendProtocolEndEvent.Add([](const ActionData&) {}, "OnSendEnd");
  GlobalNotifyEvent = [this](const ActionData& data) { return OnGlobalNotify(data); };

  Sync* sync = Sync::getInstance();
  syncHooks_.emplace_back(sync->OnSyncEnd.Add([] {}));
  syncHooks_.emplace_back(sync->OnSyncFailed.Add(
      [this](const std::vector<AppSync::Messages::SyncFailMessage>& list) { OnSyncFailed(list); }));
  syncHooks_.emplace_back(sync->OnVersionUpdate.Add(
      [this](const Version& version) { _serverEventHandler->OnVersionUpdate(version); }));
  syncHooks_.emplace_back(sync->OnCheckOut.Add(
      [this](const CheckUpData& data) { _serverEventHandler->OnCheckOut(data); }));
  // A reply that announces newer tables starts a version check.
  syncHooks_.emplace_back(sync->OnNextTablePatch.Add([this] { table_.SendVersionCheckSimple(); }));
  syncHooks_.emplace_back(sync->OnStopSync.Add([] {}));

  table_.OnPatchStart.Add([](const std::shared_ptr<TableVersionCheckSimpleRequest>&) {});
  table_.OnPatchFailed.Add(
      [this](const std::string& tableName) { _serverEventHandler->OnPatchFailed(tableName); });
  table_.OnPatchProcess.Add([](const TablePatchData&) {});

  logicExceptions_ = AppSync::LogicException::OnLogicException().Subscribe(
      [this](const AppSync::LogicException& ex) { _serverEventHandler->OnLogicError(ex); });

  ExceptionEvent.Add([this](const std::exception_ptr& ex) { OnException(ex); }, "OnException");
}

WebClient::~WebClient() {
  Dispose();
}

void WebClient::Dispose(bool disposing) {
  HttpClient::Dispose(disposing);
  if (!disposing || hooksReleased_) return;
  hooksReleased_ = true;
  // Emptied whole: the next client adds its own.
  table_.OnPatchStart.Clear();
  table_.OnPatchFailed.Clear();
  table_.OnPatchProcess.Clear();
  table_.Unbind(this);
  logicExceptions_.Reset();
  // The sync component may outlive this client (a new one is built after a sign-in);
  // nothing of the old client may run from its hooks.
  syncHooks_.clear();
}

void WebClient::Quit() {
  engine::Services::GetDevice().Quit();
}

bool WebClient::OnGlobalNotify(const ActionData& actionData) {
  auto code = AppSync::ErrorType::SERVER_ERROR;
  if (auto notify = AsNotify(actionData)) {
    if (notify->ErrorCode == 0) return false;
    code = static_cast<AppSync::ErrorType>(notify->ErrorCode);
  }
  return _serverEventHandler->OnGlobalError(code, actionData);
}

void WebClient::OnException(const std::exception_ptr& ex) {
  if (ex) {
    try {
      std::rethrow_exception(ex);
    } catch (const WebException& web) {
      if (web.Status() == WebExceptionStatus::Success) return;
      if (IsReSend()) {
        ReSend();
        return;
      }
    } catch (const AppSync::ThreadException&) {
      RunThreadAgain();
      return;
    } catch (...) {
    }
  }
  _serverEventHandler->OnException(ex);
}

void WebClient::OnSendTimeOutEvent(const ActionData&) {
  ReSend();
}

void WebClient::OnSyncFailed(const std::vector<AppSync::Messages::SyncFailMessage>& list) {
  if (list.empty()) return;
  const auto& first = list.front();
  if (first.ErrorType != AppSync::ErrorType::None) _serverEventHandler->OnSyncFail(first);
}

}  // namespace App
