// A new client downloads five configuration tables of 100,000 rows each from the real
// game server over loopback: version check, full list, one batch a table (each is far
// past the batch size), the encrypted cache files, and the parse into typed rows.
// Reports rows per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchServer.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "server/TableDownload.h"

namespace {

constexpr size_t kRows = 100000;
const std::vector<std::string> kTables = {"BT_AD", "BT_ASSET", "BT_REWARD", "BT_SHOP", "BT_URL"};

bench::BenchServer& Server() {
  static bench::BenchServer server("tables", [](server::SqliteStorage& storage) {
    const std::string rows = harness::TableRows::OfRows(kRows);
    for (const auto& name : kTables) storage.PutTable(name, rows);
  });
  return server;
}

void BM_FreshTableDownload(benchmark::State& state) {
  auto& server = Server();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Services::Reset();
    engine::Services::SetDataDirectory(server.dir / ("client-" + std::to_string(run++)));
    engine::World world;
    auto handler = std::make_shared<harness::RecordingHandler>();
    harness::RecordingTable table;
    auto client = harness::ConnectTables(server.game->BaseUrl(), handler, table);
    state.ResumeTiming();

    if (!harness::CheckTables(*client, table, std::chrono::minutes(5))) {
      state.SkipWithError("the download did not complete");
      return;
    }
    state.PauseTiming();
    if (table.Urls.size() != kRows || table.batches.size() != kTables.size() ||
        !handler->patchFailed.empty()) {
      state.SkipWithError("the tables did not arrive whole");
      return;
    }
    client.reset();
    state.ResumeTiming();
  }
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(kRows * kTables.size() * state.iterations()),
                         benchmark::Counter::kIsRate);
  engine::Services::Reset();
}
BENCHMARK(BM_FreshTableDownload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
