#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "netlib/app/ClientUser.h"
#include "netlib/app/IChannelProvider.h"
#include "netlib/app/IServerEventHandler.h"
#include "netlib/app/LateInvoker.h"
#include "netlib/app/Messages/SyncCommandMessages.h"
#include "netlib/app/Version.h"
#include "netlib/client/HttpRequest.h"
#include "netlib/sync/Messages/SyncFailMessage.h"
#include "netlib/sync/UserFileStore.h"

namespace App {

class Table;
class WebClient;

// What tests replace in the sync component: the HTTP exchange and the configuration tables
// (the process-wide Table::Instance() when null).
struct SyncParts {
  std::unique_ptr<Pallomir::Client::HttpRequest> request;
  Table* table = nullptr;
};

// The sync component: the one object through which the game reaches the game server. It
// owns the web client and the user model with its journal, sends the Sync command that
// carries the journal (and, in save mode, the game's save text), handles every Sync reply
// in a fixed order of flags, and keeps the user's local files. One object for the whole
// run, made on first look-up; destroying it signs out. Main thread only.
//
// At most one Sync is in flight. A save asked for while one is in flight is sent by a
// save-mode Sync as soon as that one ends, and the sync-end hook is raised only for
// exchanges that end with the save sent (or with no save waiting).
class Sync : public engine::Behaviour {
 public:
  using SyncInGameDataDelegate = std::function<std::string()>;

  // The period of the worker check, in seconds.
  static constexpr float updateTimeTarget = 5.0f;
  // An exchange in flight longer than this no longer blocks the next sync.
  static constexpr int64_t kStaleSyncSeconds = 60;
  // Journal entries up to this id are sent at once.
  static constexpr int64_t kImmediateSendIds = 10;

  // The registered instance, else one found among the scene objects (inactive ones
  // included), else a new object "Sync" with this component.
  static Sync* getInstance();

  bool IsInit() const { return isInit; }
  // Null before Init.
  ClientUser* User() const { return user.get(); }
  // Null before Init and after Dispose.
  WebClient* Client() const { return webClient.get(); }
  // Changes whenever the web client is made or goes, so a holder can tell that the one it
  // used was replaced, even by one at the same address.
  uint64_t ClientGeneration() const { return clientGeneration; }
  const std::string& DataDirectory() const { return dataDirectory; }
  // The configuration tables Init bound; null before Init.
  Table* Tables() const { return table; }
  // The chat channel Init was given; null before Init.
  const std::shared_ptr<IChannelProvider>& ChannelProvider() const { return channelProvider; }

  // Builds the web client over `handler`, binds the tables to it under dir + "tables",
  // and loads the user `uniqueId` from dir + "sync". The channel provider is kept for the
  // chat; the component does not use it. A web client of an earlier Init is disposed, and its
  // exchange and login start again. Always true.
  bool Init(std::string dir, std::string uniqueId, LoginData loginData,
            std::shared_ptr<IServerEventHandler> handler,
            std::shared_ptr<IChannelProvider> channelProvider, SyncParts parts = {});

  // A plain sync. `_checkAny` has no effect.
  void ManualSync(bool _isAsync, bool _checkAny);
  // A save-mode sync: the request carries the text of OnSyncInGameData.
  void ForceSync(bool _isAsync, bool _onEvent);
  // A save-mode sync 10 s after the last call.
  void LateForceSync();
  // Builds and sends one Sync request, unless one is in flight or the tables are not
  // loaded. Failures are logged, never thrown.
  void SendSync(bool _isAsync, bool isForce);
  // Takes the server's data (isServer) or keeps the client's, then asks for a sync.
  void UserByServerOrClientChose(const SyncNotify& notify, bool isServer);

  // The user file and every controller file.
  void Save();
  void Load();
  // Deletes the sync data directory with everything in it.
  void ClearLocalFile();
  // The nickname sent with the next full login.
  void ChangeNick(std::string nickName);
  // False only for "Sync" when the last Sync went out asynchronously.
  bool IsLoading(const std::string& command) const;
  void Dispose();

  // The user record's last completed sync (UTC); empty while there is none.
  std::optional<engine::DateTime> LastSyncDateTime() const;
  // The save text the in-game controller holds; empty while there is none.
  std::optional<std::string> InGameData() const;

  bool IsSendingSync() const { return isSendingSync; }
  bool IsForceSync() const { return isForceSync; }
  bool IsLoginCompleted() const { return isLoginCompleted; }
  const LoginData& GetLoginData() const { return _loginData; }

  // Hooks. Assigning one replaces its whole list; the web client adds its own handlers to
  // some of them.
  engine::Event<> OnManualSyncCalled;
  engine::Event<> OnSyncStart;
  // The first end step of every handled Sync reply.
  engine::Event<> OnSyncEnd;
  engine::Event<> OnForceSyncCalled;
  // A sync reply announced newer configuration tables.
  engine::Event<> OnNextTablePatch;
  engine::Event<const SyncNotify&> OnUserByServerOrClientChose;
  // A sync reply refused journal entries.
  engine::Event<const std::vector<AppSync::Messages::SyncFailMessage>&> OnSyncFailed;
  engine::Event<> OnSyncFailedPopup;
  // A sync reply asks for a newer client (the lowest version the server accepts).
  engine::Event<const Version&> OnVersionUpdate;
  // A sync reply announced server maintenance.
  engine::Event<const CheckUpData&> OnCheckOut;
  // Asked for the game's save text when a save-mode request is built.
  SyncInGameDataDelegate OnSyncInGameData;
  engine::Event<> OnLoginCompleted;
  engine::Event<> OnCreateCompleted;
  // Never raised here: the host's server-event policy runs it to stop syncing.
  engine::Event<> OnStopSync;
  engine::Event<> OnLogout;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  engine::DateTime Now() const;
  void SendSyncNow(bool _isAsync, bool isForce);
  void OnSendBefore(const std::string& command);
  void OnSync(std::shared_ptr<SyncNotify> reply);
  void CheckSyncFlag();
  void HandleFlags(SyncNotify& reply);
  void EndSteps();

  std::string dataDirectory;
  std::unique_ptr<AppSync::UserFileStore> store;
  std::unique_ptr<ClientUser> user;
  std::shared_ptr<SyncNotify> notify;
  LoginData _loginData;
  std::shared_ptr<IChannelProvider> channelProvider;
  Table* table = nullptr;
  bool isInit = false;
  bool isLogin = false;
  bool isLoginCompleted = false;
  bool isSendingSync = false;
  bool isAsync = false;
  bool isForceSync = false;
  bool isDisposed = false;
  // A save was asked for and its text has not gone out yet.
  bool saveWaiting = false;
  // The exchange in flight carries the save text.
  bool exchangeCarriesSave = false;
  std::unique_ptr<LateInvoker> lateInvokerForceSync;
  float updateTime = 0.0f;
  engine::DateTime activeDate;
  engine::ScopedSubscription tableCompleted;
  uint64_t clientGeneration = 0;
  // Declared last: it is disposed, and its handlers leave the hooks above, first.
  std::unique_ptr<WebClient> webClient;
};

}  // namespace App
