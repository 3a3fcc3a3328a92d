#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"

namespace game {
namespace {

class RewardFlightTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override { Start(); }
  int Flying() const {
    int n = 0;
    for (const auto& icon : stage->effectPool) n += icon->ActiveSelf() ? 1 : 0;
    return n;
  }
  StageManager* stage = nullptr;
};

TEST_F(RewardFlightTest, IconsFromAWorldObjectStartAtItsScreenPointLandOnTheCounterAndAreReused) {
  MoveTo(1, 2, 20);
  SaveMenu(2, 1, true);
  stage = Enter(false);
  UIMain* hud = stage->GetMainUI();
  ASSERT_NE(hud, nullptr);
  engine::Transform* table = stage->Tables->GetChild(0);
  engine::Transform* counter = hud->GetEffectTarget(0);
  ASSERT_NE(counter, nullptr);

  stage->MakeVezierEffect(10, counter, table, 2);
  ASSERT_EQ(stage->effectPool.size(), 2u);
  EXPECT_EQ(Flying(), 2);
  // A world start is turned into a screen point: the icons are screen elements.
  const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(table->Position());
  const engine::Vector3 at = stage->effectPool[0]->GetTransform().Position();
  EXPECT_NEAR(at.x, screen.x, 60);
  EXPECT_NEAR(at.y, screen.y, 60);

  // A gem flight lasts 1.0 to 1.4 s and ends on the counter, hidden and free again.
  h.world->Advance(1.5);
  EXPECT_EQ(Flying(), 0);
  const engine::Vector3 end = stage->effectPool[1]->GetTransform().Position();
  EXPECT_NEAR(end.x, counter->Position().x, 0.01);
  EXPECT_NEAR(end.y, counter->Position().y, 0.01);

  // Hidden icons are reused first; only the rest are made.
  stage->MakeVezierEffectUI(CustomNumeric(), hud->GetEffectTarget(CustomNumeric()), counter, 3);
  EXPECT_EQ(stage->effectPool.size(), 3u);
  EXPECT_EQ(Flying(), 3);
  // Nothing for no icons or without a target.
  stage->MakeVezierEffect(10, counter, table, 0);
  stage->MakeVezierEffect(10, nullptr, table, 4);
  EXPECT_EQ(stage->effectPool.size(), 3u);
}

TEST_F(RewardFlightTest, TheUpdateRewardsConfirmFliesFiveGemsAndClosesTheBox) {
  MoveTo(1, 2, 20);
  SaveMenu(2, 1, true);
  stage = Enter(false);
  const int gems = data->GetCurrentGem();
  stage->OpenUpdateRewardPopup();
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  ASSERT_TRUE(box->IsShown());
  engine::UIDriver(*h.world).Tap(box->buttonConfirm->GetGameObject());
  EXPECT_FALSE(box->IsShown());
  EXPECT_EQ(Flying(), 5);
  // The gems come with the version check, not with the box.
  EXPECT_EQ(data->GetCurrentGem(), gems);
}

}  // namespace
}  // namespace game
