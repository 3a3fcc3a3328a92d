#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/CommandRouter.h"
#include "server/GameCommands.h"
#include "server/IAccountTransaction.h"
#include "server/SqliteStorage.h"
#include "server/TempDir.h"
#include "server/Tokens.h"

namespace {

// A post needs a live session; a channel or message the server cannot take is refused as
// such; a list answers the newest messages above the index the client has seen.
TEST(ChatCommandTest, PostsNeedASessionAndListsAnswerWhatIsNewOnTheChannel) {
  harness::TempDir dir;
  auto storage = std::make_shared<server::SqliteStorage>(dir.Path() / "game.db");
  server::CommandRouter router;
  server::GameCommands::Register(router, storage);
  const auto now = engine::DateTime::FromSystemClockUtc();
  storage->WithAccount("acc-1", server::NoDeadline(), [&](server::IAccountTransaction& tx) {
    server::AccountRecord account;
    account.uniqueId = "acc-1";
    tx.Create(account);
    tx.AddSession(server::Tokens::Sha256("live-token"), now, now.AddDays(1), 4);
    tx.AddSession(server::Tokens::Sha256("old-token"), now.AddDays(-2), now.AddSeconds(-1), 4);
  });
  server::ServerOptions options;
  auto call = [&](const std::string& command, const std::string& bearer,
                  const nlohmann::json& body) {
    server::RequestContext ctx;
    ctx.command = command;
    ctx.options = &options;
    ctx.bearer = bearer;
    return nlohmann::json::parse(router.Dispatch(ctx, body.dump()));
  };

  struct Case {
    const char* name;
    std::string bearer;
    nlohmann::json body;
    int code;
  } cases[] = {
      {"no session", "", {{"C", "korea"}, {"D", R"({"t":"hi"})"}}, 5},
      {"an unknown token", "made-up", {{"C", "korea"}, {"D", R"({"t":"hi"})"}}, 5},
      {"an expired session", "old-token", {{"C", "korea"}, {"D", R"({"t":"hi"})"}}, 5},
      {"no channel", "live-token", {{"C", " "}, {"D", R"({"t":"hi"})"}}, 2},
      {"a control character", "live-token", {{"C", "ko\nrea"}, {"D", R"({"t":"hi"})"}}, 2},
      {"a long channel", "live-token", {{"C", std::string(65, 'k')}, {"D", "{}"}}, 2},
      {"not JSON", "live-token", {{"C", "korea"}, {"D", "hi there"}}, 2},
      {"a long message",
       "live-token",
       {{"C", "korea"}, {"D", nlohmann::json{{"t", std::string(1100, 'a')}}.dump()}},
       2},
      {"a first post", "live-token", {{"C", "korea"}, {"D", R"({"t":"first"})"}}, 0},
      {"a second post", "live-token", {{"C", "korea"}, {"I", 1}, {"D", R"({"t":"2nd"})"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply = call("Chat", c.bearer, c.body);
    EXPECT_EQ(reply.value("_E", 0), c.code) << reply.dump();
  }
  // The post answered what is new since the index it named.
  const auto posted =
      call("Chat", "live-token", {{"C", "korea"}, {"I", 2}, {"D", R"({"t":"3rd"})"}});
  ASSERT_EQ(posted["DS"].size(), 1u);
  EXPECT_EQ(posted["DS"][0]["I"], 3);

  const auto list = call("ChatList", "", {{"C", "korea"}, {"I", 1}});
  EXPECT_EQ(list.value("_E", 0), 0);
  EXPECT_EQ(list["C"], "korea");
  ASSERT_EQ(list["DS"].size(), 2u);
  EXPECT_EQ(list["DS"][0]["I"], 2);
  EXPECT_EQ(list["DS"][0]["C"], "korea");
  EXPECT_EQ(list["DS"][0]["D"], R"({"t":"2nd"})");
  EXPECT_EQ(list["DS"][1]["I"], 3);
  EXPECT_EQ(call("ChatList", "", {{"C", "japan"}})["DS"].size(), 0u);
  EXPECT_EQ(call("ChatList", "", {{"C", ""}}).value("_E", 0), 2);
}

}  // namespace
