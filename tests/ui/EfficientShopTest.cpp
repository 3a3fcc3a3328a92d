/*
 * Checks the boost shop from two sides: the balloon gauge as a plain calculation, and the rest
 * through the HUD with taps on the shop's items. Tests put gems, saved records and the stage
 * position in place, open the shop, then compare its text and pictures with the save and the price
 * table. Closing and reopening shows the same shop object, so a test keeps one reference and calls
 * Open again for a fresh drawing. The countdown test also moves the world's clock, because the
 * balloon's state hangs on times held in its saved record.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/LanguageData.h"
#include "economy/AddDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/HudStage.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageShop.h"
#include "ui/shop/UIEfficient.h"
#include "ui/shop/UIEfficientDP.h"

namespace game {
namespace {

using testing::ShownText;

TEST(EfficientShop, BalloonGaugeFillsTowardTheSpecialBalloon) {
  struct Case {
    int count;
    int period;
    float gauge;
  };
  // With the usual period of six the gauge moves a fifth per start and is full at 5, 11...
  for (const Case& c : std::vector<Case>{{0, 6, 0.0f},
                                         {1, 6, 0.2f},
                                         {5, 6, 1.0f},
                                         {11, 6, 1.0f},
                                         {12, 6, 0.0f},
                                         {2, 3, 1.0f},
                                         {3, 3, 0.0f},
                                         {4, 1, 1.0f}}) {
    // The values fit (count mod period) / (period - 1): 11 of 6 leaves 5, and 5 / 5 is full, while
    // 12 leaves 0. A period of 1 would make that divide by zero, so it stands apart as full.
    SCOPED_TRACE(::testing::Message() << c.count << " of " << c.period);
    EXPECT_FLOAT_EQ(UIEfficient::BalloonGauge(c.count, c.period), c.gauge);
  }
}

// Stage 1-1 resumed past the tutorial; the shop opened by the HUD's boost-shop button.
class EfficientShopTest : public testing::HudStageTest {
 protected:
  UIEfficient& Open() {
    Finger().Tap(hud->efficient->GetGameObject());
    UIEfficient* shop = hud->EfficientObj.Get();
    EXPECT_TRUE(testing::Shown(shop));
    return *shop;
  }
  // Adds a record without looking for one with the same idx, so call it once per item. The
  // returned pointer is shared with the save, so changing count later changes the saved value.
  std::shared_ptr<Efficient> Save(int idx, int count) {
    auto record = std::make_shared<Efficient>();
    record->idx = idx;
    record->count = count;
    data->all_data.user->listEfficient->push_back(record);
    return record;
  }
  // Items are numbered from 1 and the cells from 0; call it after Open, when the list has its
  // cells.
  UIEfficientDP& Item(UIEfficient& shop, int idx) { return *shop._listDp[idx - 1].Get(); }
  static std::string Cost(const UIEfficientDP& cell) { return ShownText(cell.cost.Get()); }
  static engine::Vector2 PriceMarkSize(const UIEfficientDP& cell) {
    const auto* mark =
        Extensions::GetComponentInOnlyChildren<engine::Image>(cell.button->GetTransform(), true);
    return static_cast<const engine::RectTransform&>(mark->GetTransform()).SizeDelta();
  }
  int RunningBoostRows() const {
    int rows = 0;
    for (engine::Transform* row : hud->efficientPool->GetTransform().Children()) {
      if (row->GetGameObject().ActiveInHierarchy()) ++rows;
    }
    return rows;
  }
  // Prices are read from the table rather than written out, so the tests keep up when the sample
  // prices change; the idx must have a row there.
  const Efficient_Data& Row(int idx) const {
    return *AddDataManager::CheckInstance()->GetEfficientRow(idx);
  }
};

TEST_F(EfficientShopTest, TheListShowsGemPricesOrFreeUsesAndAFreeUseCostsNoGems) {
  Save(1, 2);
  // With 0 gems, the purchase below can succeed through a free use alone.
  SetGems(0);
  UIEfficient& shop = Open();
  ASSERT_EQ(shop._listDp.size(), 3u) << "only the list's three items";
  EXPECT_EQ(Cost(Item(shop, 1)), "2");
  EXPECT_EQ(PriceMarkSize(Item(shop, 1)), UIEfficientDP::kFreeSize);
  EXPECT_EQ(Cost(Item(shop, 2)), std::to_string(Row(2).price));
  const std::optional<CustomNumeric> tenMinutes = stage->GetAllFoodNormalPrice();
  ASSERT_TRUE(tenMinutes);
  EXPECT_EQ(
      ShownText(Item(shop, 3).text.Get()),
      Extensions::WithValue(LanguageData::LoadStr("eff_op_explain_3_1"), tenMinutes->ToString()));

  Finger().Tap(Item(shop, 1).button->GetGameObject());
  EXPECT_EQ(data->GetUserEfficientData(1)->count, 1);
  EXPECT_EQ(data->GetCurrentGem(), 0);
  EXPECT_EQ(Cost(Item(shop, 1)), "1") << "the shop is redrawn after the purchase";
  EXPECT_EQ(shop._listDp.size(), 3u) << "its cells are reused";
}

TEST_F(EfficientShopTest, TooFewGemsBuyNothingAndFromTheFourthStageOpenTheShortageBox) {
  if (CommonPopupBase::CheckInstance() == nullptr) BuildCommonPopupBase(*h.world);
  // One gem below the price, the tightest case that must be refused.
  SetGems(Row(2).price - 1);
  UIEfficient& shop = Open();
  Finger().Tap(Item(shop, 2).button->GetGameObject());
  EXPECT_EQ(data->GetUserEfficientData(2), nullptr);
  EXPECT_FALSE(CommonPopupBase::CheckInstance()->IsShown()) << "none on the first three stages";

  // The move happens with the shop still open, so the same tap now meets the fourth stage and the
  // box appears.
  MoveTo(1, 4, 19);
  Finger().Tap(Item(shop, 2).button->GetGameObject());
  EXPECT_EQ(data->GetUserEfficientData(2), nullptr);
  CommonPopupBase& box = *CommonPopupBase::CheckInstance();
  ASSERT_TRUE(box.IsShown());
  EXPECT_EQ(testing::BoxView{box}.Title(), LanguageData::LoadStr("dont_enough_gem"));
  Finger().TapText(LanguageData::LoadStr("check"));
  EXPECT_FALSE(testing::Shown(&shop)) << "the box's button puts the shop away";
  EXPECT_TRUE(testing::Shown(hud->PackageShopObj.Get()));
  // Opened at its gems: scrolled down from the top.
  EXPECT_GT(hud->PackageShopObj->scrollRect->Content()->AnchoredPosition().y, 0);
}

TEST_F(EfficientShopTest, TenMinutesOfIncomeArePaidAndFlyToTheMoneyCounter) {
  // Exactly the price, so the balance ends at 0 gems; the money is set to 0 as well, so the final
  // sum is the income alone.
  SetGems(Row(3).price);
  data->SetUserDollarData(Extensions::ToNumeric("0"));
  UIEfficient& shop = Open();
  const CustomNumeric tenMinutes = *stage->GetAllFoodNormalPrice();
  // Pool entries may be empty and other icons may already be active, so they are counted before
  // and after and only the difference is compared.
  const auto flying = [&] {
    int n = 0;
    for (const auto& icon : stage->effectPool) n += icon && icon->ActiveSelf() ? 1 : 0;
    return n;
  };
  const int before = flying();
  Finger().Tap(Item(shop, 3).button->GetGameObject());
  EXPECT_EQ(data->GetCurrentGem(), 0);
  EXPECT_EQ(data->GetCurrentDollar(), tenMinutes.ToString());
  EXPECT_EQ(flying() - before, UIEfficient::kIncomeIcons);
}

TEST_F(EfficientShopTest, TheBalloonShowsFromItsStepAndItsGaugeCountsTowardTheSpecialOne) {
  MoveTo(1, 1, UIEfficient::kBalloonStep - 1);
  UIEfficient& shop = Open();
  EXPECT_FALSE(shop.balloon->ActiveInHierarchy());
  EXPECT_EQ(shop._listDp.size(), 3u);
  EXPECT_EQ(shop.dia->GetText(), std::to_string(data->GetCurrentGem()))
      << "the counters are drawn though the balloon is not";
  Finger().Tap(shop.closeButton->GetGameObject());

  MoveTo(1, 1, UIEfficient::kBalloonStep);
  std::shared_ptr<Efficient> balloon = Save(UIEfficient::kBalloonItem, 11);
  Open();
  ASSERT_TRUE(shop.balloon->ActiveInHierarchy());
  EXPECT_EQ(static_cast<engine::RectTransform&>(shop.mainPanel->GetTransform()).SizeDelta(),
            UIEfficient::kBalloonPanelSize);
  // With 11 starts the next one is the special balloon, so the gauge is full and the special
  // picture shows; at 12 the count wraps round and the normal one returns.
  EXPECT_FLOAT_EQ(shop.specialCount->FillAmount(), 1.0f);
  EXPECT_EQ(shop.balloonImg->GetSprite()->path, "UI/Efficient/special");
  Finger().Tap(shop.closeButton->GetGameObject());
  balloon->count = 12;
  Open();
  EXPECT_FLOAT_EQ(shop.specialCount->FillAmount(), 0.0f);
  EXPECT_EQ(shop.balloonImg->GetSprite()->path, "UI/Efficient/normal");
}

TEST_F(EfficientShopTest, TheBalloonCountsDownItsEventThenItsCoolDownAndIsUsableAgain) {
  // With adSkip set the tap starts the balloon directly, so the test has no ad to play through.
  data->all_data.user->adSkip = true;
  UIEfficient& shop = Open();
  Finger().Tap(shop.buttonBalloon->GetGameObject());
  EXPECT_FALSE(testing::Shown(&shop)) << "starting the balloon closes the shop";
  // The start leaves a record with the two moments that steer the rest of the test: remainTime,
  // when the event ends, and coolTime, when the balloon can be used again.
  std::shared_ptr<Efficient> record = data->GetUserEfficientData(UIEfficient::kBalloonItem);
  ASSERT_NE(record, nullptr);

  Open();
  EXPECT_FALSE(shop.buttonBalloon->Enabled()) << "gray during the event and its cool-down";
  EXPECT_EQ(shop.remainTimeText->GetText(), LanguageData::LoadStr("remaining_time"));
  EXPECT_EQ(shop.remainTime->GetText(),
            Extensions::ToTimeString(record->remainTime - h.world->GetClock().UtcNow()));
  // Jumps to one second past the event's end; the 1.1 seconds that follow let the once-a-second
  // redraw come round and switch to the cool-down.
  h.world->GetClock().JumpUtc(record->remainTime - h.world->GetClock().UtcNow() +
                              engine::TimeSpan::FromSeconds(1));
  Finger().Advance(1.1);
  EXPECT_EQ(shop.remainTimeText->GetText(), LanguageData::LoadStr("eff_op_explain_4_5"));
  // Redrawn once a second: at most a second behind the clock.
  const engine::TimeSpan coolLeft = record->coolTime - h.world->GetClock().UtcNow();
  EXPECT_THAT(
      shop.remainTime->GetText(),
      ::testing::AnyOf(Extensions::ToTimeString(coolLeft),
                       Extensions::ToTimeString(coolLeft + engine::TimeSpan::FromSeconds(1))));
  // The distance is taken from the present clock, so this lands exactly on coolTime, and the next
  // redraw enables the button.
  h.world->GetClock().JumpUtc(record->coolTime - h.world->GetClock().UtcNow());
  Finger().Advance(1.1);
  EXPECT_TRUE(shop.buttonBalloon->Enabled()) << "usable again without reopening the shop";
  EXPECT_EQ(shop.remainTime->GetText(), "00m00s");
}

}  // namespace
}  // namespace game
