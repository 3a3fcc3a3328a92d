#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "netlib/common/CustomJson.h"
#include "netlib/common/WireCodec.h"
#include "server/CommandMessages.h"
#include "server/RequestLimits.h"
#include "server/ServerFixture.h"

using Pallomir::Common::WireCodec;
using server::RequestLimits;
using server::messages::BaseNotify;
using server::messages::BaseRequest;

namespace {

// The process's peak resident size in bytes since the last ResetPeak.
size_t PeakBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// Bodies a few tens of kilobytes on the wire that inflate to a nest of millions of
// arrays or a list of millions of numbers, sent eight at once: each gets the size
// error, and the server holds no more than a few times the inflated limit for each.
TEST(ServerLimits, NestedAndFlatArraysGetTheSizeErrorWithinBoundedMemory) {
  harness::ServerFixture f;
  f.game->Router().Add<BaseRequest, BaseNotify>(
      "Sync", [](const BaseRequest&, const server::RequestContext&) { return BaseNotify{}; },
      RequestLimits::Sync());
  f.Start();

  const size_t limit = RequestLimits::Sync().maxInflatedBytes;
  auto nest = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  auto flat = [](size_t bytes) {
    std::string s = "[";
    while (s.size() + 4 < bytes) s += "0,";
    return s + "0]";
  };
  struct Case {
    const char* what;
    std::string body;
    const char* message;
  } cases[] = {
      {"a nest past the inflated limit", WireCodec::Encode(nest(size_t{8} << 20)), "bad request"},
      {"a nest within it", WireCodec::Encode(nest(limit / 4)), "request too large"},
      {"a flat list past it", WireCodec::Encode(flat(size_t{16} << 20)), "bad request"},
      {"a flat list within it", WireCodec::Encode(flat(limit * 3 / 4)), "request too large"},
  };
  constexpr int kAtOnce = 8;
  for (const auto& c : cases) {
    ASSERT_LT(c.body.size(), 64u * 1024) << c.what;
    const bool reset = ResetPeak();
    const size_t before = PeakBytes();
    std::vector<std::string> replies(kAtOnce);
    std::vector<std::thread> senders;
    for (int i = 0; i < kAtOnce; ++i) {
      senders.emplace_back([&, i] {
        httplib::Client http("127.0.0.1", f.game->Port());
        http.set_read_timeout(30);
        auto res = http.Post("/api/Sync", c.body, "application/json; charset=utf-8");
        if (res && res->status == 200) replies[i] = WireCodec::Decode(res->body);
      });
    }
    for (auto& t : senders) t.join();
    const size_t grew = PeakBytes() - before;
    for (const auto& reply : replies) {
      ASSERT_FALSE(reply.empty()) << c.what;
      auto json = nlohmann::json::parse(reply);
      EXPECT_EQ(json.value("_E", 0), 2) << c.what;
      EXPECT_EQ(json.value("_M", ""), c.message) << c.what;
    }
    if (reset) {
      EXPECT_LT(grew, kAtOnce * 4 * limit) << c.what << ": peak grew by " << (grew >> 20) << " MiB";
    }
  }
}

// Each command takes no more than its own limits, whatever the server-wide ones allow.
TEST(ServerLimits, EachCommandIsHeldToItsOwnLimits) {
  harness::ServerFixture f;
  f.Start();
  const size_t small = RequestLimits::Small().maxInflatedBytes;
  std::string names = "[";
  for (int i = 0; i < 200; ++i) names += "\"BT_TABLE_NAME_" + std::to_string(i) + "\",";
  names.back() = ']';
  std::string ones = "[1";
  for (int i = 1; i < 100; ++i) ones += ",1";
  ones += "]";
  struct Case {
    const char* what;
    std::string path, json;
    bool debug;
    int code;
    std::string message;
  } cases[] = {
      {"a nickname past the small limit", "/api/CheckNickName",
       R"({"NickName":")" + std::string(small, 'a') + R"("})", false, 2, "bad request"},
      {"the same as plain JSON", "/api/CheckNickName",
       R"({"NickName":")" + std::string(small, 'a') + R"("})", true, 2, "request too large"},
      {"too many values for a small command", "/api/GetDateTime", R"({"a":)" + ones + "}", true, 2,
       "request too large"},
      {"two hundred table names fit the table limit", "/api/TableVersionPatchCache",
       R"({"NS":)" + names + "}", false, 4, "table not found"},
      {"an unknown command is not decoded", "/api/NoSuchCommand", "garbage", true, 4,
       "not supported"},
  };
  for (const auto& c : cases) {
    httplib::Client http("127.0.0.1", f.game->Port());
    httplib::Headers headers;
    if (c.debug) headers.emplace("debug", "true");
    auto res = http.Post(c.path, headers, c.debug ? c.json : WireCodec::Encode(c.json),
                         "application/json; charset=utf-8");
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, 200) << c.what;
    auto json = nlohmann::json::parse(c.debug ? res->body : WireCodec::Decode(res->body));
    EXPECT_EQ(json.value("_E", 0), c.code) << c.what;
    EXPECT_EQ(json.value("_M", ""), c.message) << c.what;
  }
}

}  // namespace
