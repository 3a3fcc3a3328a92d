#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/ShoppingBag.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "scenarios/SampleStage.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/UISpecialBanner.h"
#include "ui/stage/UIOpenClear.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIStageDP.h"

namespace game {
namespace {

using testing::Shown;

bool Shown(const engine::GameObject* object) {
  return object != nullptr && object->ActiveInHierarchy();
}
using testing::ShownText;

class StageScreens : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override { Start(); }

  UIStage* Map() const { return h.world->FindObjectOfType<UIStage>(true); }
  UIOpenClear* Card() const { return h.world->FindObjectOfType<UIOpenClear>(true); }
  UIStage* OpenMap() const {
    Map()->GetGameObject().SetActive(true);
    h.world->Tick(1);
    return Map();
  }
  // A resumed stage of location 1 with its menu saved at these levels.
  StageManager* Resume(int stage, const std::vector<std::pair<int, int>>& dishLevels) {
    MoveTo(1, stage, 20);
    for (auto [dish, level] : dishLevels) SaveMenu(stage, dish, true, level);
    return Enter(false);
  }
};

TEST_F(StageScreens, TheMapShowsEarlierCurrentAndLaterStagesAndTheGoalProgress) {
  Resume(3, {{3, 1}, {4, 1}, {5, 1}});
  OrderManager* orders = OrderManager::CheckInstance();
  const int goal = StageManager::CheckInstance()->GetGoalLevel();
  ASSERT_GT(goal, 3);
  UIStage* map = OpenMap();
  ASSERT_EQ(map->listStageDP.size(), 7u);
  EXPECT_EQ(map->focusIdx, 2);
  EXPECT_EQ(map->content->AnchoredPosition().y, 2 * UIStage::kFocusStep);
  EXPECT_EQ(ShownText(map->title.Get()), LanguageData::LoadStr("local_name_1"));

  struct Case {
    int index;
    UIStageDP::Standing standing;
    const char* textKey;
  };
  const Case cases[] = {
      {0, UIStageDP::Standing::Earlier, "clear_ment_2"},
      {1, UIStageDP::Standing::Earlier, "clear_ment_2"},
      {2, UIStageDP::Standing::Current, "clear_condition_ment_1"},
      {3, UIStageDP::Standing::Later, "make_new_product"},
      {6, UIStageDP::Standing::Later, "make_new_product"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    UIStageDP* card = map->listStageDP[c.index].Get();
    EXPECT_EQ(card->GetStanding(), c.standing);
    EXPECT_EQ(card->text->GetText().rfind(LanguageData::LoadStr(c.textKey), 0), 0u);
    switch (c.standing) {
      case UIStageDP::Standing::Earlier:
        EXPECT_TRUE(Shown(card->check.Get()));
        EXPECT_FALSE(Shown(card->dia.Get()));
        EXPECT_FALSE(card->button->Enabled());
        EXPECT_EQ(card->gauge->FillAmount(), 1);
        break;
      case UIStageDP::Standing::Current:
        EXPECT_FLOAT_EQ(card->gauge->FillAmount(), 3.0f / static_cast<float>(goal));
        EXPECT_FALSE(card->button->isTouchEnabled);
        EXPECT_FLOAT_EQ(card->dia->GetColor().a, 0.5f);
        EXPECT_FALSE(Shown(map->guideFinger.Get()));
        break;
      case UIStageDP::Standing::Later:
        EXPECT_TRUE(Shown(card->lockIcon.Get()));
        EXPECT_FALSE(Shown(card->stageIcon.Get()));
        EXPECT_FALSE(card->gauge->GetGameObject().ActiveInHierarchy());
        EXPECT_FALSE(card->button->isTouchEnabled);
        break;
    }
  }
  (void)orders;

  // The gem reward shows its count; a stage without an icon shows the gray notice instead.
  UIStageDP* current = map->listStageDP[2].Get();
  EXPECT_EQ(ShownText(current->dia.Get()), "x50");
  Stage_Data plain = current->sData;
  plain.reward_type = 0;
  current->SetDia(plain, 0.7f);
  EXPECT_FALSE(Shown(current->dia.Get()));
  EXPECT_EQ(ShownText(current->qty.Get()), LanguageData::LoadStr("next_shop"));
  EXPECT_EQ(current->qty->GetColor(), UIStageDP::kNoticeGray);

  // The back key closes the map.
  engine::InputDriver(*h.world).Back();
  h.world->Tick(1);
  EXPECT_FALSE(Shown(map));
}

TEST_F(StageScreens, TheMapAlertClosesItselfAndIgnoresASecondOneMeanwhile) {
  Resume(3, {{3, 1}});
  UIStage* map = OpenMap();
  map->OpenPopup("first");
  map->OpenPopup("second");
  EXPECT_TRUE(Shown(map->alertPopup.Get()));
  EXPECT_EQ(map->alertText->GetComponentInChildren<engine::Text>(true)->GetText(), "first");
  ASSERT_TRUE(RunUntil([&] { return !Shown(map->alertPopup.Get()); }, 4));
  EXPECT_FALSE(map->AlertShowing());
  map->OpenPopup("third");
  EXPECT_EQ(map->alertText->GetComponentInChildren<engine::Text>(true)->GetText(), "third");
}

TEST_F(StageScreens, TheOpeningCardRevealsThreeDishesOnePerThirdOfASecondThenItsButton) {
  MoveTo(1, 3, 20);
  StageManager* stage = Enter(true);
  EXPECT_FALSE(stage->Enabled());
  UIOpenClear* card = Card();
  ASSERT_TRUE(Shown(card));
  EXPECT_TRUE(card->isOpen);
  engine::RectTransform* content = card->scroll->Content();
  ASSERT_TRUE(RunUntil([&] { return Shown(card->scroll.Get()); }, 3));
  const double stripStart = h.world->GetClock().RealTime();
  std::vector<double> added;
  while (content->GetTransform().ChildCount() < 3 &&
         h.world->GetClock().RealTime() - stripStart < 3) {
    const int before = content->GetTransform().ChildCount();
    h.world->Tick(1);
    if (content->GetTransform().ChildCount() > before) {
      added.push_back(h.world->GetClock().RealTime() - stripStart);
    }
    EXPECT_FALSE(Shown(card->button.Get()) && content->GetTransform().ChildCount() < 3);
  }
  ASSERT_EQ(added.size(), 3u);
  // One icon a frame at most, the k-th once a third of a second times k has passed.
  EXPECT_LT(added[0], 0.05);
  EXPECT_NEAR(added[1], 1.0 / 3, 0.05);
  EXPECT_NEAR(added[2], 2.0 / 3, 0.05);
  auto* strip = static_cast<engine::RectTransform*>(&card->scroll->GetTransform());
  EXPECT_EQ(strip->SizeDelta(), (engine::Vector2{300, 100}));
  for (int k = 0; k < 3; ++k) {
    auto* icon = static_cast<engine::RectTransform*>(content->GetTransform().GetChild(k));
    EXPECT_EQ(icon->AnchoredPosition(), (engine::Vector2{k * 100.0f + 50, 50}));
  }
  h.world->Tick(1);
  ASSERT_TRUE(Shown(card->button.Get()));
  EXPECT_EQ(ShownText(card->button.Get()), LanguageData::LoadStr("open_shop"));
  engine::UIDriver(*h.world).Tap(card->button->GetGameObject());
  EXPECT_TRUE(stage->Enabled());
  EXPECT_FALSE(Shown(card));
}

TEST_F(StageScreens, StripDurationsAndTheFourthStagesBagRecord) {
  EXPECT_EQ(UIOpenClear::StripSeconds(3), 1.0f);
  EXPECT_EQ(UIOpenClear::StripSeconds(5), 1.0f);
  EXPECT_EQ(UIOpenClear::StripSeconds(7), 1.5f);
  EXPECT_EQ(UIOpenClear::StripSeconds(11), 1.8f);

  MoveTo(1, 4, 20);
  ASSERT_EQ(data->GetShopBagByType(1), nullptr);
  Enter(true);
  ASSERT_NE(data->GetShopBagByType(1), nullptr);
  EXPECT_EQ(data->GetShopBagByType(1)->quantity, 0);
}

TEST_F(StageScreens, ABannerWhileOneShowsIsDroppedAndThePictureKeepsItsLastPlace) {
  StageManager* stage = Resume(3, {{3, 1}});
  auto* banner = h.world->FindObjectOfType<UISpecialBanner>(true);
  ASSERT_NE(banner, nullptr);
  StageManager::BannerRequest first;
  first.titleKey = "eff_item_1";
  first.imagePath = "UI/Dia";
  first.subKey = "eff_op_explain_1_2";
  first.remainTime = 1;
  StageManager::BannerRequest second = first;
  second.titleKey = "eff_item_2";
  stage->bannerRequests.push_back(first);
  stage->bannerRequests.push_back(second);
  h.world->Tick(1);
  EXPECT_TRUE(Shown(banner->banner.Get()));
  EXPECT_EQ(ShownText(banner->title.Get()), LanguageData::LoadStr("eff_item_1"));
  EXPECT_TRUE(Shown(banner->dotLine.Get()));
  ASSERT_TRUE(RunUntil([&] { return !Shown(banner->banner.Get()); }, 4));
  // The second request was dropped, not kept for later.
  h.world->Tick(5);
  EXPECT_FALSE(Shown(banner->banner.Get()));

  // The help character's leave banner: one line, no sub-text, its picture moved.
  banner->OpenBanner("god_work_out_3", false, "UI/Dia", "", 1.5f, engine::Vector2{0, -53});
  EXPECT_EQ(ShownText(banner->middleText.Get()), LanguageData::LoadStr("god_work_out_3"));
  EXPECT_FALSE(Shown(banner->title.Get()));
  EXPECT_FALSE(Shown(banner->dotLine.Get()));
  EXPECT_FALSE(Shown(banner->subText.Get()));
  ASSERT_TRUE(RunUntil([&] { return !banner->Showing(); }, 4));
  banner->OpenBanner("eff_item_1", "UI/Dia", "eff_op_explain_1_2", 1);
  auto* picture = static_cast<engine::RectTransform*>(&banner->titleImg->GetTransform());
  EXPECT_EQ(picture->AnchoredPosition(), (engine::Vector2{0, -53}));
}

}  // namespace
}  // namespace game
