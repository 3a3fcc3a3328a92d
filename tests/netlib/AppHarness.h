#pragma once

// Shared by the app-layer tests and the client-server tests: a server-event handler
// that notes every call, and configuration tables that note what they ask for.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netlib/app/IServerEventHandler.h"
#include "netlib/app/Table.h"
#include "netlib/common/CustomJson.h"

namespace harness {

// The login data of a desktop install, as the client builder fills it.
inline App::LoginData DeskLogin() {
  App::LoginData login;
  login.OS = "android";
  login.Version = "1.2.0";
  login.Device = "Desk";
  login.Region = "English";
  login.NickName = "Chef_Mia";
  return login;
}

// A Sync reply with the given flags; `fill` sets the rest.
inline std::string SyncReply(AppSync::Messages::SyncFlag flags,
                             const std::function<void(App::SyncNotify&)>& fill = {}) {
  App::SyncNotify reply;
  reply.SyncFlag = std::make_shared<AppSync::Messages::SyncFlagValue>();
  reply.SyncFlag->AddFlag(flags);
  if (fill) fill(reply);
  return Pallomir::Common::CustomJson::SerializeObject(reply);
}

// Check-up data asking for client 2.0, with a maintenance text.
inline std::shared_ptr<App::CheckUpData> CheckUp() {
  auto data = std::make_shared<App::CheckUpData>();
  data->MinClientVersion = App::Version::TryParse("2.0");
  data->DBData = std::make_shared<App::ct_checkups>();
  data->DBData->content = "maintenance";
  return data;
}

class RecordingHandler : public App::IServerEventHandler {
 public:
  std::vector<AppSync::ErrorType> syncFails;
  std::vector<std::string> versionUpdates;
  int checkOuts = 0;
  std::vector<int32_t> logicErrors;
  std::vector<std::string> patchFailed;
  std::vector<std::string> exceptions;
  std::vector<std::pair<AppSync::ErrorType, std::string>> globalErrors;
  bool handleGlobalErrors = false;

  void OnSyncFail(const AppSync::Messages::SyncFailMessage& message) override {
    syncFails.push_back(message.ErrorType);
  }
  void OnVersionUpdate(const App::Version& version) override {
    versionUpdates.push_back(version.ToString());
  }
  void OnCheckOut(const App::CheckUpData&) override { ++checkOuts; }
  void OnLogicError(const AppSync::LogicException& ex) override {
    logicErrors.push_back(ex.ErrorCode);
  }
  void OnPatchFailed(const std::string& tableName) override { patchFailed.push_back(tableName); }
  void OnException(const std::exception_ptr& ex) override {
    exceptions.push_back(ex ? Pallomir::Common::ExceptionText(ex) : "<empty>");
  }
  bool OnGlobalError(AppSync::ErrorType errorType,
                     const Pallomir::Client::Executors::ActionData& actionData) override {
    globalErrors.emplace_back(errorType, actionData.Command);
    return handleGlobalErrors;
  }
};

// The client's tables, noting every request before it goes out.
class RecordingTable : public App::Table {
 public:
  int simpleChecks = 0;
  int fullChecks = 0;
  std::vector<std::vector<std::string>> batches;
  int completions = 0;
  std::vector<std::string> failed;

  RecordingTable() {
    completed_ = OnPatchCompleted.Add([this] { ++completions; });
    failed_ = OnPatchFailed.Add([this](const std::string& name) { failed.push_back(name); });
  }

 protected:
  void proxySendVersionCheckSimple(
      std::shared_ptr<App::TableVersionCheckSimpleRequest> request) override {
    ++simpleChecks;
    Table::proxySendVersionCheckSimple(std::move(request));
  }
  void proxySendVersionCheckFull() override {
    ++fullChecks;
    Table::proxySendVersionCheckFull();
  }
  void proxySendVersionCache(std::shared_ptr<App::TableVersionPatchRequest> request) override {
    batches.push_back(request->table_names);
    Table::proxySendVersionCache(std::move(request));
  }

 private:
  engine::ScopedSubscription completed_;
  engine::ScopedSubscription failed_;
};

}  // namespace harness
