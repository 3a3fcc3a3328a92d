// Load on the real game server over loopback: N kept-alive connections post
// encrypted FindNickName requests as fast as the server answers, for a fixed
// time per run. Reports requests per second and latency percentiles.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "netlib/common/WireCodec.h"
#include "server/GameServer.h"
#include "server/SqliteStorage.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRunTime = std::chrono::milliseconds(1500);
constexpr int kAccounts = 1000;

// One server for the whole process, over a database with a thousand accounts.
struct LoadServer {
  std::filesystem::path dir;
  std::shared_ptr<server::SqliteStorage> storage;
  std::unique_ptr<server::GameServer> game;

  LoadServer() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("orvessa-load-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    storage = std::make_shared<server::SqliteStorage>(dir / "load.db");
    for (int i = 0; i < kAccounts; ++i) {
      storage->ClaimNickName("acc-" + std::to_string(i), "Chef " + std::to_string(i),
                             server::NoDeadline());
    }
    server::ServerOptions options;
    options.port = 0;
    options.threads = 72;
    game = std::make_unique<server::GameServer>(options, storage);
    game->Start();
  }
  ~LoadServer() {
    game->Stop();
    game.reset();
    storage.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

LoadServer& Server() {
  static LoadServer server;
  return server;
}

void BM_FindNickName(benchmark::State& state) {
  auto& server = Server();
  const int connections = static_cast<int>(state.range(0));
  std::vector<std::string> bodies;
  for (int i = 0; i < kAccounts; ++i) {
    bodies.push_back(
        Pallomir::Common::WireCodec::Encode(R"({"UniqueID":"acc-)" + std::to_string(i) + R"("})"));
  }
  // The answer must be the real one, not an error reply.
  {
    httplib::Client probe("127.0.0.1", server.game->Port());
    auto res = probe.Post("/api/FindNickName", bodies[7], "application/json; charset=utf-8");
    if (!res ||
        Pallomir::Common::WireCodec::Decode(res->body).find("Chef 7") == std::string::npos) {
      state.SkipWithError("FindNickName did not answer");
      return;
    }
  }

  for (auto _ : state) {
    std::atomic<bool> failed{false};
    std::vector<std::vector<double>> latencies(connections);
    std::vector<std::thread> threads;
    auto start = Clock::now();
    auto end = start + kRunTime;
    for (int c = 0; c < connections; ++c) {
      threads.emplace_back([&, c] {
        httplib::Client http("127.0.0.1", server.game->Port());
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        http.set_read_timeout(5);
        size_t next = static_cast<size_t>(c) * 37;
        auto& mine = latencies[c];
        mine.reserve(100000);
        while (Clock::now() < end) {
          auto t0 = Clock::now();
          auto res = http.Post("/api/FindNickName", bodies[next++ % bodies.size()],
                               "application/json; charset=utf-8");
          auto t1 = Clock::now();
          if (!res || res->status != 200) {
            failed = true;
            return;
          }
          mine.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
      });
    }
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (failed) {
      state.SkipWithError("a request failed");
      return;
    }
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) {
      return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(p * all.size()))];
    };
    state.counters["requests"] = static_cast<double>(all.size());
    state.counters["req_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_us"] = pct(0.50);
    state.counters["p99_us"] = pct(0.99);
    state.SetIterationTime(seconds);
  }
}

BENCHMARK(BM_FindNickName)
    ->ArgName("connections")
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
