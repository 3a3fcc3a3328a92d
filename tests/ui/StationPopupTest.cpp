#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/Assets.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/Cover_Button.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "stage/WorkBenchButton.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/PopupOpenReward.h"
#include "ui/stage/PopupMenu.h"

namespace game {
namespace {

// Stage 1-1 of the sample data resumed past the tutorial, its first order taken so that
// the stations open; dish 1 is learned at level 1 (20 to level 2, benches at levels 1, 10
// and 20, top level 20), dish 2 is still to learn (192).
class StationPopupTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override {
    stage = ResumeFirstStage();
    ASSERT_NE(stage, nullptr);
    stage->isFirst_Order = false;
    h.HideHud();
    for (auto* s : stage->InterObject->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
      stations.push_back(s);
    }
    ASSERT_EQ(stations.size(), 2u);
  }

  Interect_Object& Station(int dish) { return *stations[dish - 1]; }
  PopupMenu& Level(int dish) { return *Station(dish).LevelPopup(); }
  void SetMoney(const char* text) { data->SetUserDollarData(Extensions::ToNumeric(text)); }
  engine::UIDriver Finger() { return engine::UIDriver(*h.world); }
  void Open(int dish) {
    engine::GameObject* furniture = AutoPlayer::FurnitureOf(Station(dish));
    ASSERT_NE(furniture, nullptr);
    Finger().Tap(*furniture);
  }

  WorkBenchButton& LevelButton() { return *Level(1).button; }
  std::string CostShown(WorkBenchButton& b) { return b.cost->GetText(); }
  int DishLevel(int dish) { return Station(dish).currentFoodData->foodLevel; }

  StageManager* stage = nullptr;
  std::vector<Interect_Object*> stations;
};

TEST_F(StationPopupTest, TheStarRowIsCentredForItsStarsAndColoursAllButTheLast) {
  struct Case {
    int maxStar, grade, count;
    float x;
    int coloured;
  };
  Open(1);
  PopupMenu& popup = Level(1);
  for (const Case& c : std::vector<Case>{{3, 2, 3, 55, 2}, {5, 1, 5, 0, 4}, {4, 3, 1, 27.5f, 0}}) {
    SCOPED_TRACE(c.maxStar);
    popup.maxStar = c.maxStar;
    popup.starGrade = {0, c.grade, c.count};
    popup.SetStar();
    auto& row = static_cast<engine::RectTransform&>(popup.stars->GetTransform());
    EXPECT_FLOAT_EQ(row.AnchoredPosition().x, c.x);
    EXPECT_FLOAT_EQ(row.AnchoredPosition().y, PopupMenu::kStarRowY);
    int shown = 0, coloured = 0;
    for (engine::Transform* star : row.Children()) {
      if (!star->GetGameObject().ActiveSelf()) continue;
      ++shown;
      const std::string path =
          star->GetGameObject().GetComponent<engine::Image>()->GetSprite()->path;
      coloured += path == "Popup/ui_img_main_star" + std::to_string(c.grade);
    }
    EXPECT_EQ(shown, c.maxStar);
    EXPECT_EQ(coloured, c.coloured);
  }
}

TEST_F(StationPopupTest, TheCookingTimeIsRoundedUpToTheHundredth) {
  struct Case {
    int makeTime;
    float timeM;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{3, 0.833f, "2.5s"}, {3, 1, "3s"}, {10, 0.75f, "7.5s"}}) {
    EXPECT_EQ(PopupMenu::TimeText(c.makeTime, c.timeM), c.shown) << c.makeTime << " x " << c.timeM;
  }
}

TEST_F(StationPopupTest, TheLevelPopupShowsTheCutNextPriceAndAnEmptyGaugeAtAStarStep) {
  OrderManager* orders = OrderManager::CheckInstance();
  // The next level lists 1000; a 10 % menu-price cut asks 900.
  std::shared_ptr<const Food_Data> next = orders->GetFoodData(1, 2);
  ASSERT_TRUE(next);
  *next->upPrice = Extensions::ToNumeric("1000");
  WearAbility(3, 12, 10);
  SetMoney("899");
  Open(1);
  EXPECT_EQ(CostShown(LevelButton()), "900");
  EXPECT_EQ(Level(1).textLevel->GetText(), "Lv1");
  h.world->Tick();
  EXPECT_TRUE(LevelButton().isGray);
  SetMoney("900");
  h.world->Tick();
  EXPECT_FALSE(LevelButton().isGray);

  // At a level where a star grade is reached, the gauge to the next one starts empty.
  int step = 0;
  for (int level = 2; level < orders->GetMaxFoodLevel(1) && step == 0; ++level) {
    if (orders->GetCurrentGauge(level) == level) step = level;
  }
  ASSERT_GT(step, 0);
  SetMoney("1z");
  while (DishLevel(1) < step) ASSERT_TRUE(Station(1).UpgradeWorkBench());
  EXPECT_FLOAT_EQ(Level(1).slideImg->FillAmount(), 0);
  ASSERT_TRUE(Station(1).UpgradeWorkBench());
  EXPECT_GT(Level(1).slideImg->FillAmount(), 0);
  EXPECT_EQ(Level(1).textLevel->GetText(), "Lv" + std::to_string(step + 1));
}

