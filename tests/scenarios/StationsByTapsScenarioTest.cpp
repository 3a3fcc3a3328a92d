#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/HeadlessRun.h"
#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "engine/FramePhase.h"
#include "engine/ScrollRect.h"
#include "engine/UIDriver.h"
#include "engine/UIFinder.h"
#include "scenes/HeadlessPlayer.h"
#include "stage/Cover_Button.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/characters/Character.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UIUpgrade.h"
#include "ui/stage/UIUpgradeDP.h"

namespace game {
namespace {

using testing::DataManagerHarness;

// The start save's stage played by a finger alone, on the simulated clock: every purchase
// and every opening is a tap (or a press) on what the screen shows, through the event
// system; the test only hands out money, as sales would.
class StationsByTaps : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessRunOptions o;
    o.useStartSave = true;
    o.seed = 7;
    o.utcNow = DataManagerHarness::Morning();
    // Nobody plays but the test's finger, once the boot's taps have opened the stage.
    o.autoPlay = false;
    session = std::make_unique<HeadlessSession>(o);
    boot = std::make_unique<HeadlessPlayer>(session->GetWorld(), [](std::string_view) {});
    ASSERT_TRUE(session->Boot());
    stage = StageManager::CheckInstance();
    data = DataManager::CheckInstance();
    ASSERT_TRUE(stage != nullptr && data != nullptr);
    ASSERT_TRUE(RunUntil([&] { return !stage->isFirst_Order; }, 30));
    for (auto* s : stage->InterObject->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
      stations.push_back(s);
    }
    ASSERT_EQ(stations.size(), 2u);
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    engine::World& world = session->GetWorld();
    const double end = world.GetClock().RealTime() + seconds;
    while (!done()) {
      if (world.GetClock().RealTime() > end) return false;
      world.Tick();
    }
    return true;
  }
  engine::UIDriver Finger() { return engine::UIDriver(session->GetWorld()); }
  Interect_Object& Station(int dish) { return *stations[dish - 1]; }
  bool NotNegative() const { return !(*data->GetUserDollarData() < CustomNumeric()); }

  // A data directory of the test's own: the session's saves must not land in the user's,
  // where the next run would resume them instead of the start save.
  DataManagerHarness harness;
  std::unique_ptr<HeadlessSession> session;
  std::unique_ptr<HeadlessPlayer> boot;
  StageManager* stage = nullptr;
  DataManager* data = nullptr;
  std::vector<Interect_Object*> stations;
};

TEST_F(StationsByTaps, LearnLevelAndBuyAServerWhoThenTakesAnOrder) {
  OrderManager* orders = OrderManager::CheckInstance();
  // Learn the second dish at its station.
  data->SetUserDollarData(*Station(2).currentFoodData->upPrice);
  Finger().Tap(*AutoPlayer::FurnitureOf(Station(2)));
  ASSERT_NE(AutoPlayer::PopupButtonOf(Station(2)), nullptr);
  Finger().Tap(*AutoPlayer::PopupButtonOf(Station(2)));
  EXPECT_TRUE(Station(2).isLearn);
  EXPECT_EQ(data->GetCurrentDollar(), "0");
  std::vector<Cover_Button*> covers = Station(2).WaitingCovers();
  ASSERT_EQ(covers.size(), 1u);
  Finger().Tap(covers[0]->GetGameObject());
  EXPECT_TRUE(Station(2).WaitingCovers().empty());
  int benches = 0;
  for (const auto& b : stage->Benches) benches += b->order->food->foodNum == 2;
  EXPECT_EQ(benches, 1);

  // Hold the first dish's level button until the money runs out: three levels' worth and a
  // little over.
  const int start = Station(1).currentFoodData->foodLevel;
  CustomNumeric budget = Extensions::ToNumeric("1");
  for (int level = start + 1; level <= start + 3; ++level) {
    budget = budget + *orders->GetFoodData(1, level)->upPrice;
  }
  data->SetUserDollarData(budget);
  Finger().Tap(*AutoPlayer::FurnitureOf(Station(1)));
  engine::GameObject* level = AutoPlayer::PopupButtonOf(Station(1));
  ASSERT_NE(level, nullptr);
  // The money is watched every frame of the press.
  bool everNegative = false;
  engine::World& world = session->GetWorld();
  const int watch = world.AddSystem(engine::FramePhase::Animation,
                                    [&] { everNegative = everNegative || !NotNegative(); });
  Finger().Hold(*level, 2.5);
  world.RemoveSystem(watch);
  // Sales may add a coin or two meanwhile, never a level's price.
  EXPECT_EQ(Station(1).currentFoodData->foodLevel, start + 3);
  EXPECT_TRUE(*data->GetUserDollarData() < *Station(1).NextPrice());
  EXPECT_FALSE(everNegative);
  // The furniture again shuts the pop-up.
  Finger().Tap(*AutoPlayer::FurnitureOf(Station(1)));
  EXPECT_EQ(AutoPlayer::PopupButtonOf(Station(1)), nullptr);

  // The HUD's upgrade button opens the list; the next server's row is further down.
  UIMain* hud = stage->GetMainUI();
  ASSERT_NE(hud, nullptr);
  std::shared_ptr<Upgrade_Data> server;
  for (const auto& up : *orders->listUpgradeData) {
    if (!server && !up->isActive && up->upgradeType == Upgrade_Type::servCount) server = up;
  }
  ASSERT_TRUE(server);
  data->SetUserDollarData(OrderManager::GetUpgradePrice(*server));
  Finger().Tap(*AutoPlayer::HudUpgradeButton(*hud));
  engine::GameObject* buy = AutoPlayer::ListBuyButton(*hud, *server);
  ASSERT_NE(buy, nullptr);
  engine::GameObject& list = hud->UpgradeObj->scrollRect->GetGameObject();
  for (int drags = 0; drags < 6 && !engine::UIFinder::WhyNotTappable(*buy).empty(); ++drags) {
    Finger().Drag(list, {0, 400});
    Finger().Advance(0.5);
  }
  const std::size_t servers = stage->servers.size();
  Finger().Tap(*buy);
  EXPECT_TRUE(server->isActive);
  EXPECT_EQ(data->GetCurrentDollar(), "0");
  Finger().Tap(*AutoPlayer::ListCloseButton(*hud));
  EXPECT_FALSE(hud->UpgradeObj->GetGameObject().ActiveSelf());

  // Its cover waits on the next server slot, half under one of the HUD's offer buttons
  // under the fixed camera; a tap on the part that shows brings the server out.
  Cover_Button* cover = AutoPlayer::WaitingCover(*stage);
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->IsStaffCover());
  std::optional<engine::Vector2> shown = engine::UIFinder::ReachablePoint(cover->GetGameObject());
  ASSERT_TRUE(shown) << engine::UIFinder::WhyNotTappable(cover->GetGameObject());
  Finger().TapAt(*shown);
  ASSERT_TRUE(RunUntil([&] { return stage->servers.size() == servers + 1; }, 5));
  engine::Ref<Character> hired(stage->servers.back().Get());
  ASSERT_TRUE(RunUntil([&] { return hired && hired->state == Character_State::order; }, 120));
}

}  // namespace
}  // namespace game
