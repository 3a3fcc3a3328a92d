#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/SceneLoad.h"
#include "data/XmlLoader.h"
#include "economy/CostumeDataManager.h"
#include "engine/Camera.h"
#include "engine/InputDriver.h"
#include "engine/SortingGroup.h"
#include "scenes/GameScenes.h"
#include "stage/Cover_Button.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/WorkBench.h"
#include "tutorial/TutorialManager.h"

namespace game {
namespace {

using Type = Cover_Button::buttonType;

// Stage 1-1 of the sample data, entered as a new stage past the tutorial: dish 1 (10 to
// learn, benches at levels 1, 10 and 20, top level 20) is on the menu unlearned; dish 2
// (192 to learn) is not on the menu and brings a gem offer when learned.
class StationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = h.Start();
    auto& user = *data->all_data.user;
    user.tutorialStep = 19;
    user.localNum = 1;
    user.stageNum = 1;
    data->location = 1;
    data->stage = 1;
    h.world->RegisterScene("Stage_1_1", [](engine::World& w) { BuildStageScene(w, 1, 1); });
    data->xmlLoader->LoadLocateStageData(1);
    SceneLoad* flow = SceneLoad::getInstance();
    flow->_localStage = *data->GetCurrentStageData();
    flow->_isStartLoad = true;
    h.world->LoadScene("Stage_1_1");
    h.world->Tick(1);
    stage = StageManager::CheckInstance();
    ASSERT_NE(stage, nullptr);
    for (auto* s : stage->InterObject->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
      stations.push_back(s);
    }
    ASSERT_EQ(stations.size(), 2u);
  }

  Interect_Object& Station(int dish) { return *stations[dish - 1]; }
  void SetMoney(const char* text) { data->SetUserDollarData(Extensions::ToNumeric(text)); }
  std::string Money() const { return data->GetCurrentDollar(); }

  std::vector<Cover_Button*> Covers(Interect_Object& station) const {
    return station.GetComponentsInChildren<Cover_Button>();
  }
  int BenchesOf(int dish) const {
    int n = 0;
    for (const auto& b : stage->Benches) n += b->order->food->foodNum == dish ? 1 : 0;
    return n;
  }
  void Learn(int dish) {
    SetMoney(dish == 1 ? "10" : "192");
    ASSERT_TRUE(Station(dish).UpgradeWorkBench());
  }
  // Levels the learned dish with plenty of money until it reaches `level`.
  void LevelTo(int dish, int level) {
    SetMoney("1z");
    while (Station(dish).currentFoodData->foodLevel < level) {
      ASSERT_TRUE(Station(dish).UpgradeWorkBench());
    }
  }
  void TapOn(const engine::Transform& at) { h.TapOn(at); }

  testing::DataManagerHarness h;
  DataManager* data = nullptr;
  StageManager* stage = nullptr;
  std::vector<Interect_Object*> stations;
};

TEST_F(StationTest, LearningPaysTheFirstPriceAndLeavesACoverThatATapOpens) {
  // The first dish is on the menu already, so even a gem row gives it the plain cover.
  Station(1).currentFoodData->nRewardType = 2;
  struct Case {
    int dish;
    Type cover;
  };
  for (const Case c : {Case{1, Type::workBench}, Case{2, Type::workBenchGem}}) {
    SCOPED_TRACE(c.dish);
    Interect_Object& station = Station(c.dish);
    SetMoney(c.dish == 1 ? "9" : "191");
    EXPECT_FALSE(station.UpgradeWorkBench());
    EXPECT_FALSE(station.isLearn);
    EXPECT_TRUE(Covers(station).empty());

    Learn(c.dish);
    EXPECT_EQ(Money(), "0");
    EXPECT_TRUE(station.isLearn);
    EXPECT_TRUE(station.currentFoodData->isLearn);
    EXPECT_EQ(OrderManager::CheckInstance()->GetCurrentFoodData(c.dish), station.currentFoodData);
    EXPECT_EQ(station.workBenchNum, 1);
    // Won, not yet open: no cook can use the bench before the tap.
    EXPECT_EQ(BenchesOf(c.dish), 0);

    std::vector<Cover_Button*> covers = Covers(station);
    ASSERT_EQ(covers.size(), 1u);
    Cover_Button* cover = covers[0];
    engine::Transform* slot = station.Benchs[0].Get();
    EXPECT_EQ(cover->bType, c.cover);
    EXPECT_EQ(cover->benchNum, 0);
    EXPECT_EQ(cover->GetTransform().Parent(), &station.GetTransform());
    engine::Vector3 expected = slot->Position();
    expected.y -= 0.8f;
    EXPECT_EQ(cover->GetTransform().Position(), expected);
    EXPECT_EQ(cover->GetComponent<engine::SortingGroup>()->SortingOrder(),
              100 - static_cast<int>(1000.0f * (slot->Position().y - 1)));

    TapOn(cover->GetTransform());
    EXPECT_EQ(BenchesOf(c.dish), 1);
    EXPECT_EQ(station.currentWorkBench, 1);
    EXPECT_FALSE(cover->IsWaiting());
    // Opening already: a second tap registers nothing more.
    TapOn(cover->GetTransform());
    EXPECT_EQ(BenchesOf(c.dish), 1);
    h.world->Advance(1.5);
    EXPECT_TRUE(Covers(station).empty());
  }
  EXPECT_EQ(stage->foodList->size(), 2u);
}