TEST_F(StationPopupTest, AtTheTopLevelThePopupShowsItsMaxStateAndTheButtonStaysGray) {
  Open(1);
  SetMoney("1z");
  const int top = OrderManager::CheckInstance()->GetMaxFoodLevel(1);
  while (DishLevel(1) < top) ASSERT_TRUE(Station(1).UpgradeWorkBench());
  PopupMenu& popup = Level(1);
  EXPECT_TRUE(popup.isMax);
  EXPECT_TRUE(Station(1).isMax);
  EXPECT_EQ(popup.textLevel->GetText(), LanguageData::LoadStr("level_max"));
  EXPECT_EQ(CostShown(LevelButton()), LanguageData::LoadStr("max"));
  EXPECT_FLOAT_EQ(popup.slideImg->FillAmount(), 1);
  h.world->Tick();
  EXPECT_TRUE(LevelButton().isMax);
  EXPECT_TRUE(LevelButton().isGray);
  // A press at the top level levels nothing and takes nothing.
  const std::string money = data->GetCurrentDollar();
  Finger().Hold(LevelButton().GetGameObject(), 1.0);
  EXPECT_EQ(DishLevel(1), top);
  EXPECT_EQ(data->GetCurrentDollar(), money);
}

TEST_F(StationPopupTest, HoldingTheLevelButtonLevelsAtThePressThenFasterUntilTheMoneyRunsOut) {
  OrderManager* orders = OrderManager::CheckInstance();
  // Money for exactly three more levels, and a little over.
  CustomNumeric three;
  for (int level = 2; level <= 4; ++level) three = three + *orders->GetFoodData(1, level)->upPrice;
  data->SetUserDollarData(three + Extensions::ToNumeric("1"));
  Open(1);
  engine::GameObject& button = LevelButton().GetGameObject();
  Finger().Hold(button, 3.0);
  EXPECT_EQ(DishLevel(1), 4);
  EXPECT_EQ(data->GetCurrentDollar(), "1");
  EXPECT_TRUE(LevelButton().isGray);
  EXPECT_FALSE(LevelButton().HoldRunning());

  // A short press levels once at once; releasing before the first repeat stops there.
  data->SetUserDollarData(Extensions::ToNumeric("1z"));
  h.world->Tick();
  Finger().Hold(button, 0.2);
  EXPECT_EQ(DishLevel(1), 5);
  h.world->Advance(1.0);
  EXPECT_EQ(DishLevel(1), 5);
  // Held just under a second: the press, then waits of 0.3, 0.25, 0.2 and 0.15 s.
  Finger().Hold(button, 0.95);
  EXPECT_EQ(DishLevel(1), 10);
}

TEST_F(StationPopupTest, TheLearnButtonPaysTheFirstPriceThenTheGemCoverLeavesTheNewMenuOffer) {
  Open(2);
  PopupMenu* learn = Station(2).learn->GetComponent<PopupMenu>();
  ASSERT_NE(learn, nullptr);
  WorkBenchButton& button = *learn->button;
  EXPECT_EQ(button.Type, WorkBenchButton::ButtonType::Create);
  EXPECT_EQ(CostShown(button), "192");
  EXPECT_EQ(learn->GetComponentInChildren<engine::Text>()->GetText(),
            LanguageData::LoadStr("new_menu"));
  SetMoney("191");
  h.world->Tick();
  Finger().Tap(button.GetGameObject());
  EXPECT_FALSE(Station(2).isLearn);
  EXPECT_EQ(data->GetCurrentDollar(), "191");

  SetMoney("192");
  h.world->Tick();
  Finger().Tap(button.GetGameObject());
  EXPECT_TRUE(Station(2).isLearn);
  EXPECT_EQ(data->GetCurrentDollar(), "0");
  EXPECT_FALSE(Station(2).learn->ActiveSelf());
  // A dish learned on a stage that already has its first one brings the gem cover.
  std::vector<Cover_Button*> covers = Station(2).WaitingCovers();
  ASSERT_EQ(covers.size(), 1u);
  EXPECT_EQ(covers[0]->bType, Cover_Button::buttonType::workBenchGem);
  const engine::Vector3 at = covers[0]->GetTransform().Position();
  Finger().Tap(covers[0]->GetGameObject());
  h.world->Advance(1.5);
  EXPECT_TRUE(Station(2).WaitingCovers().empty());
  UIMenuButton* bubble = nullptr;
  for (auto* b : Station(2).GetComponentsInChildren<UIMenuButton>()) bubble = b;
  ASSERT_NE(bubble, nullptr);
  EXPECT_FLOAT_EQ(bubble->GetTransform().Position().y, at.y + Cover_Button::kGemOfferRise);
  EXPECT_EQ(bubble->remainTime, 29);
}

