#pragma once

#include <memory>
#include <string>

#include "connection/IConnectionHost.h"
#include "core/Singleton.h"
#include "engine/Routine.h"
#include "engine/Store.h"
#include "engine/Task.h"
#include "engine/TaskCompletionSource.h"
// Before the client, whose handle on the sync component needs the whole class.
#include "netlib/app/Client.h"
#include "netlib/app/Sync.h"

namespace AuthGate {
class IGate;
namespace Firebase {
class AuthClient;
}
}  // namespace AuthGate

namespace game {

// The game's side of the link to the game server, for the whole run: the store's update
// check the title screen waits for, the sign-in (silently at start when a login id is
// stored, or from the options' login pop-up), the connect of the network client for the
// signed-in user (a new account earns 5 gems), the sign-out, and the internet check.
//
// Every flow runs on the main thread; a connect is the only thing guarded against running
// twice. A connect that a sign-out or the server-event policy ends fails at once, so the
// spinner and the next sign-in are never held by it.
class ServerManager : public Singleton<ServerManager> {
 public:
  static constexpr int kNewAccountGems = 5;

  // False until the start-up update check ends (at once without network); never cleared.
  bool CheckComplete = false;
  // A sign-in completed in this run and has not been undone.
  bool isLogin = false;

  // The game server's base URL for every connect (the "server.url" setting), and the
  // development server's, which nothing connects to.
  static std::string HostReal();
  static std::string HostDev();

  // False when the device reports no internet reachability, and then, with `alert`, the
  // no-internet alert is shown.
  bool CheckInternetConnection(bool alert);
  engine::Routine CheckForUpdate();
  void OpenNewClientVersion();
  // Init(false), not awaited; its failure goes to the log.
  void InitStart();
  // Builds the sign-in gate once and restores the user the identity service kept; a valid
  // one is signed in and connected.
  engine::Task<> Init(bool useThrobber);
  // The login pop-up's sign-in: asks for an account and connects it. The pop-up showed the
  // spinner; a failed sign-in hides it and shows its reason.
  engine::Task<> NewLoginServer();
  // Builds the client for `userId` and connects it; a failure signs out. Ignored while a
  // connect runs.
  engine::Task<> ConnectServer(std::string userId, bool useThrobber);
  // Clears the login id, drops the sync component, signs the gate's user out (when there
  // is one) and refreshes the options screen. A connect in progress fails.
  void LogoutServer();
  // The developer login: the built-in development account, connected without sign-in.
  void LoginServer();

  bool IsConnecting() const { return _isConnecting; }
  // A sign-in or a connect is running (the silent one at start included).
  bool IsBusy() const { return _isConnecting || signingIn_ > 0; }
  bool IsInit() const { return _isInit; }
  // The gate Init built; null before.
  const std::shared_ptr<AuthGate::IGate>& Gate() const { return gate; }
  // The game's host unless a test gives another; set before the component starts.
  void SetHost(std::shared_ptr<IConnectionHost> host) { host_ = std::move(host); }
  IConnectionHost& Host();

 protected:
  void Start() override;

 private:
  engine::Task<std::string> RequestNickName(NetClient::Client::RequestNickNameReason reason,
                                            std::string userId);
  void DestroySync();
  void StartGateSignOut();

  std::unique_ptr<NetClient::Client> _netClient;
  bool _isConnecting = false;
  bool _isInit = false;
  std::shared_ptr<AuthGate::IGate> gate;
  std::shared_ptr<AuthGate::Firebase::AuthClient> auth_;
  std::shared_ptr<const engine::AppUpdateCheck> appUpdateManager;
  std::shared_ptr<IConnectionHost> host_;
  // The connect in progress; failing it ends ConnectServer's wait.
  std::shared_ptr<engine::TaskCompletionSource<>> pendingConnect_;
  bool offlineSaid_ = false;
  int signingIn_ = 0;
};

}  // namespace game
