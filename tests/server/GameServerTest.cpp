/*
 * Runs a game server on the loopback address and checks the codes and texts it answers with over
 * real HTTP. Each test prepares options, routes or tables on a fixture, starts it, then sends
 * bodies through one helper that speaks either the encoded wire form or, with a debug header,
 * plain JSON. Success and failure are told apart by the JSON members _E and _M, because the HTTP
 * status is 200 for both.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <string>

#include "netlib/common/AES.h"
#include "netlib/common/Compressor.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/WireCodec.h"
#include "server/CommandError.h"
#include "server/ServerFixture.h"
#include "server/StorageError.h"

using namespace server;
using Pallomir::Common::WireCodec;

namespace {

// The defaults stand for a request that got no response at all: no test here expects status 0 or
// code -1, so a lost connection cannot pass as success.
struct Reply {
  int status = 0;
  int code = -1;
  std::string message;
  nlohmann::json json;
};

// Posts one body the way a client would and reads the reply in the same mode.
Reply Post(harness::ServerFixture& f, const std::string& path, const std::string& json, bool debug,
           const std::string& rawBody = {}) {
  httplib::Client http("127.0.0.1", f.game->Port());
  httplib::Headers headers;
  if (debug) headers.emplace("debug", "true");
  // A non-empty rawBody goes out untouched even outside debug mode, which is how a body that is
  // not in the wire form reaches the server.
  std::string body = !rawBody.empty() ? rawBody : debug ? json : WireCodec::Encode(json);
  auto res = http.Post(path, headers, body, "application/json; charset=utf-8");
  Reply r;
  if (!res) return r;
  r.status = res->status;
  r.json = nlohmann::json::parse(debug ? res->body : WireCodec::Decode(res->body));
  // A reply without _E counts as code 0, which the tests take as success.
  r.code = r.json.value("_E", 0);
  r.message = r.json.value("_M", "");
  return r;
}

TEST(GameServerTest, EveryFailureIsAnHttp200Reply) {
  ServerOptions options;
  options.maxBodyBytes = 4096;
  options.maxInflatedBytes = 8192;
  harness::ServerFixture f(options);
  f.Start();

  // This makes 9015 bytes of JSON, over the 8192 allowed after inflating, but a run of one letter
  // compresses to far less than the 4096 allowed for the body, so only the second limit can refuse
  // it.
  std::string bomb = R"({"UniqueID":")" + std::string(9000, 'a') + R"("})";
  struct Case {
    const char* what;
    std::string path, json, raw;
    bool debug;
    int code;
    std::string message;
  } cases[] = {
      {"unknown command", "/api/GiftList", "{}", "", false, 4, "not supported"},
      {"unknown path", "/other/FindNickName", "{}", "", true, 4, "not supported"},
      {"body over the limit", "/api/FindNickName", "", std::string(5000, 'A'), false, 2,
       "request too large"},
      {"inflates over the limit", "/api/FindNickName", bomb, "", false, 2, "bad request"},
      {"not the wire form", "/api/FindNickName", "", "garbage!", false, 2, "bad request"},
      {"not JSON", "/api/FindNickName", "{\"UniqueID\":", "", true, 2, "bad request"},
      {"wrong member type", "/api/FindNickName", R"({"UniqueID":5})", "", true, 2, "bad request"},
      {"not an object", "/api/CheckNickName", "[1]", "", false, 2, "bad request"},
      {"bad account id", "/api/FindNickName", R"({"UniqueID":""})", "", true, 2, "bad request"},
  };
  for (const auto& c : cases) {
    Reply r = Post(f, c.path, c.json, c.debug, c.raw);
    EXPECT_EQ(r.status, 200) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
  }
  httplib::Client http("127.0.0.1", f.game->Port());
  // A GET on a known command path must be answered like an unknown command, with code 4 in a JSON
  // reply.
  auto get = http.Get("/api/FindNickName", {{"debug", "true"}});
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(nlohmann::json::parse(get->body).value("_E", 0), 4);
}

TEST(GameServerTest, HandlerFailuresMapToCodes) {
  ServerOptions options;
  options.handlerBudget = std::chrono::milliseconds(100);
  harness::ServerFixture f(options);
  auto& router = f.game->Router();
  // A CommandError passes its own code and text on to the client.
  router.Add("Refused", [](const RequestContext&, std::string_view) -> std::string {
    throw CommandError(AppSync::ErrorType::NICKNAME_USED, "taken");
  });
  router.Add("Broken", [](const RequestContext&, std::string_view) -> std::string {
    // The text of an unexpected exception must stay out of the reply, which is the fixed "server
    // error".
    throw std::runtime_error("secret detail");
  });
  router.Add("Db", [](const RequestContext&, std::string_view) -> std::string {
    throw StorageError("disk I/O error");
  });
  // A write held up by another writer runs into the request's time budget.
  router.Add("Claim", [&f](const RequestContext& ctx, std::string_view) {
    f.storage->ClaimNickName("acc", "Slow", ctx.deadline);
    return std::string("{}");
  });
  f.Start();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((f.dir.Path() / "game.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so the Claim handler has to wait until its
  // 100 ms are used up.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  struct Case {
    const char* command;
    int code;
    const char* message;
  } cases[] = {{"Refused", 8, "taken"},
               {"Broken", 4, "server error"},
               {"Db", 3, "database error"},
               {"Claim", 4, "time budget exceeded"}};
  for (const auto& c : cases) {
    Reply r = Post(f, std::string("/api/") + c.command, "{}", true);
    EXPECT_EQ(r.status, 200) << c.command;
    EXPECT_EQ(r.code, c.code) << c.command;
    EXPECT_EQ(r.message, c.message) << c.command;
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock released, the same claim succeeds, so the timed-out attempt did not leave the
  // storage stuck.
  EXPECT_EQ(Post(f, "/api/Claim", "{}", true).code, 0);
}

TEST(GameServerTest, TablePatchAnswersWhatIsAskedOrAnError) {
  ServerOptions options;
  options.maxTableNames = 3;
  harness::ServerFixture f(options);
  // The order counts: the checks below expect version 1 for BT_AD and a top version of 2 once
  // BT_URL is stored.
  f.storage->PutTable("BT_AD", R"([{"id":1}])");
  f.storage->PutTable("BT_URL", "[]");
  f.Start();

  Reply r = Post(f, "/api/TableVersionPatchCache", R"({"NS":["BT_URL","BT_AD","BT_URL"]})", false);
  ASSERT_EQ(r.code, 0);
  // A name asked for twice is answered once, in the order of first mention: BT_URL, then BT_AD.
  ASSERT_EQ(r.json["DS"].size(), 2u);
  EXPECT_EQ(r.json["DS"][0]["N"], "BT_URL");
  // D carries the table as JSON text, not as a nested array, so it is compared with a string.
  EXPECT_EQ(r.json["DS"][1]["D"], R"([{"id":1}])");
  EXPECT_EQ(r.json["DS"][1]["V"], 1);

  // One unknown name fails the whole request, although BT_AD exists. Four names exceed the limit
  // of three and give code 2 instead.
  EXPECT_EQ(Post(f, "/api/TableVersionPatch", R"({"NS":["BT_AD","NOPE"]})", true).code, 4);
  EXPECT_EQ(Post(f, "/api/TableVersionPatch", R"({"NS":["A","B","C","D"]})", true).code, 2);

  Reply full = Post(f, "/api/TableVersionCheckFull", "{}", true);
  ASSERT_EQ(full.json["tables"].size(), 2u);
  EXPECT_FALSE(full.json["tables"][0].contains("D"));
  Reply simple = Post(f, "/api/TableVersionCheckSimple", "{}", true);
  EXPECT_EQ(simple.json["top_version"], 2);
  EXPECT_EQ(simple.json["count"], 1);
}

}  // namespace
