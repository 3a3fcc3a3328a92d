#include "engine/Services.h"

#include <gtest/gtest.h>

#include "ServicesScope.h"
#include "engine/Config.h"
#include "engine/DataDirectory.h"
#include "engine/FakeDevice.h"
#include "engine/LocalSettings.h"
#include "engine/Settings.h"

namespace {

using engine::Services;

TEST(Services, StoredSettingsSurviveARestartOverTheSameDataDirectory) {
  engine::testing::ServicesScope scope;
  Services::GetSettings().SetString("ABTestGroup", "B");
  Services::GetSettings().Save();
  Services::Reset();
  Services::SetDataDirectory(scope.Dir().Path());
  EXPECT_EQ(Services::GetSettings().GetString("ABTestGroup"), "B");
  EXPECT_TRUE(std::filesystem::exists(scope.Dir().Path() / "settings.json"));
}

TEST(Services, InitTakesTheDataDirectoryFromTheFlagAndReadsItsConfig) {
  engine::testing::ServicesScope scope;
  scope.Dir().Write("flagged/config.json", R"({"server.environment": "dev"})");
  std::string dir = (scope.Dir().Path() / "flagged").string();
  const char* argv[] = {"orvessa", "--data-dir", dir.c_str()};
  Services::Init(3, argv);
  EXPECT_EQ(Services::GetData().Root(), scope.Dir().Path() / "flagged");
  if (!engine::DataDirectory::ProcessEnv("ORVESSA_ENVIRONMENT")) {
    EXPECT_EQ(Services::GetConfig().GetString(engine::ConfigKeys::kEnvironment), "dev");
  }
}

TEST(Services, AnInstalledFakeIsWhatGameCodeReaches) {
  engine::testing::ServicesScope scope;
  auto device = std::make_shared<engine::FakeDevice>();
  device->reachability = engine::NetworkReachability::NotReachable;
  Services::SetDevice(device);
  EXPECT_EQ(Services::GetDevice().Reachability(), engine::NetworkReachability::NotReachable);
  Services::GetDevice().Vibrate(25, 50);
  EXPECT_EQ(device->vibrations, (std::vector<engine::FakeDevice::Vibration>{{25, 50}}));
}

}  // namespace
