#pragma once

// The sync component of the current world on a real game server, set up as the client
// builder sets it up, shared by the cloud-save tests and scenarios.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"
#include "netlib/AppHarness.h"
#include "netlib/app/Sync.h"
#include "netlib/app/WebClient.h"
#include "netlib/client/WebException.h"
#include "server/ClientHarness.h"
#include "server/ServerOptions.h"

namespace harness {

// The real HTTP exchange, which can lose the answer of the next Sync after the server has
// handled it, as a dropped connection does.
class LossyRequest : public Pallomir::Client::HttpRequest {
 public:
  std::atomic<bool> loseNextSyncReply{false};
  std::atomic<int> syncPosts{0};

 protected:
  Answer Perform(const std::string& url, const Pallomir::Common::Bytes& data,
                 const std::vector<std::string>& headers, int timeOutMs) override {
    Answer answer = HttpRequest::Perform(url, data, headers, timeOutMs);
    if (url.ends_with("/Sync")) {
      ++syncPosts;
      if (loseNextSyncReply.exchange(false)) {
        throw Pallomir::Client::WebException(Pallomir::Client::WebExceptionStatus::Timeout,
                                             "The operation has timed out");
      }
    }
    return answer;
  }
};

// Server options under which every login is taken (the sign-in check is not under test).
inline server::ServerOptions AcceptingLogins() {
  server::ServerOptions options;
  options.loginVerifier =
      std::make_shared<server::LoginVerifier>(server::LoginVerifier::WithoutChecks());
  return options;
}

struct SyncConnection {
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  RecordingTable table;
  LossyRequest* request = new LossyRequest;
  App::Sync* sync = nullptr;
  engine::Ref<App::Sync> alive;
  int ends = 0;
  int creates = 0;
  std::vector<engine::ScopedSubscription> held;

  // The sync component of the current world, initialised for `uniqueId`, talking to `url`
  // in the encrypted wire form.
  explicit SyncConnection(const std::string& url, const std::string& uniqueId = "acc-1") {
    sync = App::Sync::getInstance();
    alive = engine::Ref<App::Sync>(sync);
    App::SyncParts parts;
    parts.request.reset(request);
    parts.table = &table;
    sync->Init("live/datas/", uniqueId, DeskLogin(), handler, nullptr, std::move(parts));
    held.emplace_back(sync->OnSyncEnd.Add([this] { ++ends; }));
    held.emplace_back(sync->OnCreateCompleted.Add([this] { ++creates; }));
    sync->Client()->SetUpdateTickByMs(1);
    sync->Client()->Setting(url, false, false, Pallomir::Client::HttpRequest::kJsonContentType,
                            30000);
  }
  // Signs out first: the component lets go of the tables before they go.
  ~SyncConnection() {
    held.clear();
    if (App::Sync* s = alive.Get()) engine::DestroyImmediate(&s->GetGameObject());
  }
  SyncConnection(const SyncConnection&) = delete;
  SyncConnection& operator=(const SyncConnection&) = delete;

  // Frames of the current world until `done` holds, in real time for the network.
  static bool Frames(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return WaitFor(
        done, [] { engine::World::Current().Tick(); }, limit);
  }
  // The table check, whose completion sends the first Sync with the login.
  bool Connect() {
    table.SendVersionCheckSimple();
    return Frames([this] { return sync->IsLoginCompleted() && !sync->IsSendingSync(); });
  }
  // One sync of whatever the journal holds, to its end.
  bool SyncNow() {
    if (!Frames([this] { return !sync->IsSendingSync(); })) return false;
    const int before = ends;
    sync->ManualSync(false, true);
    return Frames([&] { return ends > before && !sync->IsSendingSync(); });
  }
};

}  // namespace harness
