/*
 * Checks the changes DataManager makes to a player's money, gems and purchases, and which of them
 * redraw the HUD. Money lives in one shared object that is changed in place, while gems are a
 * plain integer with range checks. Redraws are counted by CountingHud once OpenStage has built a
 * stage scene; without one the changes still apply.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/PlayerStateFixture.h"
#include "data/RBusinessTrip.h"
#include "economy/ShoppingBagData.h"

namespace game {
namespace {

using testing::CountingHud;
using testing::PlayerStateTest;

using PlayerStateMoneyTest = PlayerStateTest;

// Code elsewhere may keep the pointer from GetUserDollarData, so a change has to write into that
// object and not replace it.
TEST_F(PlayerStateMoneyTest, ChangesTheSharedMoneyObjectInPlace) {
  struct Case {
    const char* start;
    std::function<void(DataManager&)> change;
    const char* after;
  };
  // The suffixes step by a thousand: 500 + 600 = 1100 shows as 1.1a, and 1.5a + 2b = 2,001,500 is
  // the 2.0015b that shows as 2b. Paying the exact amount is allowed and leaves 0.
  const std::vector<Case> cases = {
      {"500", [](DataManager& d) { d.PlusDollar(Money("600")); }, "1.1a"},
      {"1.5a", [](DataManager& d) { d.PlusDollar(Money("2b")); }, "2b"},  // 2.0015b shows rounded
      {"1.5a", [](DataManager& d) { d.MinusDollar(Money("500")); }, "1a"},
      {"1.5a", [](DataManager& d) { d.MinusDollar(Money("1.5a")); }, "0"},
      {"3", [](DataManager& d) { d.SetUserDollarData(Money("7.25c")); }, "7.25c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    data->SetUserDollarData(Money(c.start));
    // Taken before the change, so the checks below prove both that the pointer is the same and
    // that its holder sees the new amount.
    std::shared_ptr<CustomNumeric> held = data->GetUserDollarData();
    c.change(*data);
    EXPECT_EQ(data->GetCurrentDollar(), c.after);
    EXPECT_EQ(held, data->GetUserDollarData());
    EXPECT_EQ(held->ToString(), c.after);
  }
}

TEST_F(PlayerStateMoneyTest, MinusDollarBeyondTheMoneyFailsAndChangesNothing) {
  CountingHud* hud = OpenStage();
  data->SetUserDollarData(Money("999"));
  // Setting the money has already redrawn the HUD, so the count starts again for the failed
  // payment.
  hud->redraws = 0;
  try {
    // 1a is 1000, one more than the 999 held.
    data->MinusDollar(Money("1a"));
    FAIL() << "paid more than the money";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "cn2 bigger than cn1");
  }
  EXPECT_EQ(data->GetCurrentDollar(), "999");
  EXPECT_EQ(hud->redraws, 0);
}

TEST_F(PlayerStateMoneyTest, SaveWithoutMoneyReadsAsZero) {
  // A null amount counts as zero for reading and for adding, so 12 on top of it gives 12.
  User().currentMoney = nullptr;
  EXPECT_EQ(data->GetCurrentDollar(), "0");
  data->PlusDollar(Money("12"));
  EXPECT_EQ(data->GetCurrentDollar(), "12");
}

// SetUserGemData takes a difference, not a new balance. A refused change returns false and leaves
// the balance as it was.
TEST_F(PlayerStateMoneyTest, GemsAreAddedAndPaidButNeverGoNegativeOrOverflow) {
  struct Case {
    int start;
    int change;
    bool accepted;
    int after;
  };
  // Both limits are inclusive: 20 - 20 = 0 and INT_MAX - 1 + 1 = INT_MAX are accepted, one step
  // further is refused.
  const std::vector<Case> cases = {
      {20, 5, true, 25},
      {20, -20, true, 0},
      {20, -50, false, 20},
      {0, -1, false, 0},
      {INT_MAX - 1, 1, true, INT_MAX},
      {INT_MAX, 1, false, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.change));
    User().currentGem = c.start;
    EXPECT_EQ(data->SetUserGemData(c.change), c.accepted);
    EXPECT_EQ(data->GetCurrentGem(), c.after);
  }
}

TEST_F(PlayerStateMoneyTest, EveryMoneyGemBagPackageAndBenefitChangeRedrawsTheHud) {
  // The list runs twice. PlusDollar stands before MinusDollar so that there is at least 1 to pay
  // with.
  const std::vector<std::pair<const char*, std::function<void(DataManager&)>>> changes = {
      {"PlusDollar", [](DataManager& d) { d.PlusDollar(Money("1")); }},
      {"MinusDollar", [](DataManager& d) { d.MinusDollar(Money("1")); }},
      {"SetUserDollarData", [](DataManager& d) { d.SetUserDollarData(Money("5")); }},
      {"SetUserGemData", [](DataManager& d) { d.SetUserGemData(3); }},
      {"SubEvent", [](DataManager& d) { d.SubEvent(); }},
      {"OnBaseReward", [](DataManager& d) { d.OnBaseReward(); }},
      {"AdSkip", [](DataManager& d) { d.AdSkip(); }},
      {"UpdateUserAdData", [](DataManager& d) { d.UpdateUserAdData<AdBoostData>(); }},
      {"UpdateUserBagData",
       [](DataManager& d) { d.UpdateUserBagData(std::make_shared<ShoppingBag>()); }},
      {"SetUserPackage",
       [](DataManager& d) { d.SetUserPackage(std::make_shared<Package_Buy_Data>()); }},
      {"GiveItem gems",
       [](DataManager& d) {
         Item_Box_Data gems;
         gems.reward_type = 2;
         gems.reward_value = 4;
         d.GiveItem(gems);
       }},
  };
  // Without a stage scene the changes still apply.
  for (const auto& [name, change] : changes) change(*data);
  // SetUserGemData brings 3 and GiveItem 4; the 300 does not come from those two. An added entry
  // that pays gems changes this sum.
  EXPECT_EQ(data->GetCurrentGem(), 3 + 300 + 4);

  // Opened after the first pass, which therefore ran without a stage manager or HUD.
  CountingHud* hud = OpenStage();
  User().currentMoney = std::make_shared<CustomNumeric>(Money("10"));
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // Cleared for each entry, so that the redraws of an earlier change can't make this one pass.
    hud->redraws = 0;
    change(*data);
    // One change may redraw more than once, so the count is only a lower bound.
    EXPECT_GE(hud->redraws, 1);
  }
}

TEST_F(PlayerStateMoneyTest, TutorialAndAdBoostChangesLeaveTheHudAlone) {
  CountingHud* hud = OpenStage();
  data->SetTutorialStep(3);
  // Setting the boost data this way is silent, while UpdateUserAdData for the same type is in the
  // redraw list above.
  data->SetUserAdData<AdBoostData>(nullptr, false);
  EXPECT_EQ(hud->redraws, 0);
}

}  // namespace
}  // namespace game
