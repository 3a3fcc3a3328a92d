/*
 * Checks how configuration values are chosen from overrides, environment, file and built-in
 * defaults, and that secrets stay out of the log. Tests write a config.json into a temporary
 * folder, pass a made-up environment to Config::Load and read values back with their source. A
 * LogCapture is set up before the load so that it sees the messages from loading too.
 */
#include "engine/Config.h"

#include <gtest/gtest.h>

#include <map>

#include "TempDir.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"

namespace {

using engine::Config;
using engine::DataDirectory;
namespace keys = engine::ConfigKeys;
using engine::testing::TempDir;

// The lookup owns its map, so it stays valid after this function returns, and the real environment
// of the test run plays no part.
Config::EnvLookup EnvOf(std::map<std::string, std::string> env) {
  return [env = std::move(env)](std::string_view name) -> std::optional<std::string> {
    auto it = env.find(std::string(name));
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Config, EnvironmentBeatsFileBeatsDefault) {
  TempDir dir;
  dir.Write("config.json",
            R"({"server.url": "http://file:16001/api", "server.environment": "dev",
                "ads.local_seconds": 5, "unknown.key": 1})");
  engine::LogCapture log;
  Config config = Config::Load(DataDirectory(dir.Path()),
                               EnvOf({{"ORVESSA_ENVIRONMENT", "live"}, {"ORVESSA_AES_KEY", "k"}}));
  EXPECT_EQ(config.GetString(keys::kServerUrl), "http://file:16001/api");
  EXPECT_EQ(config.SourceOf(keys::kServerUrl), Config::Source::File);
  EXPECT_EQ(config.GetString(keys::kEnvironment), "live");
  EXPECT_EQ(config.SourceOf(keys::kEnvironment), Config::Source::Environment);
  EXPECT_EQ(config.GetInt(keys::kAdLocalSeconds), 5);
  // Compared with a Config that loaded nothing, so the default need not be repeated here.
  EXPECT_EQ(config.GetString(keys::kSignInClientId), Config().GetString(keys::kSignInClientId));
  EXPECT_EQ(config.SourceOf(keys::kSignInClientId), Config::Source::Default);
  EXPECT_EQ(config.GetString(keys::kCipherKey, "built-in"), "k");
  // The second argument is used when no source sets the key; one line up, the environment's value
  // wins over it.
  EXPECT_EQ(config.GetString(keys::kCipherIv, "built-in"), "built-in");
  EXPECT_TRUE(log.Contains("unknown.key", engine::LogLevel::Warning));
}

TEST(Config, ABrokenFileIsReportedAndTheRestStillApplies) {
  TempDir dir;
  // The string and the object are left unclosed, so parsing fails as a whole.
  dir.Write("config.json", R"({"cipher.key": "s3cr3t-in-a-broken-file)");
  engine::LogCapture log;
  Config config =
      Config::Load(DataDirectory(dir.Path()), EnvOf({{"ORVESSA_SERVER_URL", "http://env"}}));
  EXPECT_EQ(config.GetString(keys::kServerUrl), "http://env");
  EXPECT_EQ(config.GetString(keys::kCipherKey), "");
  EXPECT_TRUE(log.Contains("config.json", engine::LogLevel::Error));
  // The parse error must name the file without quoting its text, which may hold a key.
  EXPECT_FALSE(log.Contains("s3cr3t"));
}

TEST(Config, SecretsNeverReachTheLog) {
  TempDir dir;
  dir.Write("config.json", R"({"ads.unit_id": "unit-from-file"})");
  engine::LogCapture log;
  Config config =
      Config::Load(DataDirectory(dir.Path()),
                   EnvOf({{"ORVESSA_AES_KEY", "key-from-env"}, {"ORVESSA_AES_IV", "iv-from-env"}}));
  config.LogSummary();
  EXPECT_TRUE(config.IsSecret(keys::kCipherKey));
  EXPECT_FALSE(config.IsSecret(keys::kServerUrl));
  EXPECT_EQ(config.Describe(keys::kCipherKey), "cipher.key = <hidden> (environment)");
  EXPECT_TRUE(log.Contains("server.url = http://127.0.0.1:16001/api (default)"));
  // Covers secrets from the environment and from the file alike, after both loading and the
  // summary had a chance to log them.
  for (const char* secret : {"key-from-env", "iv-from-env", "unit-from-file"}) {
    EXPECT_FALSE(log.Contains(secret)) << secret;
  }
}

TEST(Config, BadValuesAndUnknownKeysAreClearErrors) {
  Config config;
  // An override is stored as text and accepted here; the mismatch shows when the value is read as
  // a number.
  config.Override(keys::kAdLocalSeconds, "three");
  EXPECT_THROW(config.GetInt(keys::kAdLocalSeconds), std::runtime_error);
  EXPECT_THROW(config.GetBool(keys::kServerUrl), std::runtime_error);
  EXPECT_THROW(config.GetString("no.such.key"), std::runtime_error);
  // Unknown keys throw when code uses them, whereas one found in the file merely leads to a
  // warning.
  EXPECT_THROW(config.Override("no.such.key", "x"), std::runtime_error);
  config.Override(keys::kAdLocalSeconds, "2.5");
  EXPECT_DOUBLE_EQ(config.GetDouble(keys::kAdLocalSeconds), 2.5);
}

}  // namespace
