#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/SceneLoad.h"
#include "data/XmlLoader.h"
#include "engine/Camera.h"
#include "engine/InputDriver.h"
#include "scenes/GameScenes.h"
#include "stage/Cover_Button.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/StageSceneInfo.h"
#include "stage/characters/Character.h"

using game::Cover_Button;
using game::StageManager;
using game::Upgrade_Type;

namespace {

// Stage 1-1 of the sample data entered through the scene flow, bought upgrades paid with
// money through the order manager, and covers opened by taps on the simulated clock.
class FloorUpgradeScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    data = h.Start();
    h.world->RegisterScene("Stage_1_1", [](engine::World& w) { game::BuildStageScene(w, 1, 1); });
    auto& user = *data->all_data.user;
    user.localNum = 1;
    user.stageNum = 1;
    data->location = 1;
    data->stage = 1;
  }

  StageManager* Enter(bool asNew) {
    data->xmlLoader->LoadLocateStageData(1);
    game::SceneLoad* flow = game::SceneLoad::getInstance();
    flow->_localStage = *data->GetCurrentStageData();
    flow->_isStartLoad = asNew;
    h.world->LoadScene("Stage_1_1");
    h.world->Tick(1);
    h.HideHud();
    return StageManager::CheckInstance();
  }

  // Buys, in table order, every upgrade of the kinds given.
  int Buy(const std::vector<Upgrade_Type>& kinds) {
    data->SetUserDollarData(game::Extensions::ToNumeric("999z"));
    game::OrderManager* orders = game::OrderManager::CheckInstance();
    int bought = 0;
    for (const auto& up : *orders->GetUpgradeList()) {
      for (Upgrade_Type k : kinds) {
        if (up->upgradeType == k && orders->UpgradeProcess(up, true)) ++bought;
      }
    }
    return bought;
  }

  std::vector<Cover_Button*> AllCovers() const {
    auto* info = h.world->FindObjectOfType<game::StageSceneInfo>();
    std::vector<Cover_Button*> out =
        info->Characters->GetGameObject().GetComponentsInChildren<Cover_Button>(true);
    for (auto* c : info->Tables->GetGameObject().GetComponentsInChildren<Cover_Button>(true)) {
      out.push_back(c);
    }
    return out;
  }

  void TapOn(const engine::Transform& at) { h.TapOn(at); }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return h.RunUntil(done, seconds);
  }

  static std::vector<engine::Vector3> Places(const std::vector<engine::Ref<game::Character>>& v) {
    std::vector<engine::Vector3> out;
    for (const auto& c : v) out.push_back(c->GetTransform().Position());
    return out;
  }

  game::testing::DataManagerHarness h;
  game::DataManager* data = nullptr;
};

TEST_F(FloorUpgradeScenario, ABoughtServerComesOutOfItsTappedCoverAndTakesAGuestsOrder) {
  // Past the tutorial, whose first step would hire the first staff itself.
  data->all_data.user->tutorialStep = 19;
  StageManager* stage = Enter(/*asNew=*/true);
  ASSERT_TRUE(stage->Enabled());
  ASSERT_TRUE(stage->servers.empty());
  ASSERT_EQ(Buy({Upgrade_Type::servCount}), 2);
  std::vector<Cover_Button*> covers = AllCovers();
  ASSERT_EQ(covers.size(), 2u);

  // Guests sit down and wait: nobody takes their orders yet.
  ASSERT_TRUE(RunUntil([&] { return !stage->Orders.empty(); }, 20.0));
  h.world->Advance(2.0);
  EXPECT_TRUE(stage->listMainOrders.empty());

  TapOn(covers[0]->GetTransform());
  ASSERT_TRUE(RunUntil([&] { return stage->servers.size() == 2; }, 3.0));
  ASSERT_TRUE(RunUntil([&] { return !stage->listMainOrders.empty(); }, 30.0));
  ASSERT_TRUE(RunUntil([&] { return AllCovers().empty(); }, 3.0));
}

TEST_F(FloorUpgradeScenario, AResumedStageRebuildsTheBoughtStaffAndSeatsWithoutCovers) {
  data->all_data.user->tutorialStep = 19;
  StageManager* stage = Enter(/*asNew=*/true);
  const int guests = data->GetCurrentStageData()->def_customer;
  // Two chefs, two servers, two more guests and four seats: two spare, two at a closed table.
  ASSERT_EQ(Buy({Upgrade_Type::chefCount, Upgrade_Type::servCount, Upgrade_Type::custCount,
                 Upgrade_Type::tbcuCount}),
            8);
  EXPECT_EQ(stage->OpenAllCovers(), 5);
  ASSERT_TRUE(RunUntil([&] { return AllCovers().empty(); }, 5.0));
  ASSERT_EQ(stage->Customer_Cnt, guests + 2 + 4);
  const size_t chairs = stage->Chairs.size();
  const std::vector<engine::Vector3> chefsAt = Places(stage->chefs);
  ASSERT_EQ(chefsAt.size(), 2u);

  // The same player comes back to a stage whose dish is learned.
  auto dish = std::make_shared<game::Food_Data>(*stage->foodList->front());
  dish->isLearn = true;
  data->all_data.user->listFoodData->push_back(dish);
  data->all_data.user->tutorialStep = 5;
  stage = Enter(/*asNew=*/false);
  ASSERT_TRUE(stage->IsSetUp());
  EXPECT_TRUE(AllCovers().empty());
  EXPECT_EQ(stage->Customer_Cnt, guests + 2 + 4);
  EXPECT_EQ(stage->Chairs.size(), chairs);
  // Without covers everyone stands on their slot.
  EXPECT_EQ(Places(stage->chefs), chefsAt);
  ASSERT_EQ(stage->servers.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(stage->servers[i]->GetTransform().Position(),
              stage->Serv_Start_Position->GetChild(i)->Position());
    EXPECT_EQ(stage->servers[i]->charIdx, i + 1);
  }
}

}  // namespace