TEST_F(StationPopupTest, TheNewMenuOfferContinuesTheBubblesTimeAndPaysTenGemsOnlyWhenReceived) {
  enum class Answer { GiveUp, Receive, Wait };
  for (Answer answer : {Answer::GiveUp, Answer::Receive, Answer::Wait}) {
    SCOPED_TRACE(static_cast<int>(answer));
    data->all_data.user->adSkip = false;
    const int gems = data->GetCurrentGem();
    auto made = engine::Assets::Instantiate<StageTemplates::Builder>(
        StageTemplates::kGemOffer, *h.world, &Station(2).GetTransform());
    ASSERT_TRUE(made && *made);
    engine::Ref<UIMenuButton> bubble((*made)->GetComponent<UIMenuButton>());
    bubble->StartGaugeBar();
    h.world->Advance(18.5);
    ASSERT_TRUE(bubble);
    ASSERT_EQ(bubble->remainTime, 12);
    Finger().Tap(bubble->GetGameObject());
    PopupOpenReward* offer = PopupOpenReward::CheckInstance();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->GetGameObject().ActiveInHierarchy());
    auto* fill =
        offer->gauge->GetTransform().GetChild(1)->GetGameObject().GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 12.0f / 30);
    EXPECT_TRUE(Finger().Shows(Extensions::ToTimeString(12)));
    EXPECT_TRUE(Finger().Shows("+10"));
    switch (answer) {
      case Answer::GiveUp:
        Finger().Tap(offer->button1->GetGameObject());
        h.world->Tick();
        EXPECT_FALSE(bubble);
        EXPECT_EQ(data->GetCurrentGem(), gems);
        break;
      case Answer::Receive:
        // Ad-free, so the reward needs no ad.
        data->all_data.user->adSkip = true;
        Finger().Tap(offer->button2->GetGameObject());
        h.world->Tick();
        EXPECT_FALSE(bubble);
        EXPECT_EQ(data->GetCurrentGem(), gems + PopupOpenReward::kRewardGems);
        break;
      case Answer::Wait:
        h.world->Advance(12.5);
        EXPECT_EQ(data->GetCurrentGem(), gems);
        break;
    }
    EXPECT_FALSE(offer->GetGameObject().ActiveInHierarchy());
  }
}

TEST_F(StationPopupTest, AFurnitureTapOpensItsStationsPopupAndClosesTheOthers) {
  Open(2);
  EXPECT_TRUE(Station(2).learn->ActiveSelf());
  Open(1);
  EXPECT_TRUE(Station(1).menuInfo->ActiveSelf());
  EXPECT_FALSE(Station(2).learn->ActiveSelf());
  Open(1);
  EXPECT_FALSE(Station(1).menuInfo->ActiveSelf());
}

class StationAtTopLevel : public ::testing::Test, protected testing::SampleStage {};

TEST_F(StationAtTopLevel, ASavedTopLevelDishOpensItsStationInTheMaxState) {
  Start();
  MoveTo(1, 1, 19);
  SaveMenu(1, 1, true, 20);
  StageManager* stage = Enter(/*asNew=*/false);
  ASSERT_NE(stage, nullptr);
  auto* station = stage->InterObject->GetGameObject().GetComponentInChildren<Interect_Object>();
  ASSERT_NE(station, nullptr);
  EXPECT_TRUE(station->isMax);
  PopupMenu* popup = station->LevelPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isMax);
  EXPECT_TRUE(popup->button->isMax);
  EXPECT_TRUE(popup->button->isGray);
  EXPECT_EQ(popup->textLevel->GetText(), LanguageData::LoadStr("level_max"));
}

}  // namespace
}  // namespace game