TEST_F(StationTest, ALevelUpPaysTheCutPriceOrChangesNothing) {
  Learn(1);
  Interect_Object& station = Station(1);
  SetMoney("19");
  EXPECT_FALSE(station.UpgradeWorkBench());
  EXPECT_EQ(Money(), "19");
  EXPECT_EQ(station.currentFoodData->foodLevel, 1);
  EXPECT_EQ(Covers(station).size(), 1u);

  SetMoney("20");
  EXPECT_TRUE(station.UpgradeWorkBench());
  EXPECT_EQ(Money(), "0");
  EXPECT_EQ(station.currentFoodData->foodLevel, 2);

  // A worn costume with the menu-price cut, here at 50 %: level 3 lists 22.8.
  auto costume = std::make_shared<Costume>();
  costume->costumeNum = 3;
  costume->grade = 1;
  costume->slot = 3;
  costume->isEquip = true;
  data->AddUserData<Costume>(costume);
  for (auto& row : CostumeDataManager::getInstance()->listCostumeData) {
    if (row.costume_num == 3 && row.option_num == 12) row.option_value = 50;
  }
  const CustomNumeric listed =
      *OrderManager::CheckInstance()->GetNextFoodData(*station.currentFoodData);
  ASSERT_TRUE(station.NextPrice());
  EXPECT_EQ(station.NextPrice()->ToString(), (listed - listed * 0.5f).ToString());
  EXPECT_TRUE(*station.NextPrice() < listed);
  data->SetUserDollarData(*station.NextPrice());
  EXPECT_TRUE(station.UpgradeWorkBench());
  EXPECT_EQ(station.currentFoodData->foodLevel, 3);
  EXPECT_EQ(Money(), "0");
}

