#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "netlib/common/NickNameRule.h"
#include "server/CommandRouter.h"
#include "server/GameCommands.h"
#include "server/SqliteStorage.h"
#include "server/TempDir.h"

namespace {

using Pallomir::Common::NickNameRule;

// What the game proposes passes: its 28-character user id, then 36-character GUIDs.
TEST(NickNameRuleTest, TheGamesProposalsPassAndNothingElseDoes) {
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {
      {"aZ3kP9qLm2XbT7wYc1Rf5Gh8Jd0V", true},          // a user id
      {"3f2b8c1e-9d4a-4b7e-a1c6-5e8f0d2b7a93", true},  // a GUID
      {"Chef_Mia-2", true},
      {"x", true},
      {std::string(64, 'a'), true},
      {std::string(65, 'a'), false},
      {"", false},
      {"Chef Mia", false},
      {"../etc", false},
      {"Mia\n", false},
      {"\xE3\x81\x82\xE3\x81\x84", false},  // letters, but not ASCII ones
  };
  for (const Case& c : cases) EXPECT_EQ(NickNameRule::IsValid(c.name), c.valid) << c.name;
}

// The server answers a free or taken proposal with IsUsed, and a name outside the rule with
// an error of its own rather than "used", which would have the client propose forever.
TEST(NickNameCommandTest, CheckNickNameAnswersUsedOnlyForNamesItCouldTake) {
  harness::TempDir dir;
  auto storage = std::make_shared<server::SqliteStorage>(dir.Path() / "game.db");
  server::CommandRouter router;
  server::GameCommands::Register(router, storage);
  storage->ClaimNickName("acc-1", "aZ3kP9qLm2XbT7wYc1Rf5Gh8Jd0V", server::NoDeadline());
  server::RequestContext ctx;
  ctx.command = "CheckNickName";
  server::ServerOptions options;
  ctx.options = &options;
  struct Case {
    std::string name;
    int code;
    bool used;
    std::string message;
  } cases[] = {
      {"aZ3kP9qLm2XbT7wYc1Rf5Gh8Jd0V", 0, true, ""},
      {"3f2b8c1e-9d4a-4b7e-a1c6-5e8f0d2b7a93", 0, false, ""},
      {std::string(65, 'a'), 2, false, "invalid nickname"},
      {"Chef Mia", 2, false, "invalid nickname"},
      {"", 2, false, "invalid nickname"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nlohmann::json reply =
        nlohmann::json::parse(router.Dispatch(ctx, nlohmann::json{{"NickName", c.name}}.dump()));
    EXPECT_EQ(reply.value("_E", 0), c.code);  // a success leaves "_E" out
    EXPECT_EQ(reply.value("IsUsed", false), c.used);
    if (c.code != 0) {
      EXPECT_EQ(reply.value("_M", std::string()), c.message);
    }
  }
}

}  // namespace
