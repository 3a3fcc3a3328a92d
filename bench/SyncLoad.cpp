// Sync requests on real orvessa-server processes over loopback: 64 clients, each an
// account of its own on a kept-alive connection, post encrypted Sync requests one after
// another, each carrying the next 10 journal entries of its account, for a fixed time per
// run. Three deployments: one server on SQLite, one server on PostgreSQL, and two servers
// sharing one PostgreSQL database with the clients split between them (all on this one
// machine, the database a throw-away cluster without fsync, as SQLite here commits
// without one too). Reports Sync requests and journal entries applied per second and
// latency percentiles; after each run every account's stored count must equal the entries
// it sent (each applied exactly once), or the run is an error. The clients encode their
// requests on the same machine, so the rate includes that work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Latencies.h"
#include "netlib/app/Messages/SyncCommandMessages.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/Controllers/AssetController.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"
#include "server/IAccountTransaction.h"
#include "server/OpenFileLimit.h"
#include "server/ScratchDir.h"
#include "server/ServerProcess.h"
#include "server/StorageBackends.h"
#include "server/SyncPoster.h"
#include "server/TableImport.h"

namespace {

using Clock = std::chrono::steady_clock;
using AppSync::Messages::SyncFlag;
using Pallomir::Common::CustomJson;

constexpr auto kRunTime = std::chrono::milliseconds(2000);
constexpr int kEntriesPerSync = 10;
const char* const kBackends[] = {"sqlite", "postgresql"};

// One client's account on the server: who it is and how far its journal got.
struct Account {
  std::string uniqueId;
  int64_t uid = 0;
  std::string token;
  int64_t nextId = 1;
};

// Server processes over one database, and the benchmark's own view of that database for
// the exactly-once check.
struct Deployment {
  harness::ScratchDir dir{"sync-load"};
  std::unique_ptr<harness::StorageBackend> backend;
  std::shared_ptr<server::IStorage> storage;
  std::vector<std::unique_ptr<harness::ServerProcess>> servers;
  std::vector<Account> accounts;

  Deployment(const char* name, int processes)
      : backend(harness::MakeBackend(name, dir.Path())), storage(backend->Open()) {
    server::TableImport::Import(*storage, "BT_ASSET", R"([{"id":1,"name":"gem"}])");
    for (int i = 0; i < processes; ++i) {
      servers.push_back(std::make_unique<harness::ServerProcess>(
          ORVESSA_SERVER_EXE,
          std::vector<std::string>{"--db", backend->DbFlag(), "--dev-skip-token-check"}));
    }
  }

  int64_t Applied(const std::string& uniqueId) {
    std::optional<server::AccountRecord> account;
    storage->WithAccount(uniqueId, server::NoDeadline(),
                         [&](server::IAccountTransaction& tx) { account = tx.Load(); });
    AppSync::Controllers::AssetController assets("assets");
    if (account) assets.Deserialize(account->data.at("assets"));
    return assets.GetCount(1);
  }
};

// One deployment of each kind for the whole process, stopped before the database cluster.
std::map<std::pair<int, int>, std::unique_ptr<Deployment>>& Deployments() {
  static std::map<std::pair<int, int>, std::unique_ptr<Deployment>> deployments;
  return deployments;
}

App::SyncRequest NextRequest(Account& account) {
  App::SyncRequest request;
  request.UniqueId = account.uniqueId;
  request.UID = account.uid;
  request.Login.OS = "android";
  request.Login.Version = "1.2.0";
  if (account.uid == 0) request.SyncFlag.AddFlag(SyncFlag::Login | SyncFlag::Create);
  for (int i = 0; i < kEntriesPerSync; ++i) {
    AppSync::Messages::UpdateAssetByClientMessage change;
    change.Asset.Id = 1;
    change.Asset.Update = 1;
    change.Desc = "play " + std::to_string(account.nextId);
    AppSync::Messages::SyncMessage entry;
    entry.Id = account.nextId++;
    entry.Type = AppSync::Messages::SyncType::UpdateAssetByClient;
    entry.Json = CustomJson::SerializeObject(change);
    request.Messages.push_back(std::move(entry));
  }
  return request;
}

// Posts Sync requests for one account on one kept-alive connection until `end`; false
// at the first request that is not answered with every entry taken.
bool Client(int port, Account& account, Clock::time_point start, Clock::time_point end,
            std::vector<double>& latencies) {
  harness::SyncPoster poster(port);
  std::this_thread::sleep_until(start);
  while (Clock::now() < end) {
    App::SyncRequest request = NextRequest(account);
    const auto sent = Clock::now();
    auto reply = poster.Post(request, account.token);
    if (!reply || reply->ErrorCode != 0 || reply->LastSyncIndex != account.nextId - 1) {
      return false;
    }
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
    if (account.uid == 0) {
      account.uid = reply->UID;
      account.token = reply->AuthToken.value_or("");
    }
  }
  return true;
}

void BM_Sync(benchmark::State& state) {
  const int backend = static_cast<int>(state.range(0));
  const int processes = static_cast<int>(state.range(1));
  const int clients = static_cast<int>(state.range(2));
  state.SetLabel(std::string(kBackends[backend]) + ", " + std::to_string(processes) +
                 (processes == 1 ? " server" : " servers"));
  auto& slot = Deployments()[{backend, processes}];
  try {
    if (!slot) {
      server::OpenFileLimit::Raise(8192);
      slot = std::make_unique<Deployment>(kBackends[backend], processes);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    for (auto _ : state) {
    }
    return;
  }
  Deployment& d = *slot;
  while (static_cast<int>(d.accounts.size()) < clients) {
    Account account;
    account.uniqueId = "load-" + std::to_string(d.accounts.size());
    d.accounts.push_back(std::move(account));
  }

  for (auto _ : state) {
    std::vector<std::vector<double>> latencies(clients);
    std::vector<char> ok(clients, 0);
    std::vector<int64_t> before(clients);
    for (int c = 0; c < clients; ++c) before[c] = d.accounts[c].nextId;
    auto start = Clock::now() + std::chrono::milliseconds(200);
    auto end = start + kRunTime;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      const int port = d.servers[static_cast<size_t>(c) % d.servers.size()]->Port();
      threads.emplace_back(
          [&, c, port] { ok[c] = Client(port, d.accounts[c], start, end, latencies[c]) ? 1 : 0; });
    }
    for (auto& t : threads) t.join();

    int64_t entries = 0;
    bool exact = true;
    for (int c = 0; c < clients; ++c) {
      entries += d.accounts[c].nextId - before[c];
      // Every entry ever sent for the account, applied once: no more, no fewer.
      exact = exact && d.Applied(d.accounts[c].uniqueId) == d.accounts[c].nextId - 1;
    }
    const double seconds = std::chrono::duration<double>(kRunTime).count();
    bench::Latencies(latencies).Report(state, "syncs", "sync_per_s", seconds);
    state.counters["entries_per_s"] = static_cast<double>(entries) / seconds;
    state.SetIterationTime(seconds);
    if (std::count(ok.begin(), ok.end(), 0) > 0) state.SkipWithError("a Sync failed");
    if (!exact) state.SkipWithError("an account's entries were not applied exactly once");
  }
}
// Back end 0 is SQLite, 1 PostgreSQL; the label names them.
BENCHMARK(BM_Sync)
    ->ArgNames({"backend", "servers", "clients"})
    ->Args({0, 1, 64})
    ->Args({1, 1, 64})
    ->Args({1, 2, 64})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Deployments().clear();
  benchmark::Shutdown();
  return 0;
}
