/*
 * Buys a toy and a timed boost through the HUD's screens and checks what each does to the running
 * stage. Each test sets the gem balance to the exact cost, so a balance of zero afterwards shows
 * that the full price was charged. A reading taken before the purchase, a guest's speed or the
 * total boost, is the baseline for the later checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "data/DataManager.h"
#include "data/Efficient.h"
#include "economy/AddDataManager.h"
#include "engine/GameObject.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/HudStage.h"
#include "stage/StageManager.h"
#include "stage/characters/Character.h"
#include "stage/characters/TargetMove.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/UIEfficient.h"
#include "ui/shop/UIEfficientDP.h"
#include "ui/shop/UIManagement.h"
#include "ui/shop/UIManagementDP.h"

namespace game {
namespace {

// Stage 1-1 of the sample data resumed past the tutorial, played on the simulated clock; the
// toy screen and the boost shop are reached by taps on the HUD.
class ToyBoostScenario : public testing::HudStageTest {
 protected:
  // The speed of the next guest to come in; guests on the floor now are passed over.
  float NextGuestSpeed() {
    // Guests present at the call are remembered by pointer, so only one who enters afterwards
    // counts. If several enter in the same frame, the last in the list is taken.
    std::set<const Character*> seen;
    for (const auto& guest : stage->aCustomers) seen.insert(guest.Get());
    Character* fresh = nullptr;
    const bool came = RunUntil(
        [&] {
          for (const auto& guest : stage->aCustomers) {
            if (guest && !seen.contains(guest.Get())) fresh = guest.Get();
          }
          return fresh != nullptr;
        },
        120);
    // A timeout is recorded without leaving the function, which then returns 0; the caller's check
    // that the base speed is above zero stops the test there.
    EXPECT_TRUE(came) << "no new guest within two minutes";
    TargetMove* move = fresh != nullptr ? fresh->GetTargetMove() : nullptr;
    return move != nullptr ? move->moveSpeed : 0.0f;
  }
};

TEST_F(ToyBoostScenario, AGuestSpeedToyBoughtAndLevelledByTapsSpeedsTheNextGuestsByItsFactor) {
  AddDataManager& toys = *AddDataManager::CheckInstance();
  auto before = std::make_shared<Toy_Data>();
  before->type = Toy_Type::Ad_Boost_Time;
  before->level = 1;
  before->value = toys.GetToyBase(7)->value;
  data->AddUserData<Toy_Data>(before);
  const Toy& row = *toys.GetToyBase(static_cast<int>(Toy_Type::Customer_Speed));
  // Pays for two taps on the same button: the opening price for level 1, then one level-up to
  // level 2.
  data->all_data.user->currentGem = row.open_price + row.up_plus_price;
  const float base = NextGuestSpeed();
  ASSERT_GT(base, 0);

  Finger().Tap(hud->Toy->GetGameObject());
  UIManagement& screen = *hud->ToyObj.Get();
  UIManagementDP& cell = *screen.listDP[7].Get();
  // The guest-speed toy lies below the list's fold: the finger scrolls down to it.
  engine::UIDriver finger = Finger();
  const engine::Vector2 from = finger.PointOf(screen.listDP[2]->button->GetGameObject());
  finger.Input().Drag(from, from + engine::Vector2{0, 900}, 10);
  Finger().Advance(0.5);
  Finger().Tap(cell.button->GetGameObject());
  // The cell's open routine has to finish before the same button is tapped again.
  ASSERT_TRUE(RunUntil([&] { return !cell.open.IsRunning(); }, 5));
  Finger().Tap(cell.button->GetGameObject());
  ASSERT_TRUE(RunUntil([&] { return !cell.open.IsRunning(); }, 5));
  EXPECT_EQ(toys.GetUserToy(Toy_Type::Customer_Speed)->level, 2);
  EXPECT_EQ(data->GetCurrentGem(), 0);
  Finger().Tap(screen.closeButton->GetGameObject());

  // This skips the guests already on the floor, so the speed comes from one who entered after the
  // level-up. With a base of 2 and a level 2 value of 1.5, it would have to be 3.
  EXPECT_FLOAT_EQ(NextGuestSpeed(), base * row.ValueAt(2));
}

TEST_F(ToyBoostScenario, ABoostBoughtInTheShopRunsOnTheHudListAndEndsOnTime) {
  const Efficient_Data& item = *AddDataManager::CheckInstance()->GetEfficientRow(1);
  data->all_data.user->currentGem = item.price;
  // Counts only active children, since the pool may also hold inactive rows.
  const auto rows = [&] {
    int n = 0;
    for (engine::Transform* row : hud->efficientPool->GetTransform().Children()) {
      n += row->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(rows(), 0);
  const float idle = stage->GetTotalBoost();

  Finger().Tap(hud->efficient->GetGameObject());
  UIEfficient& shop = *hud->EfficientObj.Get();
  Finger().Tap(shop._listDp[0]->button->GetGameObject());
  Finger().Tap(shop.closeButton->GetGameObject());
  EXPECT_EQ(data->GetCurrentGem(), 0);
  ASSERT_EQ(rows(), 1);
  EXPECT_GT(stage->GetTotalBoost(), idle);
  // remainTime is the moment the boost ends, not a duration: subtracting the current time gives
  // what is left.
  const std::shared_ptr<Efficient> record = data->GetUserEfficientData(1);

  // A second short of its end it still runs; a second after, it has left the list.
  h.world->GetClock().JumpUtc(record->remainTime - h.world->GetClock().UtcNow() -
                              engine::TimeSpan::FromSeconds(2));
  // The jump leaves 2 seconds, so after this one the row reads "01s". The 2.1 seconds further down
  // end 1.1 seconds past the boost's end.
  Finger().Advance(1);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(hud->efficientPool->GetTransform()
                .GetChild(0)
                ->GetGameObject()
                .GetComponentInChildren<engine::Text>()
                ->GetText(),
            "01s");
  Finger().Advance(2.1);
  EXPECT_EQ(rows(), 0);
  EXPECT_FLOAT_EQ(stage->GetTotalBoost(), idle);
}

}  // namespace
}  // namespace game
