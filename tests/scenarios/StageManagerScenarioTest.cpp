#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/LanguageData.h"
#include "data/SceneLoad.h"
#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/TimeSpan.h"
#include "scenarios/SampleStage.h"
#include "scenes/GameScenes.h"
#include "scenes/StageScene.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/StageSceneInfo.h"
#include "stage/characters/Character.h"
#include "tutorial/TutorialManager.h"
#include "ui/ScreenHarness.h"
#include "ui/common/CommonPopupBase.h"

using engine::TimeSpan;
using game::Character;
using game::DataManager;
using game::Food_Data;
using game::SceneLoad;
using game::StageManager;

namespace {

class StageScenario : public ::testing::Test, protected game::testing::SampleStage {
 protected:
  void SetUp() override { Start(); }

  std::string FirstStationPrice() const {
    auto* info = h.world->FindObjectOfType<game::StageSceneInfo>();
    auto* station =
        info->InterObject->GetGameObject().GetComponentInChildren<game::Interect_Object>();
    return game::OrderManager::CheckInstance()
        ->GetCurrentFoodData(station->foodNum)
        ->upPrice->ToString();
  }
};

TEST_F(StageScenario, HowEachStageStarts) {
  struct Case {
    const char* what;
    int location, stage, step;
    bool asNew;
    int savedDish;  // 0: no saved menu
    bool savedLearned;
    bool open;          // the manager runs at once
    bool moneyIsPrice;  // the money became the first station's price
    bool countsAsNew;
  };
  const std::vector<Case> cases = {
      {"first stage with the tutorial", 1, 1, 0, true, 0, false, true, true, false},
      {"first stage past step 0, one unlearned dish", 1, 1, 5, false, 1, false, true, true, false},
      {"first stage resumed", 1, 1, 5, false, 1, true, true, false, false},
      {"new stage", 1, 2, 20, true, 0, false, false, true, true},
      {"resumed stage", 1, 2, 20, false, 1, true, true, false, false},
      {"resumed stage of one unlearned dish", 1, 2, 20, false, 1, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data = h.Start();
    SetUp();
    MoveTo(c.location, c.stage, c.step);
    if (c.savedDish != 0) SaveMenu(c.stage, c.savedDish, c.savedLearned);
    data->SetUserDollarData(game::Extensions::ToNumeric("123a"));
    StageManager* stage = Enter(c.asNew);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->IsSetUp());
    EXPECT_EQ(stage->Enabled(), c.open);
    EXPECT_EQ(SceneLoad::getInstance()->GetStageLoad(), c.countsAsNew);
    if (c.moneyIsPrice) {
      EXPECT_EQ(data->GetUserDollarData()->ToString(), FirstStationPrice());
    } else {
      EXPECT_EQ(data->GetCurrentDollar(), game::Extensions::ToNumeric("123a").ToString());
    }
    EXPECT_FALSE(stage->Chairs.empty());
    EXPECT_EQ(stage->Customer_Cnt, data->GetCurrentStageData()->def_customer);
  }
}

TEST_F(StageScenario, AClosedStageBringsNoGuestsAndIgnoresTheBackKeyUntilItOpens) {
  MoveTo(1, 2, 20);
  StageManager* stage = Enter(/*asNew=*/true);
  ASSERT_FALSE(stage->Enabled());
  h.world->Advance(5.0);
  EXPECT_TRUE(stage->aCustomers.empty());
  engine::Input::ReportKeyDown(engine::KeyCode::Escape);
  h.world->Tick(1);
  EXPECT_FALSE(h.MessageBox()->IsShown());

  stage->OpenStage();
  ASSERT_TRUE(RunUntil([&] { return stage->aCustomers.size() == 1; }, 1.2));
  engine::Input::ReportKeyDown(engine::KeyCode::Escape);
  h.world->Tick(1);
  EXPECT_TRUE(h.MessageBox()->IsShown());
  EXPECT_EQ(game::testing::BoxView{*h.MessageBox()}.MainText(),
            game::LanguageData::LoadStr("game_over_ment"));
  // Cancel closes the question; asked again, its OK quits.
  engine::UIDriver ui(*h.world);
  ui.TapText(game::LanguageData::LoadStr("cancel"));
  EXPECT_FALSE(h.MessageBox()->IsShown());
  EXPECT_FALSE(h.world->QuitRequested());
  engine::Input::ReportKeyDown(engine::KeyCode::Escape);
  h.world->Tick(1);
  ui.TapText(game::LanguageData::LoadStr("check"));
  EXPECT_TRUE(h.world->QuitRequested());
}

TEST_F(StageScenario, GuestsComeOneASecondUpToTheChairsAndPooledGuestsComeBackFirst) {
  MoveTo(1, 1, 0);
  StageManager* stage = Enter(/*asNew=*/true);
  ASSERT_TRUE(stage->Enabled());
  const int chairs = static_cast<int>(stage->Chairs.size());
  ASSERT_GE(chairs, 2);
  stage->Customer_Cnt = chairs + 5;

  h.world->Advance(0.9);
  EXPECT_TRUE(stage->aCustomers.empty());
  h.world->Advance(0.2);
  EXPECT_EQ(stage->aCustomers.size(), 1u);
  h.world->Advance(1.0);
  EXPECT_EQ(stage->aCustomers.size(), 2u);
  h.world->Advance(chairs + 3.0);
  EXPECT_EQ(static_cast<int>(stage->aCustomers.size()), chairs);

  auto guestsMade = [&] {
    return stage->Cust_Start_Position->Parent()
        ->GetGameObject()
        .GetComponentsInChildren<Character>(true)
        .size();
  };
  const size_t made = guestsMade();
  // A guest leaves: off the active list, then walked out into the pool.
  Character* leaving = stage->aCustomers.front().Get();
  stage->Order_End(leaving);
  leaving->GetGameObject().SetActive(false);
  stage->Set_Wait_Customer(leaving);
  ASSERT_EQ(stage->wCustomers.size(), 1u);
  h.world->Advance(1.0);
  EXPECT_TRUE(stage->wCustomers.empty());
  EXPECT_EQ(stage->aCustomers.back().Get(), leaving);
  EXPECT_TRUE(leaving->GetGameObject().ActiveSelf());
  EXPECT_EQ(guestsMade(), made);

  // With fewer guests allowed than chairs the guest count caps instead.
  stage->Customer_Cnt = 1;
  Character* other = stage->aCustomers.front().Get();
  stage->Order_End(other);
  h.world->Advance(3.0);
  EXPECT_EQ(static_cast<int>(stage->aCustomers.size()), chairs - 1);
}

TEST_F(StageScenario, NoBoatComesWhileAnotherHoldsTheStartCell) {
  MoveTo(1, 6, 20);
  SaveMenu(6, 7, true);
  StageManager* stage = Enter(/*asNew=*/false);
  ASSERT_TRUE(stage->Enabled());
  ASSERT_TRUE(stage->isDriveTh);
  stage->Customer_Cnt = 3;
  // Boats that stand still, so the lane cells are moved by hand here; a real boat claims
  // them itself as it sails.
  engine::Assets::RegisterTemplate<game::StageTemplates::Builder>(
      game::StageTemplates::kDriver, [](engine::World& world, engine::Transform* parent) {
        return world.CreateGameObject("Boat", parent);
      });

  h.world->Advance(1.9);
  EXPECT_TRUE(stage->aDrivers.empty());
  h.world->Advance(0.2);
  ASSERT_EQ(stage->aDrivers.size(), 1u);
  Character* first = stage->aDrivers.front().Get();
  EXPECT_TRUE(stage->IsOtherDriverAtNode(stage->startNode, nullptr));
  h.world->Advance(6.0);
  EXPECT_EQ(stage->aDrivers.size(), 1u);

  // It moves on one cell; the next boat comes at the next attempt.
  game::Node ahead(false, stage->startNode.x + 1, stage->startNode.y);
  ASSERT_TRUE(stage->UpdateDriverPosition(first, ahead));
  h.world->Advance(2.0);
  ASSERT_EQ(stage->aDrivers.size(), 2u);
  Character* second = stage->aDrivers.back().Get();

  // The first boat leaves into the pool; it waits there while the second holds the start.
  stage->Order_End(first);
  first->GetGameObject().SetActive(false);
  stage->Set_Wait_Driver(first);
  EXPECT_FALSE(stage->IsOtherDriverAtNode(ahead, nullptr));
  h.world->Advance(4.0);
  EXPECT_EQ(stage->wDrivers.size(), 1u);
  stage->UpdateDriverPosition(second, ahead);
  h.world->Advance(2.0);
  EXPECT_TRUE(stage->wDrivers.empty());
  EXPECT_EQ(stage->aDrivers.back().Get(), first);
}

TEST_F(StageScenario, AResumeReloadsTheStageFrom180SecondsOn) {
  MoveTo(1, 2, 20);
  SaveMenu(2, 1, true);
  StageManager* stage = Enter(/*asNew=*/false);
  ASSERT_TRUE(stage->Enabled());
  SceneLoad* flow = SceneLoad::getInstance();
  engine::Ref<StageManager> before(stage);

  h.world->SetPaused(true);
  EXPECT_EQ(data->GetLstActiveTime(), h.world->GetClock().UtcNow());
  EXPECT_FALSE(h.SaveFileText().empty());
  h.world->GetClock().JumpUtc(TimeSpan::FromSeconds(179));
  h.world->SetPaused(false);
  EXPECT_FALSE(flow->IsLoading());
  h.world->Tick(3);
  EXPECT_TRUE(before);

  h.world->SetPaused(true);
  h.world->GetClock().JumpUtc(TimeSpan::FromSeconds(180));
  h.world->SetPaused(false);
  EXPECT_TRUE(flow->IsLoading());
  ASSERT_TRUE(RunUntil([&] { return !flow->IsLoading(); }, 6.0));
  EXPECT_EQ(h.world->ActiveSceneName(), "Stage_1_2");
  StageManager* reloaded = StageManager::CheckInstance();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_FALSE(before);
  // Back as a resumed stage, open at once.
  EXPECT_TRUE(reloaded->Enabled());
}

TEST_F(StageScenario, AResumedStageReopensItsBenchesAndBringsBackItsBoughtStaff) {
  MoveTo(1, 2, 20);
  SaveMenu(2, 1, true);
  data->all_data.user->listFoodData->front()->foodLevel = 5;
  auto saved = [&](game::Upgrade_Type type, float option, bool bought) {
    SaveUpgrade(2, type, option, bought);
  };
  saved(game::Upgrade_Type::servCount, 1, true);
  saved(game::Upgrade_Type::chefCount, 1.5f, true);
  saved(game::Upgrade_Type::custCount, 2.9f, true);
  saved(game::Upgrade_Type::servCount, 1, false);
  saved(game::Upgrade_Type::servCount, 1, true);
  StageManager* stage = Enter(/*asNew=*/false);
  ASSERT_TRUE(stage->Enabled());

  // Staff in their slots, in order; fractional counts are truncated, as on purchase.
  ASSERT_EQ(stage->servers.size(), 2u);
  EXPECT_EQ(stage->chefs.size(), 1u);
  EXPECT_EQ(stage->Customer_Cnt, data->GetCurrentStageData()->def_customer + 2);
  for (size_t i = 0; i < stage->servers.size(); ++i) {
    EXPECT_EQ(stage->servers[i]->charIdx, static_cast<int>(i) + 1);
    EXPECT_EQ(stage->servers[i]->GetTransform().Position(),
              stage->Serv_Start_Position->GetChild(static_cast<int>(i))->Position());
  }

  // The learned dish's bench opens at once, for its dish; the unlearned dishes open none.
  auto* orders = game::OrderManager::CheckInstance();
  const int benches = orders->GetWorkBenchCount(*orders->GetCurrentFoodData(1));
  ASSERT_EQ(benches, 1);
  EXPECT_EQ(static_cast<int>(stage->Benches.size()), benches);
  for (const auto& bench : stage->Benches) {
    EXPECT_EQ(bench->order->food, orders->GetCurrentFoodData(1));
    EXPECT_TRUE(bench->order->directOrder);
    EXPECT_TRUE(bench->Bench->GetGameObject().ActiveInHierarchy());
  }
  // Its money is the saved money.
  EXPECT_EQ(data->GetCurrentDollar(), "0");
}

TEST_F(StageScenario, TutorialStepsThatTheSceneStartPlays) {
  struct Case {
    int stage, step;
    bool plays;
  };
  for (const Case c : {Case{4, 9, true}, Case{4, 8, false}, Case{2, 9, false}}) {
    SCOPED_TRACE(c.stage * 100 + c.step);
    data = h.Start();
    SetUp();
    MoveTo(1, c.stage, c.step);
    SaveMenu(c.stage, c.stage == 4 ? 4 : 1, true);
    ASSERT_TRUE(Enter(false)->Enabled());
    auto& played = game::TutorialManager::getInstance()->playedSteps;
    EXPECT_EQ(played == std::vector<int>{c.step}, c.plays);
  }
}

}  // namespace
