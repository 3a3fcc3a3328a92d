// Sync requests on the real game server over loopback: 64 clients, each an account of its
// own on a kept-alive connection, post encrypted Sync requests one after another, each
// carrying the next 10 journal entries of its account, for a fixed time per run. Reports
// Sync requests and journal entries applied per second and latency percentiles; after
// each run every account's stored count must equal the entries it sent (each applied
// exactly once), or the run is an error. The clients encode their requests on the same
// machine, so the rate includes that work.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchServer.h"
#include "Latencies.h"
#include "netlib/app/Messages/SyncCommandMessages.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/WireCodec.h"
#include "netlib/sync/Controllers/AssetController.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"
#include "server/IAccountTransaction.h"
#include "server/SyncConnection.h"
#include "server/TableImport.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using AppSync::Messages::SyncFlag;
using Pallomir::Common::CustomJson;

constexpr auto kRunTime = std::chrono::milliseconds(2000);
constexpr int kEntriesPerSync = 10;

// One client's account on the server: who it is and how far its journal got.
struct Account {
  std::string uniqueId;
  int64_t uid = 0;
  std::string token;
  int64_t nextId = 1;
};

struct LoadServer {
  bench::BenchServer base;
  server::GameServer* game;

  LoadServer()
      : base(
            "sync-load",
            [](server::SqliteStorage& storage) {
              server::TableImport::Import(storage, "BT_ASSET", R"([{"id":1,"name":"gem"}])");
            },
            harness::AcceptingLogins()),
        game(base.game.get()) {}

  int64_t Applied(const std::string& uniqueId) {
    std::optional<server::AccountRecord> account;
    base.storage->WithAccount(uniqueId, server::NoDeadline(),
                              [&](server::IAccountTransaction& tx) { account = tx.Load(); });
    AppSync::Controllers::AssetController assets("assets");
    if (account) assets.Deserialize(account->data.at("assets"));
    return assets.GetCount(1);
  }
};

LoadServer& Server() {
  static LoadServer server;
  return server;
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
bool Client(tcp::endpoint at, Account& account, Clock::time_point start, Clock::time_point end,
            std::vector<double>& latencies) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  beast::error_code ec;
  stream.connect(at, ec);
  if (ec) return false;
  stream.socket().set_option(tcp::no_delay(true));
  beast::flat_buffer buffer;
  std::this_thread::sleep_until(start);
  while (Clock::now() < end) {
    App::SyncRequest request = NextRequest(account);
    http::request<http::string_body> post{http::verb::post, "/api/Sync", 11};
    post.set(http::field::host, "127.0.0.1");
    post.set(http::field::content_type, "application/json; charset=utf-8");
    if (!account.token.empty()) post.set(http::field::authorization, "Bearer " + account.token);
    post.body() = Pallomir::Common::WireCodec::Encode(CustomJson::SerializeObject(request));
    post.prepare_payload();
    const auto sent = Clock::now();
    http::write(stream, post, ec);
    if (ec) return false;
    http::response<http::string_body> response;
    http::read(stream, buffer, response, ec);
    if (ec || response.result_int() != 200) return false;
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
    auto reply = CustomJson::DeserializeObject<App::SyncNotify>(
        Pallomir::Common::WireCodec::Decode(response.body()));
    if (reply.ErrorCode != 0 || reply.LastSyncIndex != account.nextId - 1) return false;
    if (account.uid == 0) {
      account.uid = reply.UID;
      account.token = reply.AuthToken.value_or("");
    }
    if (!response.keep_alive()) {
      stream.socket().shutdown(tcp::socket::shutdown_both, ec);
      stream.close();
      buffer.clear();
      stream.connect(at, ec);
      if (ec) return false;
    }
  }
  return true;
}

void BM_Sync(benchmark::State& state) {
  auto& server = Server();
  const int clients = static_cast<int>(state.range(0));
  tcp::endpoint at(asio::ip::make_address("127.0.0.1"),
                   static_cast<unsigned short>(server.game->Port()));
  static std::vector<Account> accounts;
  while (static_cast<int>(accounts.size()) < clients) {
    Account account;
    account.uniqueId = "load-" + std::to_string(accounts.size());
    accounts.push_back(std::move(account));
  }

  for (auto _ : state) {
    std::vector<std::vector<double>> latencies(clients);
    std::vector<char> ok(clients, 0);
    std::vector<int64_t> before(clients);
    for (int c = 0; c < clients; ++c) before[c] = accounts[c].nextId;
    auto start = Clock::now() + std::chrono::milliseconds(200);
    auto end = start + kRunTime;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back(
          [&, c] { ok[c] = Client(at, accounts[c], start, end, latencies[c]) ? 1 : 0; });
    }
    for (auto& t : threads) t.join();

    int64_t entries = 0;
    bool exact = true;
    for (int c = 0; c < clients; ++c) {
      entries += accounts[c].nextId - before[c];
      // Every entry ever sent for the account, applied once: no more, no fewer.
      exact = exact && server.Applied(accounts[c].uniqueId) == accounts[c].nextId - 1;
    }
    const double seconds = std::chrono::duration<double>(kRunTime).count();
    bench::Latencies(latencies).Report(state, "syncs", "sync_per_s", seconds);
    state.counters["entries_per_s"] = static_cast<double>(entries) / seconds;
    state.SetIterationTime(seconds);
    if (std::count(ok.begin(), ok.end(), 0) > 0) state.SkipWithError("a Sync failed");
    if (!exact) state.SkipWithError("an account's entries were not applied exactly once");
  }
}
BENCHMARK(BM_Sync)
    ->ArgName("clients")
    ->Arg(64)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
