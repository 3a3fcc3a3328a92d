#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SceneLoad.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/RewardBox.h"
#include "ui/special/UISpecial.h"
#include "ui/special/UISpecialBase.h"
#include "ui/stage/UIOpenClear.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIStageDP.h"

namespace game {
namespace {

using testing::Shown;

bool Shown(const engine::GameObject* object) {
  return object != nullptr && object->ActiveInHierarchy();
}

class StageClearScenario : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override { Start(); }

  UIStage* Map() const { return h.world->FindObjectOfType<UIStage>(true); }
  UIOpenClear* Card() const { return h.world->FindObjectOfType<UIOpenClear>(true); }
  UIStageDP* CurrentCard() const {
    for (const auto& held : Map()->listStageDP) {
      if (held->GetStanding() == UIStageDP::Standing::Current) return held.Get();
    }
    return nullptr;
  }
  // Every dish of the menu at its top level: the goal is reached.
  void TopUpMenu() const {
    OrderManager* orders = OrderManager::CheckInstance();
    for (const auto& dish : *orders->currentFoodDataList) {
      dish->foodLevel = orders->GetMaxFoodLevel(dish->foodNum);
    }
  }
  void OpenMap() const {
    Map()->GetGameObject().SetActive(true);
    h.world->Tick(1);
  }
  engine::UIDriver Driver() const { return engine::UIDriver(*h.world); }
  // What the reward box shows: its picture and its count ("" when the count is hidden).
  std::pair<std::string, std::string> Box(StageManager* stage) const {
    auto* box = stage->specialUI->rewardBox->GetComponent<RewardBox>();
    const auto& sprite =
        box->rewardIcon->GetGameObject().GetComponent<engine::Image>()->GetSprite();
    const auto* count = box->rewardIcon->GetGameObject().GetComponentInChildren<engine::Text>(true);
    return {sprite ? sprite->path : "",
            count->GetGameObject().ActiveSelf() ? count->GetText() : ""};
  }
};

TEST_F(StageClearScenario, ClearingTheFirstStageByTapsPlaysIntoTheSecondAndARestartResumesThere) {
  MoveTo(1, 1, 20);
  SaveMenu(1, 1, true);
  SaveMenu(1, 2, true);
  StageManager* stage = Enter(false);
  ASSERT_TRUE(stage->IsSetUp());
  // A resumed stage opens at once; the opening card hides itself.
  EXPECT_FALSE(Shown(Card()));

  // Before the goal the map's clear button is gray and a tap cannot reach through it.
  OpenMap();
  UIMenuButton* clear = CurrentCard()->button.Get();
  EXPECT_FALSE(clear->isTouchEnabled);
  Map()->GetGameObject().SetActive(false);

  TopUpMenu();
  const int gems = data->all_data.user->currentGem;
  OpenMap();
  EXPECT_TRUE(clear->isTouchEnabled);
  EXPECT_TRUE(Shown(Map()->guideFinger.Get()));
  Driver().Tap(clear->GetGameObject());
  EXPECT_FALSE(Shown(Map()));
  EXPECT_TRUE(stage->IsCleared());
  // The stage's reward: 30 gems, shown in the reward box.
  EXPECT_EQ(data->all_data.user->currentGem, gems + 30);
  EXPECT_TRUE(Shown(stage->specialUI->rewardBox.Get()));
  EXPECT_EQ(Box(stage), (std::pair<std::string, std::string>{"UI/Dia", "x30"}));
  EXPECT_FALSE(stage->Characters->GetGameObject().ActiveSelf());
  EXPECT_EQ(h.analytics->Count("stage_clear"), 1);

  // The HUD's button pressed as well pays nothing more.
  stage->ClearAction();
  EXPECT_EQ(data->all_data.user->currentGem, gems + 30);
  EXPECT_EQ(h.analytics->Count("stage_clear"), 1);

  // The save already names stage 2, without the old stage's menu.
  EXPECT_EQ(data->all_data.user->stageNum, 2);
  ASSERT_TRUE(data->SaveGame());
  const All_Data saved = h.SavedTree();
  EXPECT_EQ(saved.user->stageNum, 2);
  EXPECT_TRUE(saved.user->listFoodData->empty());

  UIOpenClear* card = Card();
  ASSERT_TRUE(Shown(card));
  EXPECT_EQ(card->stageMent->GetText(), LanguageData::LoadStr("clear_ment_2"));
  // The box drops over the card and puts itself and the host away.
  ASSERT_TRUE(RunUntil([&] { return !stage->specialUI->IsShown(); }, 3));
  EXPECT_FALSE(Shown(stage->specialUI->rewardBox.Get()));
  ASSERT_TRUE(RunUntil([&] { return Shown(card->button.Get()); }, 3));
  UIMenuButton* next = card->button.Get();
  EXPECT_EQ(testing::ShownText(next), LanguageData::LoadStr("next_shop"));
  Driver().Tap(next->GetGameObject());
  EXPECT_FALSE(Shown(next));

  ASSERT_TRUE(RunUntil(
      [&] {
        StageManager* s = StageManager::CheckInstance();
        return h.world->ActiveSceneName() == "Stage_1_2" && s != nullptr && s->IsSetUp();
      },
      15));
  StageManager* second = StageManager::CheckInstance();
  // A new stage stays closed behind its opening card until the open button.
  EXPECT_FALSE(second->Enabled());
  UIOpenClear* opening = Card();
  ASSERT_TRUE(Shown(opening));
  EXPECT_EQ(opening->stageMent->GetText(), LanguageData::LoadStr("start_ment"));
  ASSERT_TRUE(RunUntil([&] { return Shown(opening->button.Get()); }, 5));
  Driver().Tap(opening->button->GetGameObject());
  EXPECT_TRUE(second->Enabled());
  EXPECT_FALSE(Shown(opening));

  // Its menu is its own first dish, not yet learned.
  OrderManager* orders = OrderManager::CheckInstance();
  ASSERT_EQ(orders->currentFoodDataList->size(), 1u);
  EXPECT_EQ(orders->currentFoodDataList->front()->stageNum, 2);
  EXPECT_EQ(orders->currentFoodDataList->front()->foodNum,
            orders->GetStageFoodList().front()->foodNum);
  ASSERT_TRUE(data->SaveGame());
  EXPECT_EQ(h.SavedTree().user->listFoodData->front()->stageNum, 2);
  EXPECT_EQ(h.SavedTree().user->currentGem, gems + 30);

  // A restart reads the save and stands on stage 1-2.
  data = h.Start();
  ASSERT_TRUE(data->all_data.user);
  EXPECT_EQ(data->all_data.user->localNum, 1);
  EXPECT_EQ(data->all_data.user->stageNum, 2);
  EXPECT_EQ(data->all_data.user->currentGem, gems + 30);
  EXPECT_EQ(data->GetCurrentStageData()->stage_num, 2);
}

TEST_F(StageClearScenario, TheSeventhStageOnlyAsksForTheLastStageScreen) {
  MoveTo(1, 7, 20);
  SaveMenu(7, 8, true);
  StageManager* stage = Enter(false);
  const int gems = data->all_data.user->currentGem;
  stage->ClearAction();
  EXPECT_TRUE(Shown(stage->specialUI->stageAlertUI.Get()));
  EXPECT_TRUE(Shown(stage->specialUI->bgBlur.Get()));
  EXPECT_FALSE(Shown(stage->specialUI->rewardBox.Get()));
  EXPECT_EQ(data->all_data.user->currentGem, gems);
  EXPECT_EQ(data->all_data.user->stageNum, 7);
  EXPECT_TRUE(stage->Characters->GetGameObject().ActiveSelf());
  EXPECT_EQ(h.analytics->Count("stage_clear"), 0);
}

TEST_F(StageClearScenario, RewardsAreGrantedAndShownByType) {
  MoveTo(1, 2, 20);
  SaveMenu(2, 1, true);
  StageManager* stage = Enter(false);
  const int gems = data->all_data.user->currentGem;
  stage->RewardAction(2, "12");
  EXPECT_EQ(data->all_data.user->currentGem, gems + 12);
  EXPECT_EQ(Box(stage), (std::pair<std::string, std::string>{"UI/Dia", "x12"}));
  stage->RewardAction(3, "1,2");
  ASSERT_NE(data->GetShopBagByType(1), nullptr);
  EXPECT_EQ(data->GetShopBagByType(1)->quantity, 2);
  EXPECT_EQ(Box(stage).first.rfind("UI/costume/", 0), 0u);
  EXPECT_EQ(Box(stage).second, "x2");
  // A type without a reward grants nothing and shows an empty box.
  stage->RewardAction(7, "5");
  EXPECT_EQ(Box(stage), (std::pair<std::string, std::string>{"", ""}));
  EXPECT_TRUE(stage->specialUI->IsShown());
  EXPECT_EQ(data->all_data.user->currentGem, gems + 12);
  // A malformed value is refused before anything is granted.
  EXPECT_THROW(stage->RewardAction(2, "ten"), std::invalid_argument);
  EXPECT_EQ(data->all_data.user->currentGem, gems + 12);

  EXPECT_EQ(stage->GetRewardPathByTypeValue(2, "10"), "UI/shopDia");
  EXPECT_EQ(stage->GetRewardPathByTypeValue(3, "2,1"), "UI/costume/shopping_icon_2");
  EXPECT_EQ(stage->GetRewardPathByTypeValue(11, ""), "UI/package/pass_img");
  EXPECT_EQ(stage->GetRewardPathByTypeValue(5, "1"), "");
}

}  // namespace
}  // namespace game
