#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/AddDataManager.h"
#include "engine/Analytics.h"
#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/HudStage.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/UIManagement.h"
#include "ui/shop/UIManagementDP.h"

namespace game {
namespace {

// Stage 1-1 resumed past the tutorial; the toy screen opened by the HUD's toy button.
class ToyScreenTest : public testing::HudStageTest {
 protected:
  void SetUp() override {
    HudStageTest::SetUp();
    toys = AddDataManager::CheckInstance();
  }

  void Own(Toy_Type type, int level) {
    auto toy = std::make_shared<Toy_Data>();
    toy->type = type;
    toy->level = level;
    toy->value = toys->GetToyBase(static_cast<int>(type))->ValueAt(level);
    data->AddUserData<Toy_Data>(toy);
  }
  int Level(Toy_Type type) const {
    std::shared_ptr<Toy_Data> toy = toys->GetUserToy(type);
    return toy ? toy->level : 0;
  }
  UIManagement& Open() {
    Finger().Tap(hud->Toy->GetGameObject());
    UIManagement* screen = hud->ToyObj.Get();
    EXPECT_TRUE(screen->GetGameObject().ActiveInHierarchy());
    return *screen;
  }
  UIManagementDP& Cell(UIManagement& screen, int idx) { return *screen.listDP[idx - 1].Get(); }
  static std::string Cost(const UIManagementDP& cell) {
    return testing::ShownText(cell.cost.Get());
  }
  static bool Tappable(const UIManagementDP& cell) { return cell.button->isTouchEnabled; }
  bool Settled(const UIManagementDP& cell) {
    return RunUntil([&] { return !cell.open.IsRunning(); }, 5);
  }

