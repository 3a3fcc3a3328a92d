/*
 * Tests how merchant rows become the day's shop slots, what a slot costs, and when the slots are
 * renewed. Rows written by a test go through MakeShopData, directly or by way of GetTodayShop,
 * which keeps the result in the player's daily record. Random picks are scripted, so each weighted
 * choice has one known outcome. The item boxes set up by the fixture supply the rewards and prices
 * of item slots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/UserSpecialShop.h"
#include "economy/CostumeDataManager.h"
#include "economy/SpecialShopManager.h"
#include "engine/World.h"

namespace game::testing {
namespace {

using Shop = SpecialShopManager;

// The defaults describe a single discount of 0 with weight 1. Discounts and rates are parallel
// comma-separated lists, matched by position.
SpecialShopData Row(int slot, int type, std::string value, std::string discount = "0",
                    std::string rate = "1") {
  SpecialShopData row;
  row.product_slot = slot;
  row.slot_type = type;
  row.slot_value = std::move(value);
  row.buy_type = 7;
  row.discount = std::move(discount);
  row.rate = std::move(rate);
  return row;
}

Item_Box_Data Item(int box, int type, int value, int rate, int gems) {
  Item_Box_Data item;
  item.box_num = box;
  item.reward_type = type;
  item.reward_value = value;
  item.rate_point = rate;
  item.gem_value = gems;
  return item;
}

// A booted player and a special-shop manager whose merchant rows each test writes.
class SpecialShopManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = h.Start();
    shop = Shop::getInstance();
    costumes = CostumeDataManager::getInstance();
    // Box 5 has total weight 4, one part for the first entry and three for the second. Box 6 holds
    // only an entry of weight 0, so nothing can be drawn from it.
    costumes->listItemBox = {Item(5, 4, 27, 1, 150), Item(5, 2, 30, 3, 0), Item(6, 4, 1, 0, 9)};
  }
  // Replaces all merchant rows with this one and returns a copy of the single slot it makes, so
  // cases do not affect each other.
  SpecialShop Made(const SpecialShopData& row) {
    shop->_listSpecialShopData = {row};
    SaveList<SpecialShop> list = shop->MakeShopData();
    EXPECT_EQ(list->size(), 1u);
    return *list->front();
  }
  // The same generator the shop draws from, so values scripted here decide its picks.
  engine::Random& Draws() { return h.world->GetRandom(); }

  DataManagerHarness h;
  DataManager* data = nullptr;
  Shop* shop = nullptr;
  CostumeDataManager* costumes = nullptr;
};

TEST_F(SpecialShopManagerTest, EachKindOfRowMakesItsSlotAndUnreadableValuesFallBack) {
  struct Case {
    const char* what;
    SpecialShopData row;
    // Fractions consumed in order. An item slot takes two, first for the entry in the box and then
    // for the discount; a gem slot takes none.
    std::vector<double> draws;
    int idx, rewardType, rewardValue, price, discount;
  };
  // Slot indexes are one less than the row's product_slot. Where no reward can be settled, the
  // slot is still made but stays at zeros. In the short-list case the weights 0 and 1 force the
  // second position, which has no discount, so even the readable price of 300 is not used.
  const std::vector<Case> cases = {
      {"gems", Row(1, Shop::kSlotGem, "25"), {}, 0, Shop::kRewardGem, 25, 0, 0},
      {"gems that do not read", Row(1, Shop::kSlotGem, "abc"), {}, 0, Shop::kRewardGem, 10, 0, 0},
      // Weights 1 and 3: a draw in the last three quarters picks the second entry.
      {"package",
       Row(2, Shop::kSlotPackage, "2,3", "10,20", "1,3"),
       {0.5},
       1,
       Shop::kRewardPackage,
       3,
       0,
       20},
      {"bag", Row(3, Shop::kSlotBag, "250", "0,10", "1,1"), {0.9}, 2, Shop::kRewardBag, 3, 250, 10},
      {"bag without a price", Row(3, Shop::kSlotBag, ""), {0}, 2, Shop::kRewardBag, 3, 300, 0},
      // Box 5: the costume (weight 1) on r = 1, else the gems.
      {"item: a costume", Row(4, Shop::kSlotItem, "5", "15"), {0, 0}, 3, 4, 27, 150, 15},
      {"item: gems", Row(4, Shop::kSlotItem, "5", "15"), {0.5, 0}, 3, 2, 30, 0, 15},
      {"item box without items", Row(4, Shop::kSlotItem, "9"), {}, 3, 0, 0, 0, 0},
      {"item box of weight 0", Row(4, Shop::kSlotItem, "6"), {}, 3, 0, 0, 0, 0},
      {"discount list shorter than the rates",
       Row(3, Shop::kSlotBag, "300", "5", "0,1"),
       {0},
       2,
       0,
       0,
       0,
       0},
      {"unknown kind", Row(5, 8, "1"), {}, 4, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Draws().Script(c.draws);
    const SpecialShop slot = Made(c.row);
    EXPECT_EQ(slot.idx, c.idx);
    EXPECT_EQ(slot.rewardType, c.rewardType);
    EXPECT_EQ(slot.rewardValue, c.rewardValue);
    EXPECT_EQ(slot.price, c.price);
    EXPECT_EQ(slot.discount, c.discount);
    EXPECT_FALSE(slot.isBuy);
    // Every scripted value must have been used, so a skipped draw is caught too.
    EXPECT_EQ(Draws().ScriptedLeft(), 0u);
  }
}

TEST_F(SpecialShopManagerTest, TheChargeIsThePriceLessItsDiscountRoundedDown) {
  struct Case {
    int price, discount, charge;
  };
  // The rounding applies to the charge, not to the discount: 95 at 15 % is 80.75 and costs 80,
  // whereas rounding the discount of 14.25 down first would give 81.
  for (const Case& c : std::vector<Case>{
           {300, 0, 300}, {300, 10, 270}, {95, 15, 80}, {1, 50, 0}, {0, 30, 0}, {120, 100, 0}}) {
    SpecialShop slot;
    slot.price = c.price;
    slot.discount = c.discount;
    EXPECT_EQ(Shop::ChargeOf(slot), c.charge) << c.price << " at " << c.discount << " %";
  }
}

TEST_F(SpecialShopManagerTest, TodaysSlotsAreMadeOnceADayAndASlotOfAnotherDayIsNotSold) {
  shop->_listSpecialShopData = {Row(1, Shop::kSlotGem, "10"), Row(2, Shop::kSlotBag, "300")};
  std::shared_ptr<UserSpecialShop> today = shop->GetTodayShop();
  ASSERT_NE(today, nullptr);
  ASSERT_NE(today->listSpecialShop, nullptr);
  EXPECT_EQ(today->listSpecialShop->size(), 2u);
  // The record stores the date without the time of day, so later calls on that day match it.
  EXPECT_EQ(today->dataTime, DataManagerHarness::Morning().Date());
  const auto made = today->listSpecialShop;
  // The same list object must come back; rerolling within a day would change the offers under the
  // player.
  EXPECT_EQ(shop->GetTodayShop()->listSpecialShop, made);

  // The day record still says yesterday: nothing of it is sold, and asking for today's
  // slots renews it.
  today->dataTime = today->dataTime - engine::TimeSpan::FromDays(1);
  // Enough gems for any slot here, so the refusal below can only come from the outdated record,
  // and the unchanged balance shows nothing was charged.
  data->all_data.user->currentGem = 500;
  EXPECT_EQ(shop->BuyShopItem(1), Shop::BuyResult::NoSlot);
  EXPECT_EQ(data->GetCurrentGem(), 500);
  // The old list is still held by made, so a different pointer proves that a new list was built.
  EXPECT_NE(shop->GetTodayShop()->listSpecialShop, made);

  // A save without the record gets one.
  data->all_data.user->listDailyData->clear();
  // The call must also add the new record to the save, not just return it, which the next check
  // confirms.
  ASSERT_NE(shop->GetTodayShop(), nullptr);
  EXPECT_NE(data->GetDailyData<UserSpecialShop>(), nullptr);
}

}  // namespace
}  // namespace game::testing
