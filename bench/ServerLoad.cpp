// Load on the real game server over loopback: N kept-alive connections post
// encrypted FindNickName requests as fast as the server answers, for a fixed time
// per run, three runs each. Reports requests per second, latency percentiles and
// failed requests (a run with any is an error). The last case holds a thousand
// clients that send a byte a second while eight ordinary ones are measured.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchServer.h"
#include "Latencies.h"
#include "netlib/common/WireCodec.h"
#include "server/OpenFileLimit.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using bench::Latencies;

constexpr auto kRunTime = std::chrono::milliseconds(1500);
constexpr int kAccounts = 1000;
constexpr int kClientThreads = 4;

// One server for the whole process, over a database with a thousand accounts.
struct LoadServer {
  std::vector<std::string> bodies;
  bench::BenchServer base;
  server::GameServer* game;

  LoadServer()
      : base("load",
             [this](server::SqliteStorage& storage) {
               server::OpenFileLimit::Raise(8192);
               for (int i = 0; i < kAccounts; ++i) {
                 storage.ClaimNickName("acc-" + std::to_string(i), "Chef " + std::to_string(i),
                                       server::NoDeadline());
                 bodies.push_back(Pallomir::Common::WireCodec::Encode(R"({"UniqueID":"acc-)" +
                                                                      std::to_string(i) + R"("})"));
               }
             }),
        game(base.game.get()) {}
};

LoadServer& Server() {
  static LoadServer server;
  return server;
}

struct Totals {
  std::atomic<long> failed{0};
};

// One kept-alive connection posting one request after another until `end`. A
// connection the server closes after its request quota is opened again, as a
// client would; anything else that goes wrong counts as a failed request.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(asio::io_context& io, tcp::endpoint at, const std::vector<std::string>& bodies,
             size_t first, Totals& totals, std::vector<double>& latencies)
      : stream_(asio::make_strand(io)),
        at_(at),
        bodies_(bodies),
        next_(first),
        totals_(totals),
        latencies_(latencies) {}

  void Open(Clock::time_point start, Clock::time_point end) {
    start_ = start;
    end_ = end;
    Connect();
  }

 private:
  void Connect() {
    stream_.async_connect(at_, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->Fail();
      self->stream_.socket().set_option(tcp::no_delay(true));
      self->WaitForStart();
    });
  }

  void WaitForStart() {
    if (Clock::now() >= start_) return Send();
    timer_ = std::make_unique<asio::steady_timer>(stream_.get_executor(), start_);
    timer_->async_wait([self = shared_from_this()](beast::error_code) { self->Send(); });
  }

  void Send() {
    if (Clock::now() >= end_) return;
    request_ = {http::verb::post, "/api/FindNickName", 11};
    request_.set(http::field::host, "127.0.0.1");
    request_.set(http::field::content_type, "application/json; charset=utf-8");
    request_.body() = bodies_[next_++ % bodies_.size()];
    request_.prepare_payload();
    sent_ = Clock::now();
    http::async_write(stream_, request_, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return self->Fail();
      self->response_ = {};
      http::async_read(self->stream_, self->buffer_, self->response_,
                       [self](beast::error_code ec2, size_t) { self->OnReply(ec2); });
    });
  }

  void OnReply(beast::error_code ec) {
    if (ec || response_.result_int() != 200 || response_.body().empty()) return Fail();
    latencies_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent_).count());
    if (response_.keep_alive()) return Send();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
    buffer_.clear();
    Connect();
  }

  void Fail() { ++totals_.failed; }

  beast::tcp_stream stream_;
  tcp::endpoint at_;
  const std::vector<std::string>& bodies_;
  size_t next_;
  Totals& totals_;
  std::vector<double>& latencies_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  std::unique_ptr<asio::steady_timer> timer_;
  Clock::time_point start_, end_, sent_;
};

// Sockets that hold a connection each by sending the first bytes of a request and
// then one byte a second.
class SlowClients {
 public:
  SlowClients(asio::io_context& io, tcp::endpoint at, int count) {
    for (int i = 0; i < count; ++i) {
      sockets_.emplace_back(io);
      sockets_.back().connect(at);
      Trickle(sockets_.back());
    }
  }
  void Trickle(tcp::socket& s) {
    beast::error_code ec;
    s.write_some(asio::buffer(kRequest + sent_, 1), ec);
  }
  // Called about once a second.
  void Next() {
    if (kRequest[sent_ + 1] == '\0') return;
    ++sent_;
    for (auto& s : sockets_) Trickle(s);
  }

 private:
  static constexpr const char* kRequest = "POST /api/FindNickName HTTP/1.1\r\nHost: x\r\n";
  std::vector<tcp::socket> sockets_;
  size_t sent_ = 0;
};

void Run(benchmark::State& state, int connections, int slowClients) {
  auto& server = Server();
  tcp::endpoint at(asio::ip::make_address("127.0.0.1"),
                   static_cast<unsigned short>(server.game->Port()));

  // The answer must be the real one, not an error reply.
  {
    asio::io_context io;
    beast::tcp_stream probe(io);
    probe.connect(at);
    http::request<http::string_body> req{http::verb::post, "/api/FindNickName", 11};
    req.set(http::field::host, "127.0.0.1");
    req.body() = server.bodies[7];
    req.prepare_payload();
    http::write(probe, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(probe, buffer, res);
    if (Pallomir::Common::WireCodec::Decode(res.body()).find("Chef 7") == std::string::npos) {
      state.SkipWithError("FindNickName did not answer");
      return;
    }
  }

  for (auto _ : state) {
    asio::io_context io;
    std::unique_ptr<SlowClients> slow;
    if (slowClients > 0) slow = std::make_unique<SlowClients>(io, at, slowClients);
    Totals totals;
    std::vector<std::vector<double>> latencies(connections);
    // Every connection is open before the clock starts.
    auto start = Clock::now() + std::chrono::milliseconds(200 + connections);
    auto end = start + kRunTime;
    for (int c = 0; c < connections; ++c) {
      latencies[c].reserve(100000);
      std::make_shared<Connection>(io, at, server.bodies, static_cast<size_t>(c) * 37, totals,
                                   latencies[c])
          ->Open(start, end);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kClientThreads; ++t) threads.emplace_back([&] { io.run(); });
    while (Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (slow) slow->Next();
    }
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(kRunTime).count();
    Latencies(latencies).Report(state, "requests", "req_per_s", seconds);
    state.counters["failed"] = static_cast<double>(totals.failed.load());
    state.SetIterationTime(seconds);
    if (totals.failed > 0) state.SkipWithError("a request failed");
  }
}

// The same request handled in process, without the network: decoding, the
// storage look-up and the encoded reply.
void BM_HandleInProcess(benchmark::State& state) {
  auto& server = Server();
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        server.game->Handle("FindNickName", server.bodies[next++ % server.bodies.size()], false));
  }
}
BENCHMARK(BM_HandleInProcess)->Unit(benchmark::kMicrosecond);

void BM_FindNickName(benchmark::State& state) {
  Run(state, static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_FindNickName)
    ->ArgName("connections")
    ->Arg(1)
    ->Arg(64)
    ->Arg(1024)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Eight ordinary connections beside a thousand that send a byte a second.
void BM_FindNickNameBesideSlowClients(benchmark::State& state) {
  Run(state, 8, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FindNickNameBesideSlowClients)
    ->ArgName("slow")
    ->Arg(1000)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
