#pragma once

// The client's table download against a real server, shared by the client-server tests
// and the download benchmark.

#include <chrono>
#include <memory>
#include <string>

#include "netlib/AppHarness.h"
#include "netlib/app/WebClient.h"
#include "server/ClientHarness.h"

namespace harness {

// A web client on the server in the encrypted wire form, with events delivered by
// Update as the builder sets it up, and `table` bound to it over the cache directory
// of the current data directory. A world must be current.
inline std::unique_ptr<App::WebClient> ConnectTables(
    const std::string& url, std::shared_ptr<App::IServerEventHandler> handler, App::Table& table) {
  auto client = std::make_unique<App::WebClient>(std::move(handler), nullptr, &table);
  client->SetUpdateTickByMs(1);
  client->Setting(url, false, false, Pallomir::Client::HttpRequest::kJsonContentType, 30000);
  table.Init(client.get(), "live/datas/tables");
  return client;
}

// One version check with whatever downloads it leads to; false when no completion
// came within the limit.
inline bool CheckTables(App::WebClient& client, RecordingTable& table,
                        std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const int before = table.completions;
  table.SendVersionCheckSimple();
  return WaitFor([&] { return table.completions > before; }, [&] { client.Update(); }, limit);
}

struct TableRows {
  // Rows {"id":n,"name":"..."} until the text holds about `chars` characters (never
  // more); `rows` gets their number.
  static std::string OfChars(size_t chars, size_t* rows = nullptr) {
    std::string json = "[";
    size_t n = 0;
    for (;;) {
      std::string row =
          "{\"id\":" + std::to_string(n + 1) + ",\"name\":\"row" + std::to_string(n + 1) + "\"}";
      if (json.size() + row.size() + 2 > chars) break;
      if (n > 0) json += ',';
      json += row;
      ++n;
    }
    json += ']';
    if (rows != nullptr) *rows = n;
    return json;
  }
  static std::string OfRows(size_t count) {
    std::string json = "[";
    for (size_t n = 1; n <= count; ++n) {
      if (n > 1) json += ',';
      json += "{\"id\":" + std::to_string(n) + ",\"name\":\"row" + std::to_string(n) + "\"}";
    }
    return json + "]";
  }
};

}  // namespace harness