  AddDataManager* toys = nullptr;
};

TEST_F(ToyScreenTest, TheFirstToyIsFreeTheRestLockedAndTheUnlockPlaysBeforeTheLevelShows) {
  SetGems(0);
  UIManagement& screen = Open();
  ASSERT_EQ(screen.listDP.size(), toys->listToyBase.size());
  UIManagementDP& first = Cell(screen, 1);
  EXPECT_EQ(Cost(first), LanguageData::LoadStr("free"));
  EXPECT_TRUE(Tappable(first));
  for (int idx = 2; idx <= 9; ++idx) {
    EXPECT_FALSE(Tappable(Cell(screen, idx))) << idx;
    EXPECT_EQ(Cost(Cell(screen, idx)), "") << "a locked toy shows no price: " << idx;
  }

  Finger().Tap(first.button->GetGameObject());
  EXPECT_EQ(Level(Toy_Type::Tip_Percent), 1);
  EXPECT_EQ(data->GetCurrentGem(), 0) << "the free toy charges nothing";
  EXPECT_TRUE(first.open.IsRunning());
  // The lock opens and the button fades before the owned look is drawn.
  h.world->Tick(10);
  EXPECT_TRUE(first.open.IsRunning());
  EXPECT_LT(first.button->GetComponentInChildren<engine::Text>(true)->GetColor().a, 1.0f);
  ASSERT_TRUE(Settled(first));
  EXPECT_EQ(testing::ShownText(first.level.Get()), "Lv1");
  const Toy& row = *toys->GetToyBase(1);
  EXPECT_EQ(testing::ShownText(first.increase.Get()), "x5 -> <color=#FEA5A9> x6");
  EXPECT_EQ(testing::ShownText(first.text.Get()),
            Extensions::WithValue(LanguageData::LoadStr(row.toy_explain), "5"));
  EXPECT_EQ(Cost(first), std::to_string(row.up_plus_price));
  EXPECT_FALSE(Tappable(first)) << "no gems for the next level";
  // The second toy opened: its price shows, gray while the gems fall short.
  EXPECT_EQ(Cost(Cell(screen, 2)), std::to_string(toys->GetToyBase(2)->open_price));
  EXPECT_FALSE(Tappable(Cell(screen, 2)));
}

TEST_F(ToyScreenTest, ALevelCostsItsStepTimesTheLevelAndTheTopLevelCannotBeTapped) {
  Own(Toy_Type::Tip_Percent, 3);
  Own(Toy_Type::Ad_Gem, toys->GetToyBase(2)->max_level);
  SetGems(1000);
  UIManagement& screen = Open();
  UIManagementDP& first = Cell(screen, 1);
  const int step = toys->GetToyBase(1)->up_plus_price;
  EXPECT_EQ(Cost(first), std::to_string(step * 3));
  Finger().Tap(first.button->GetGameObject());
  EXPECT_EQ(Level(Toy_Type::Tip_Percent), 4);
  EXPECT_EQ(data->GetCurrentGem(), 1000 - step * 3);
  ASSERT_TRUE(Settled(first));
  EXPECT_EQ(Cost(first), std::to_string(step * 4));
  EXPECT_EQ(testing::ShownText(first.level.Get()), "Lv4");

  UIManagementDP& top = Cell(screen, 2);
  EXPECT_EQ(Cost(top), LanguageData::LoadStr("max"));
  EXPECT_FALSE(Tappable(top));
  EXPECT_EQ(testing::ShownText(top.level.Get()),
            "Lv." + std::to_string(toys->GetToyBase(2)->max_level));
  // Pressed anyway (a tap slipping past the gate): nothing is bought or charged.
  top.button->PlayAction();
  EXPECT_EQ(data->GetCurrentGem(), 1000 - step * 3);
  EXPECT_EQ(Level(Toy_Type::Ad_Gem), toys->GetToyBase(2)->max_level);
}

TEST_F(ToyScreenTest, TooFewGemsGraysTheButtonAndASlippedTapBuysNothing) {
  Own(Toy_Type::Tip_Percent, 1);
  const int price = toys->GetToyBase(2)->open_price;
  SetGems(price - 1);
  UIManagement& screen = Open();
  UIManagementDP& second = Cell(screen, 2);
  EXPECT_FALSE(Tappable(second));
  second.button->PlayAction();
  EXPECT_EQ(Level(Toy_Type::Ad_Gem), 0);
  EXPECT_EQ(data->GetCurrentGem(), price - 1);
  EXPECT_EQ(data->GetCurrentGem(), std::stoi(testing::ShownText(screen.dia.Get())));
}

TEST_F(ToyScreenTest, GuestSpeedFollowsOfflineTimeOnceTheAdFreePurchaseIsOwned) {
  Own(Toy_Type::Off_Max_Time, 1);
  SetGems(1000);
  UIManagement& screen = Open();
  EXPECT_FALSE(Tappable(Cell(screen, 8)));
  Finger().Tap(screen.closeButton->GetGameObject());
  data->all_data.user->adSkip = true;
  Open();
  EXPECT_TRUE(Tappable(Cell(screen, 8)));
}

TEST_F(ToyScreenTest, TheTutorialsStepsLightTheirCellsAndStepEightGivesTheSecondToy) {
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  ASSERT_NE(tutorial, nullptr);
  MoveTo(1, 1, UIManagement::kFirstToyStep);
  SetGems(0);
  UIManagement& screen = Open();
  EXPECT_EQ(tutorial->targets[UIManagement::kBuySlot].Get(),
            &Cell(screen, 1).button->GetTransform());
  EXPECT_EQ(tutorial->targets[UIManagement::kFirstCellSlot].Get(), &Cell(screen, 1).GetTransform());
  Finger().Tap(Cell(screen, 1).button->GetGameObject());
  ASSERT_TRUE(Settled(Cell(screen, 1)));
  EXPECT_EQ(tutorial->targets[UIManagement::kBuySlot].Get(), nullptr) << "cleared by the purchase";
  Finger().Tap(screen.closeButton->GetGameObject());

  // Step 8 with its script running: the second toy is free and its button lit.
  MoveTo(1, 1, UIManagement::kSecondToyStep);
  tutorial->PlayStep(UIManagement::kSecondToyStep);
  ASSERT_TRUE(tutorial->IsRunningTutorial());
  screen.GetGameObject().SetActive(true);
  UIManagementDP& second = Cell(screen, 2);
  EXPECT_EQ(Cost(second), LanguageData::LoadStr("free"));
  EXPECT_EQ(tutorial->targets[UIManagement::kSecondBuySlot].Get(), &second.button->GetTransform());
  second.button->PlayAction();
  EXPECT_EQ(Level(Toy_Type::Ad_Gem), 1);
  EXPECT_EQ(data->GetCurrentGem(), 0);
  EXPECT_FALSE(tutorial->isTouchEnabled) << "the step's script opens the gate again";
  ASSERT_TRUE(Settled(second));
  EXPECT_EQ(tutorial->targets[UIManagement::kSecondBuySlot].Get(), nullptr);
}

}  // namespace
}  // namespace game
