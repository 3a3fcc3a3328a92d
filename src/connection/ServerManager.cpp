/*
 * Runs the player's sign-in from the stored login or the sign-in button through to a game server
 * connection, and undoes it on logout. Start and NewLoginServer both set up the gate through Init,
 * obtain a user and hand its id to ConnectServer. ConnectServer allows one attempt at a time and
 * waits on pendingConnect_, which the connect itself, a stop from the sync component or
 * LogoutServer can complete. Since the manager may be destroyed during a wait, coroutines hold a
 * reference to it and test that after resuming.
 */
#include "connection/ServerManager.h"

#include <exception>
#include <utility>

#include "connection/ServerEventHandler.h"
#include "connection/authgate/Exceptions.h"
#include "connection/authgate/Firebase/AuthClient.h"
#include "connection/authgate/Firebase/FirebaseConfig.h"
#include "connection/authgate/Firebase/FirebaseGate.h"
#include "connection/authgate/Firebase/Google/GoogleProvider.h"
#include "connection/authgate/Firebase/Google/GoogleSignIn.h"
#include "connection/authgate/GateManager.h"
#include "engine/Config.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "netlib/app/ConnectException.h"
#include "netlib/app/NetClientBuilder.h"
#include "netlib/app/PassNickNameValidator.h"
#include "netlib/app/ServerEnvironment.h"
#include "netlib/app/Sync.h"
#include "netlib/common/Guid.h"
#include "netlib/common/Log.h"

