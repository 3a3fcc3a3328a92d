#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/LocalDevice.h"
#include "engine/LocalStore.h"
#include "engine/World.h"

namespace engine {
namespace {

TEST(DesktopStore, OffersAnUpdateOnlyForANewerVersion) {
  struct Case {
    const char* offered;
    const char* running;
    bool update;
  };
  const Case cases[] = {
      {"0.2.0", "0.1.0", true},  {"0.1.10", "0.1.9", true}, {"1", "0.9.9", true},
      {"0.1.0", "0.1.0", false}, {"0.1", "0.1.0", false},   {"0.0.9", "0.1.0", false},
      {"", "0.1.0", false},      {"soon", "0.1.0", false},  {"0.2.0", "", true}};
  for (const auto& c : cases) {
    LocalStore store("https://store.test", c.offered, c.running);
    auto check = store.CheckForUpdate();
    ASSERT_TRUE(check->IsDone());
    EXPECT_TRUE(check->succeeded);
    EXPECT_EQ(check->availability == UpdateAvailability::UpdateAvailable, c.update)
        << c.offered << " over " << c.running;
  }
}

TEST(DesktopDevice, AnOfflineDesktopReportsNoNetwork) {
  LocalDevice device;
  EXPECT_NE(device.Reachability(), NetworkReachability::NotReachable);
  device.SetOffline(true);
  EXPECT_EQ(device.Reachability(), NetworkReachability::NotReachable);
}

TEST(TypedText, IsSeenForOneFrame) {
  World world;
  Input::ReportText("mi");
  Input::ReportText("a\b");
  EXPECT_EQ(Input::InputString(), "");
  world.Tick();
  EXPECT_EQ(Input::InputString(), "mia\b");
  world.Tick();
  EXPECT_EQ(Input::InputString(), "");
}

}  // namespace
}  // namespace engine
