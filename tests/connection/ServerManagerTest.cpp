/*
 * Drives a ServerManager through sign-in, sign-out, refused and hanging connects and its start-up
 * check, and reads the outcome from a host that records the calls made on it. SetUp installs a
 * fake device and store, an identity client and a game server on loopback, and puts that server's
 * address into the configuration. A test then calls Start, which creates the manager and runs one
 * frame, and pumps further frames with Until while replies arrive from other threads. What the
 * start-up check reads, such as store answers and reachability, has to be set before Start.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IdentityHarness.h"
#include "connection/ServerManager.h"
#include "connection/authgate/GateManager.h"
#include "engine/Config.h"
#include "engine/FakeDevice.h"
#include "engine/FakeStore.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "netlib/app/Sync.h"
#include "netlib/app/Table.h"
#include "server/ClientHarness.h"
#include "server/LoginVerifier.h"
#include "server/ServerFixture.h"

namespace game {
namespace {

using namespace authgate_testing;

// Everything the connection manager asks of the game, written down.
struct RecordingHost : IConnectionHost {
  // Both input and output: a test can preset it to stand for a signed-in player, and the manager
  // changes it through the calls below.
  std::string userId;
  int logouts = 0;
  // One entry per grant, so a second welcome gift shows up as a second element instead of
  // vanishing in a sum.
  std::vector<int> gems;
  std::vector<bool> throbber;
  int alerts = 0;
  int optionRefreshes = 0;
  std::vector<std::string> failures;
  int newVersions = 0;

  std::string GetUserId() override { return userId; }
  void SetUserLoginId(const std::string& id) override { userId = id; }
  void LogoutUserId() override {
    // The id is cleared as well as counted, so a later GetUserId sees nobody signed in.
    userId.clear();
    ++logouts;
  }
  void GrantNewAccountGems(int n) override { gems.push_back(n); }
  void SetThrobber(bool active) override { throbber.push_back(active); }
  void InternetConnectAlert() override { ++alerts; }
  void UpdateOptionUI() override { ++optionRefreshes; }
  void ShowSignInFailed(const std::string& reason) override { failures.push_back(reason); }
  void OpenNewClientVersion() override { ++newVersions; }
};

// A loopback port that takes connections and never answers: a server that hangs.
class SilentPort {
 public:
  // The socket listens but nothing calls accept. The system completes the handshake from the
  // backlog, so a client counts as connected and then waits for a reply that nobody writes.
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one; getsockname reads back which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentPort() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The connection manager in a world of its own, on the recording host, with an identity
// service in process and a game server on loopback that checks its tokens.
struct ServerManagerTest : ::testing::Test, IdentityHarness {
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  std::shared_ptr<engine::FakeDevice> device = std::make_shared<engine::FakeDevice>();
  std::shared_ptr<engine::FakeStore> store = std::make_shared<engine::FakeStore>();
  std::unique_ptr<harness::ServerFixture> game;
  // Not owned: the component belongs to the game object made in Start. Null until Start has run.
  ServerManager* manager = nullptr;

  void SetUp() override {
    engine::Services::SetDevice(device);
    engine::Services::SetStore(store);
    F::AuthClient::SetDefaultInstance(auth);
    AuthGate::GateManager::ResetForTests();
    server::ServerOptions options;
    // The server gets only the public half of the key: it can check the identity service's tokens
    // but not issue any. Issuer and audience must match the token's claims as well.
    options.loginVerifier = std::make_shared<server::LoginVerifier>(
        server::SigningKey::FromPublicPem(key.PublicPem()),
        server::TokenRules{std::string(server::TokenDefaults::kIssuer),
                           std::string(server::TokenDefaults::kAudience)});
    game = std::make_unique<harness::ServerFixture>(options);
    // A fatal failure here leaves SetUp before the address is asked for, and googletest then skips
    // the test body.
    ASSERT_NO_THROW(game->Start()) << "the game server could not start on loopback";
    UseServer(game->game->BaseUrl());
  }
  void TearDown() override {
    // Tests that never connect have no Sync. Where one exists it is destroyed here, while the game
    // server it talks to is still a living member of the fixture.
    if (App::Sync* sync = world.FindObjectOfType<App::Sync>(true)) {
      engine::DestroyImmediate(&sync->GetGameObject());
    }
    AuthGate::GateManager::ResetForTests();
  }
  void UseServer(const std::string& url) {
    // Works on a copy of the whole configuration and installs it again, so that settings other
    // than the address survive.
    auto config = engine::Services::GetConfig();
    config.Override(engine::ConfigKeys::kServerUrl, url);
    engine::Services::SetConfig(config);
  }
  void Start() {
    auto* go = world.CreateGameObject("ServerManager");
    manager = go->AddComponent<ServerManager>();
    // The host has to be in place before the first frame, because the start-up check in that frame
    // already reports to it.
    manager->SetHost(host);
    world.Tick();
  }
  // Frames, a millisecond of game time each, while the services answer on their threads.
  bool Until(const std::function<bool()>& done) {
    // A thousand of these frames make one second of game time. The 20 seconds below bound the wait
    // itself; when they run out the result is false and the caller's assertion fails.
    world.GetClock().SetFrameDelta(0.001);
    return harness::WaitFor(
        done, [this] { world.Tick(); }, std::chrono::seconds(20));
  }
  // Can be null before a connect, which is why the wait conditions test it first.
  App::Sync* Sync() const { return world.FindObjectOfType<App::Sync>(true); }
};

TEST_F(ServerManagerTest, ASignInConnectsANewAccountWithItsFiveGemsOnlyOnce) {
  Start();
  EXPECT_TRUE(manager->CheckComplete);
  picker->account = "mia";
  manager->NewLoginServer();
  // A completed login is not enough: the manager may still have steps of its own to finish, so the
  // wait also asks for it to be idle.
  ASSERT_TRUE(Until([&] { return Sync() && Sync()->IsLoginCompleted() && !manager->IsBusy(); }))
      << "the sign-in never connected";
  EXPECT_TRUE(manager->isLogin);
  EXPECT_FALSE(host->userId.empty());
  EXPECT_EQ(host->gems, std::vector<int>{5});
  EXPECT_EQ(host->throbber.back(), false);
  const std::string uid = host->userId;
  // Every sync reply of the new connection redraws the options.
  EXPECT_GE(host->optionRefreshes, 1);
  // The number of redraws so far depends on how many sync replies came in, so the sign-out is
  // measured as a difference of one.
  const int refreshes = host->optionRefreshes;

  manager->LogoutServer();
  EXPECT_TRUE(host->userId.empty());
  EXPECT_FALSE(manager->isLogin);
  EXPECT_EQ(host->optionRefreshes, refreshes + 1);
  world.Tick();
  // The host's id is gone at once, but the gate's user may go some frames later. Waiting here
  // keeps the second sign-in from starting on top of the first user.
  ASSERT_TRUE(Until([&] { return !AuthGate::GateManager::GetUser().IsValid(); }));

  manager->NewLoginServer();
  ASSERT_TRUE(Until([&] { return Sync() && Sync()->IsLoginCompleted() && !manager->IsBusy(); }));
  EXPECT_EQ(host->userId, uid);
  EXPECT_EQ(host->gems, std::vector<int>{5}) << "a known account was welcomed again";
}

TEST_F(ServerManagerTest, ARefusedSignInShowsItsReasonAndASignOutWithoutAUserOnlyRefreshes) {
  Start();
  picker->account.reset();
  manager->NewLoginServer();
  ASSERT_TRUE(Until([&] { return !host->failures.empty(); }));
  EXPECT_EQ(host->failures, std::vector<std::string>{"PlatformCredentialFailed"});
  EXPECT_EQ(host->throbber.back(), false);
  EXPECT_FALSE(manager->isLogin);

  // The gate stands but nobody is signed in: nothing to sign out, the options redraw.
  ASSERT_TRUE(manager->IsInit());
  EXPECT_NO_THROW(manager->LogoutServer());
  // Exactly one also shows that the refused sign-in did not redraw the options.
  EXPECT_EQ(host->optionRefreshes, 1);
}

TEST_F(ServerManagerTest, ASignOutDuringAConnectFailsItAtOnce) {
  SilentPort hang;
  UseServer(hang.Url());
  Start();
  // Sets up the signed-in state directly on host and manager, so the connect can start without the
  // account picker.
  host->userId = "acc-1";
  manager->isLogin = true;
  manager->ConnectServer("acc-1", true);
  EXPECT_TRUE(manager->IsConnecting());
  // A second connect meanwhile is ignored, spinner and all.
  manager->ConnectServer("acc-1", true);
  EXPECT_EQ(host->throbber, std::vector<bool>{true});

  // A few frames let the request get under way, so the sign-out meets a connect that is waiting on
  // the silent port.
  world.Tick(3);
  manager->LogoutServer();
  const double at = world.GetClock().RealTime();
  ASSERT_TRUE(Until([&] { return !manager->IsConnecting(); }));
  EXPECT_LT(world.GetClock().RealTime() - at, 1.0) << "the connect waited for its time-out";
  EXPECT_EQ(host->throbber.back(), false);
  // The sign-out was the only one: the failed connect did not sign out again.
  EXPECT_EQ(host->logouts, 1);
}

TEST_F(ServerManagerTest, ALoginTheServerRefusesFailsTheConnectAndNeverReportsSuccess) {
  Start();
  host->userId = "acc-1";
  manager->isLogin = true;
  int ends = 0;
  // Without a sign-in there is no token: the server refuses the login, the policy handles it.
  manager->ConnectServer("acc-1", false);
  // Sync exists as soon as ConnectServer returns, so the handler below is attached before another
  // frame can deliver a reply.
  ASSERT_NE(Sync(), nullptr);
  engine::ScopedSubscription end = Sync()->OnSyncEnd.Add([&] { ++ends; });
  ASSERT_TRUE(Until([&] { return !manager->IsConnecting(); }));
  // Still below the reply time-out on the world's clock, so the refusal ended the connect and not
  // the passing of time.
  EXPECT_LT(world.GetClock().RealTime(), NetClient::Client::kReplyTimeOutSeconds);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(manager->isLogin);
  // Here the failed connect signs the user out itself, since nobody did so before it failed.
  EXPECT_EQ(host->logouts, 1);
}

TEST_F(ServerManagerTest, StartUpChecksTheStoreAndWithoutNetworkSkipsIt) {
  // Set before Start, whose single frame runs the whole check; the offline half is covered by the
  // next test.
  store->answer.availability = engine::UpdateAvailability::UpdateAvailable;
  Start();
  EXPECT_TRUE(manager->CheckComplete);
  EXPECT_EQ(host->newVersions, 1);
  EXPECT_EQ(store->checks.size(), 1u);
}

TEST_F(ServerManagerTest, WithoutNetworkTheCheckIsDoneAtOnceAndSaidOnce) {
  device->reachability = engine::NetworkReachability::NotReachable;
  // Has to exist before Start, or the warning logged during start-up would be missed.
  engine::LogCapture log;
  Start();
  EXPECT_TRUE(manager->CheckComplete);
  EXPECT_TRUE(store->checks.empty());
  EXPECT_TRUE(log.Contains("No network", engine::LogLevel::Warning));
  EXPECT_FALSE(manager->CheckInternetConnection(true));
  EXPECT_EQ(host->alerts, 1);
  // A connect without network signs nobody in and says nothing.
  host->userId = "acc-1";
  manager->isLogin = true;
  // No frame is pumped after this call: the connect gives up, and drops the preset login, before
  // it returns.
  manager->ConnectServer("acc-1", true);
  EXPECT_FALSE(manager->isLogin);
  EXPECT_TRUE(host->userId.empty());
  EXPECT_TRUE(host->throbber.empty());
}

}  // namespace
}  // namespace game