namespace game {

namespace F = AuthGate::Firebase;
namespace G = AuthGate::Firebase::Google;
using Reason = NetClient::Client::RequestNickNameReason;

namespace {

// Started and not awaited: what ends the flow with an error goes to the log.
void Detach(const engine::Task<>& task, const char* what) {
  // The state is held weakly so that a callback stored with the task does not keep the task's own
  // state alive. The label is kept as a bare pointer, which is why callers pass string literals.
  task.OnCompleted([state = std::weak_ptr(task.GetState()), what] {
    auto s = state.lock();
    if (s && s->error) {
      engine::Log::Error("{} failed: {}", what, Pallomir::Common::ExceptionText(s->error));
    }
  });
}

}  // namespace

std::string ServerManager::HostReal() {
  return engine::Services::GetConfig().GetString(engine::ConfigKeys::kServerUrl);
}

std::string ServerManager::HostDev() {
  return engine::Services::GetConfig().GetString(engine::ConfigKeys::kServerUrlDev);
}

IConnectionHost& ServerManager::Host() {
  // The game's own host is created on first use, and only when none has been set before.
  if (!host_) host_ = std::make_shared<GameConnectionHost>();
  return *host_;
}

void ServerManager::Start() {
  if (CheckInternetConnection(false)) {
    StartCoroutine(CheckForUpdate());
  } else {
    // Offline there is no update check to wait for, so the flag is set at once; online,
    // CheckForUpdate sets it when it ends.
    CheckComplete = true;
    if (!offlineSaid_) {
      offlineSaid_ = true;
      engine::Log::Warning("No network: playing offline; sign-in and the cloud save need one");
    }
  }
  // A stored id marks an earlier sign-in to resume. Without one, sign-in waits for the player.
  if (!Host().GetUserId().empty()) InitStart();
}

bool ServerManager::CheckInternetConnection(bool alert) {
  if (engine::Services::GetDevice().Reachability() != engine::NetworkReachability::NotReachable) {
    return true;
  }
  if (alert) Host().InternetConnectAlert();
  return false;
}

engine::Routine ServerManager::CheckForUpdate() {
  appUpdateManager = engine::Services::GetStore().CheckForUpdate();
  // The local copy keeps this check alive through the wait even if the member is replaced
  // meanwhile.
  std::shared_ptr<const engine::AppUpdateCheck> check = appUpdateManager;
  if (!check->IsDone()) co_await engine::WaitUntil([check] { return check->IsDone(); });
  if (check->succeeded) {
    if (check->availability == engine::UpdateAvailability::UpdateAvailable) {
      OpenNewClientVersion();
    } else if (check->availability == engine::UpdateAvailability::UpdateNotAvailable) {
      engine::Log::Info("{}", engine::InstallStatusName(check->installStatus));
    }
  } else {
    engine::Log::Warning("The store's update check failed: {}", check->error);
  }
  // Set after a failed check too, so a store error does not hold up whoever waits for this flag.
  CheckComplete = true;
}

void ServerManager::OpenNewClientVersion() {
  Host().OpenNewClientVersion();
}

void ServerManager::InitStart() {
  // Counted before Init starts and released on completion, whether it succeeded or failed. The
  // release goes through a reference because the manager may be gone by then.
  ++signingIn_;
  engine::Task<> init = Init(false);
  engine::Ref<ServerManager> self(this);
  init.OnCompleted([self] {
    if (ServerManager* s = self.Get()) --s->signingIn_;
  });
  Detach(init, "The silent sign-in");
}

engine::Task<> ServerManager::Init(bool useThrobber) {
  // The flag is set only once the identity service has proved available, so an attempt that ended
  // earlier can be repeated by NewLoginServer.
  if (_isInit) co_return;
  isLogin = false;
  engine::Ref<ServerManager> self(this);
  std::shared_ptr<F::AuthClient> auth = F::AuthClient::DefaultInstance();
  const F::DependencyStatus status = co_await auth->CheckAndFixDependenciesAsync();
  if (self.Get() == nullptr) co_return;
  if (status != F::DependencyStatus::Available) {
    engine::Log::Warning("The identity service is not available: no sign-in");
    co_return;
  }
  F::FirebaseConfig config;
  config.AddCredentialProvider(std::make_shared<G::GoogleProvider>(
      engine::Services::GetConfig().GetString(engine::ConfigKeys::kSignInClientId)));
  auth_ = auth;
  gate = std::make_shared<F::FirebaseGate>(auth, std::move(config));
  // Set before the silent sign-in is tried: if that fails, the gate stays in place and a later
  // NewLoginServer goes directly to SignInAsync.
  _isInit = true;

  AuthGate::UserInfo user = AuthGate::UserInfo::Invalid;
  bool googleFailed = false;
  // The two failures differ in what they leave behind: a rejected credential keeps the stored
  // login id, while a Google sign-in error clears it, destroys the sync object and signs the gate
  // out. Other exceptions leave through the task.
  try {
    user = co_await AuthGate::GateManager::InitializeAsync(gate);
  } catch (const AuthGate::InvalidCredentialException& e) {
    // The gate signed the service out already; the login id stays for the next start.
    engine::Log::Error("{}", AuthGate::NameOf(e.Reason));
    if (useThrobber) Host().SetThrobber(false);
  } catch (const G::GoogleSignInException& e) {
    engine::Log::Error("{}", e.what());
    googleFailed = true;
  }
  if (self.Get() == nullptr) co_return;
  if (googleFailed) {
    Host().LogoutUserId();
    DestroySync();
    StartGateSignOut();
    if (useThrobber) Host().SetThrobber(false);
  }
  if (user.IsValid()) {
    isLogin = true;
    Host().SetUserLoginId(user.UserId);
    // Detached, so Init finishes once the user is known and does not wait for the game server.
    Detach(ConnectServer(user.UserId, false), "The connect");
  }
}

engine::Task<> ServerManager::NewLoginServer() {
  engine::Ref<ServerManager> self(this);
  ++signingIn_;
  // The destructor gives the count back on every way out, including the rethrow below.
  struct Done {
    engine::Ref<ServerManager> manager;
    ~Done() {
      if (ServerManager* s = manager.Get()) --s->signingIn_;
    }
  } done{self};
  if (!CheckInternetConnection(true)) {
    Host().SetThrobber(false);
    co_return;
  }
  if (!_isInit) co_await Init(true);
  if (self.Get() == nullptr) co_return;
  AuthGate::UserInfo user = AuthGate::UserInfo::Invalid;
  std::string failure;
  // Three endings besides success: a sign-in failure is shown with its reason, another exception
  // is rethrown after the spinner is lowered, and an invalid user without an exception ends
  // quietly.
  try {
    user = co_await AuthGate::GateManager::SignInAsync(G::GoogleProvider::Id);
  } catch (const AuthGate::SignInFailedException& e) {
    failure = std::string(AuthGate::NameOf(e.Reason));
  } catch (...) {
    // The pop-up's spinner would otherwise stay over the screen.
    if (self.Get() != nullptr) Host().SetThrobber(false);
    throw;
  }
  if (self.Get() == nullptr) co_return;
  if (!failure.empty()) {
    Host().ShowSignInFailed(failure);
    Host().SetThrobber(false);
    co_return;
  }
  if (!user.IsValid()) {
    Host().SetThrobber(false);
    co_return;
  }
  isLogin = true;
  Host().SetUserLoginId(user.UserId);
  // The hook on the sync component holds the host weakly, so it neither prolongs the host's life
  // nor calls one that is gone.
  std::weak_ptr<IConnectionHost> host = host_;
  App::Sync::getInstance()->OnSyncEnd = [host] {
    if (auto h = host.lock()) h->UpdateOptionUI();
  };
  Detach(ConnectServer(user.UserId, true), "The connect");
}

// The id is taken by value because the coroutine goes on after its caller has returned.
engine::Task<> ServerManager::ConnectServer(std::string userId, bool useThrobber) {
  // A second call during a running connect returns without an error and without starting anything.
  if (_isConnecting) co_return;
  if (!CheckInternetConnection(false)) {
    isLogin = false;
    Host().LogoutUserId();
    co_return;
  }
  engine::Log::Info("Try");
  _isConnecting = true;
  if (useThrobber) Host().SetThrobber(true);
  engine::Ref<ServerManager> self(this);
  std::shared_ptr<IConnectionHost> host = host_;
  // A result of our own is awaited instead of the connect task, so that a stop or a sign-out can
  // end the wait as well. Its pointer also identifies this attempt in pendingConnect_.
  auto pending = std::make_shared<engine::TaskCompletionSource<>>();
  pendingConnect_ = pending;
  engine::ScopedSubscription stopped;
  std::exception_ptr failure;
  try {
    std::string idToken;
    // With no signed-in user the token stays empty and the builder is given none; the connection
    // then carries just the user id.
    if (auth_ && auth_->CurrentUser()) idToken = co_await auth_->GetIdTokenAsync();
    if (self.Get() == nullptr) co_return;
    auto handler = std::make_shared<Framework::Net::ServerEventHandler>();
    NetClient::NetClientBuilder builder(HostReal(), engine::Services::GetDevice().AppVersion(),
                                        userId, NetClient::ServerEnvironment::Live());
    builder.UseServerEventHandler(handler).UseNickNameValidator(
        std::make_shared<NetClient::PassNickNameValidator>());
    if (!idToken.empty()) builder.UseIdToken(idToken);
    _netClient = builder.Build();
    // The policy stops a connection whose error it handled: the connect would otherwise
    // wait for a reply that is never raised.
    stopped = _netClient->GetSync()->OnStopSync.Add([pending, handler] {
      // After a version or check-out event that follows no fatal code, LastFatal is empty and the
      // message ends in "stopped".
      const auto code = handler->LastFatal();
      pending->SetException(std::make_exception_ptr(NetClient::ConnectException(
          "the server refused the connection: " +
          (code ? AppSync::ErrorTypeName(*code) : std::string("stopped")))));
    });
    engine::Task<> connect =
        _netClient->ConnectAsync([self, userId](Reason reason) -> engine::Task<std::string> {
          // The name may be asked for after the manager is destroyed; throwing ends the request
          // instead of using a dead object.
          ServerManager* manager = self.Get();
          if (manager == nullptr) throw NetClient::ConnectException("the game is closing");
          return manager->RequestNickName(reason, userId);
        });
    connect.OnCompleted([pending, state = std::weak_ptr(connect.GetState())] {
      auto s = state.lock();
      if (s && s->error) {
        pending->SetException(s->error);
      } else {
        pending->SetResult();
      }
    });
    co_await pending->GetTask();
  } catch (...) {
    failure = std::current_exception();
  }
  // Unsubscribed before the manager is tested, so the hook no longer reaches this finished attempt
  // on either path.
  stopped.Reset();
  if (self.Get() == nullptr) co_return;
  // LogoutServer empties pendingConnect_, so a mismatch means a sign-out ended this attempt. A
  // newer attempt cannot be the cause, because _isConnecting is still true here.
  const bool signedOut = pendingConnect_ != pending;
  if (!signedOut) pendingConnect_.reset();
  _isConnecting = false;
  if (useThrobber && host) host->SetThrobber(false);
  if (failure) {
    engine::Log::Error("The connect failed: {}", Pallomir::Common::ExceptionText(failure));
    // A sign-out that ended the connect has already done what this one would.
    if (!signedOut) LogoutServer();
  }
}

engine::Task<std::string> ServerManager::RequestNickName(Reason reason, std::string userId) {
  switch (reason) {
    case Reason::NewAccount:
      // A new account receives its gems while the connect is still running, and its user id serves
      // as the first nickname.
      Host().GrantNewAccountGems(kNewAccountGems);
      co_return userId;
    case Reason::Used:
    case Reason::Invalid:
      // A refused name is answered with a new GUID, so a repeated request offers a different name
      // from the one just turned down.
      co_await engine::World::Current().Delay(0);
      co_return Pallomir::Common::Guid::NewGuid();
    case Reason::None:
      break;
  }
  co_return std::string();
}

void ServerManager::DestroySync() {
  if (App::Sync* sync = GetWorld().FindObjectOfType<App::Sync>(true)) {
    // Destroys the whole game object that carries the component, not the component alone.
    engine::Destroy(&sync->GetGameObject());
  }
}

void ServerManager::StartGateSignOut() {
  // The gate refuses a sign-out without a user at the call; there is nothing to undo then.
  if (!gate || !gate->CurrentUser().IsValid()) return;
  Detach(gate->SignOutAsync(), "The sign-out");
}

void ServerManager::LogoutServer() {
  Host().LogoutUserId();
  DestroySync();
  isLogin = false;
  // The member is emptied before the exception is set, so ConnectServer sees the mismatch even if
  // it resumes at once and does not call LogoutServer again. When ConnectServer itself calls this
  // after a failure, the member is already empty and the block is skipped.
  if (auto pending = std::exchange(pendingConnect_, nullptr)) {
    pending->SetException(std::make_exception_ptr(
        NetClient::ConnectException("signed out while the connect was running")));
  }
  StartGateSignOut();
  Host().UpdateOptionUI();
}

void ServerManager::LoginServer() {
  // Signs in with the configured development account and bypasses the gate. The id is stored first
  // because the connect below reads it back from the host.
  Host().SetUserLoginId(engine::Services::GetConfig().GetString(engine::ConfigKeys::kDevAccountId));
  std::weak_ptr<IConnectionHost> host = host_;
  App::Sync::getInstance()->OnSyncEnd = [host] {
    if (auto h = host.lock()) h->UpdateOptionUI();
  };
  isLogin = true;
  Detach(ConnectServer(Host().GetUserId(), false), "The connect");
}

}  // namespace game