TEST_F(StationTest, LevelsThatAddABenchCoverTheNextSlotAndTheTopLevelEndsLevelling) {
  Learn(1);
  Interect_Object& station = Station(1);
  ASSERT_EQ(stage->OpenAllCovers(), 1);
  const int gems = data->GetCurrentGem();

  LevelTo(1, 10);
  // Levels 5 and 10 pay 6 and 7 gems; level 10 doubles the profit and adds a bench.
  EXPECT_EQ(data->GetCurrentGem(), gems + 13);
  EXPECT_EQ(h.analytics->Count("food_process"), 1);
  EXPECT_EQ(h.analytics->Count("food_processAB"), 1);
  EXPECT_EQ(
      h.analytics->events.back(),
      (engine::FakeAnalytics::Entry{"food_processAB", fmt::format("{}_1_10", data->AbGroup)}));
  std::vector<Cover_Button*> covers = Covers(station);
  ASSERT_EQ(covers.size(), 2u);  // the first still fades
  Cover_Button* second = covers[1];
  EXPECT_TRUE(second->IsWaiting());
  EXPECT_EQ(second->bType, Type::workBench);
  EXPECT_EQ(second->benchNum, 1);
  EXPECT_EQ(second->GetTransform().Position().x, station.Benchs[1]->Position().x);
  EXPECT_EQ(station.workBenchNum, 2);
  EXPECT_FALSE(station.isMax);

  // The top level adds the third bench and ends levelling.
  LevelTo(1, 20);
  EXPECT_TRUE(station.isMax);
  EXPECT_FALSE(station.NextPrice());
  const std::string money = Money();
  EXPECT_FALSE(station.UpgradeWorkBench());
  EXPECT_EQ(Money(), money);
  EXPECT_EQ(h.analytics->Count("food_process"), 2);

  // One tap opens both waiting benches; the named furniture of the last replaces the others.
  ASSERT_EQ(station.WaitingCovers().size(), 2u);
  EXPECT_EQ(BenchesOf(1), 1);
  TapOn(station.WaitingCovers().front()->GetTransform());
  EXPECT_EQ(BenchesOf(1), 3);
  EXPECT_TRUE(station.WaitingCovers().empty());
  EXPECT_TRUE(station.Furnitures[2]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(station.Furnitures[0]->GetGameObject().ActiveSelf());
}

TEST_F(StationTest, TheMarkShowsWhileTheNextStepIsAffordableAndTheStationsAreOpen) {
  engine::GameObject* mark = Station(1).upgrade.Get();
  ASSERT_NE(mark, nullptr);
  struct Case {
    bool firstOrder;
    const char* money;
    bool shown;
  };
  const Case cases[] = {
      {true, "100", false},  // the stations stay shut until the first order is taken
      {false, "10", true},   // the price to learn, exactly
      {false, "9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    stage->isFirst_Order = c.firstOrder;
    SetMoney(c.money);
    h.world->Tick(1);
    EXPECT_EQ(mark->ActiveSelf(), c.shown);
  }
  // Learned, the mark follows the next level's price as a worn costume cuts it, and the
  // money however it changes.
  stage->isFirst_Order = false;
  Learn(1);
  Interect_Object& station = Station(1);
  const CustomNumeric listed =
      *OrderManager::CheckInstance()->GetNextFoodData(*station.currentFoodData);
  data->SetUserDollarData(listed - listed * 0.5f);
  h.world->Tick(1);
  EXPECT_FALSE(mark->ActiveSelf());
  auto costume = std::make_shared<Costume>();
  costume->costumeNum = 3;
  costume->slot = 3;
  for (auto& row : CostumeDataManager::getInstance()->listCostumeData) {
    if (row.costume_num == 3 && row.option_num == 12) row.option_value = 50;
  }
  data->AddUserData<Costume>(costume);
  h.world->Tick(1);
  EXPECT_FALSE(mark->ActiveSelf());  // owned, not worn
  costume->isEquip = true;
  h.world->Tick(1);
  EXPECT_TRUE(mark->ActiveSelf());
  costume->isEquip = false;
  h.world->Tick(1);
  EXPECT_FALSE(mark->ActiveSelf());
  data->GetUserDollarData()->UpdateValues(listed.NumericPart(), listed.AlphaPart());
  h.world->Tick(1);
  EXPECT_TRUE(mark->ActiveSelf());
  // At the top level there is nothing to offer.
  LevelTo(1, 20);
  h.world->Tick(1);
  EXPECT_FALSE(mark->ActiveSelf());
}

TEST_F(StationTest, TheTutorialIsPointedAtTheFirstCoverAndToldOfTheStationSteps) {
  TutorialManager* tutorial = TutorialManager::getInstance();
  auto& user = *data->all_data.user;
  user.tutorialStep = 0;
  Learn(1);
  Cover_Button* cover = Covers(Station(1)).at(0);
  EXPECT_EQ(tutorial->targets[2].Get(), cover->GetTransform().GetChild(3));

  // Step 1 is played once the mark shows; the cover's tap lets go of the spotlight.
  user.tutorialStep = 1;
  stage->isFirst_Order = false;
  SetMoney("20");
  h.world->Tick(1);
  EXPECT_EQ(tutorial->playedSteps, std::vector<int>{1});
  Station(1).WorkBenchOpen();
  EXPECT_EQ(tutorial->targets[2].Get(), nullptr);

  // Step 2 waits for a level above 5.
  user.tutorialStep = 2;
  // Step 1's script is let go of, as a reload of the stage drops it.
  tutorial->StopCoroutine(tutorial->runningTutorial);
  tutorial->runningTutorial = {};
  LevelTo(1, 5);
  EXPECT_EQ(tutorial->playedSteps, std::vector<int>{1});
  LevelTo(1, 6);
  EXPECT_EQ(tutorial->playedSteps, (std::vector<int>{1, 2}));
}

TEST_F(StationTest, PopupsOpenOnlyOnceTheStationsAreOpenAndLearningClosesTheLearnPopup) {
  Interect_Object& station = Station(1);
  engine::GameObject* learnPopup = h.world->CreateGameObject("learn");
  engine::GameObject* info = h.world->CreateGameObject("menuInfo");
  learnPopup->SetActive(false);
  info->SetActive(false);
  station.learn = learnPopup;
  station.menuInfo = info;

  station.OpenPopup();
  EXPECT_FALSE(learnPopup->ActiveSelf());
  stage->isFirst_Order = false;
  station.OpenPopup();
  EXPECT_TRUE(learnPopup->ActiveSelf());
  Learn(1);
  EXPECT_FALSE(learnPopup->ActiveSelf());

  // A learned dish opens its level-up pop-up; without an animator a second open hides it.
  station.OpenPopup();
  EXPECT_TRUE(info->ActiveSelf());
  station.OpenPopup();
  EXPECT_FALSE(info->ActiveSelf());
  station.OpenPopup();
  station.ClosePopup();
  EXPECT_FALSE(info->ActiveSelf());
}

}  // namespace
}  // namespace game
