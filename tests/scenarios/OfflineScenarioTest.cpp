#include <gtest/gtest.h>

#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "engine/Image.h"
#include "engine/InputDriver.h"
#include "engine/UIDriver.h"
#include "scenarios/BootScenario.h"
#include "stage/StageManager.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/UIBusinessTrip.h"
#include "ui/special/UISpecial.h"
#include "ui/special/UI_offline.h"

namespace game {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using testing::BootScenario;

class OfflineScenario : public BootScenario {
 protected:
  // From the title into the saved stage; the stage manager of that stage.
  StageManager* EnterStage() {
    EXPECT_TRUE(RunUntil([&] { return PromptShown(); }, 5.0));
    TapScreen();
    EXPECT_TRUE(RunUntil([&] { return Scene() == "Stage_2_3"; }, 2.0));
    return StageManager::CheckInstance();
  }
  void Restart(DateTime at) {
    h.world.reset();
    h.InstallServices();
    engine::Services::SetAudio(audio);
    Boot(at);
  }
  static bool Shown(const engine::Component* part) {
    return part != nullptr && part->GetGameObject().ActiveInHierarchy();
  }
  DataManager* Data() const { return h.world->FindObjectOfType<DataManager>(); }
  CustomNumeric Money() const { return *Data()->GetUserDollarData(); }
  void Tap(const engine::Component* part) const {
    engine::UIDriver(*h.world).Tap(part->GetGameObject());
  }
};

// A returning player: the day's business trip first, then the hour away; quit, two hours
// later the offline pop-up pays the capped two hours, once.
TEST_F(OfflineScenario, ARestartTwoHoursLaterShowsTheOfflineEarningsAndPaysThemOnce) {
  WriteSavedPlayer(/*termsAccepted=*/true);
  All_Data saved = h.SavedTree();
  Food_Data& dish = *saved.user->listFoodData->front();
  dish.foodLevel = 2;  // a stage that has sold earns offline
  dish.makeTime = 6;
  *dish.sellPrice = Extensions::ToNumeric("150");
  h.WriteSave(saved);

  Boot();
  StageManager* stage = EnterStage();
  ASSERT_NE(stage, nullptr);
  UISpecial* host = stage->specialUI.Get();
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(Shown(host->businessTrip.Get()));
  EXPECT_FALSE(Shown(host->offlineUI.Get()));
  const int gems = Data()->GetCurrentGem();
  Tap(host->businessTrip->buttonConfirm.Get());
  EXPECT_EQ(Data()->GetCurrentGem(), gems + 12);
  ASSERT_TRUE(Shown(host->offlineUI.Get()));
  Tap(host->offlineUI->buttonClose.Get());
  EXPECT_FALSE(host->IsShown());
  h.world->Advance(60.0);
  const DateTime quitAt = h.world->GetClock().UtcNow();
  h.world->Quit();

  Restart(quitAt + TimeSpan::FromHours(2));
  stage = EnterStage();
  ASSERT_NE(stage, nullptr);
  host = stage->specialUI.Get();
  ASSERT_NE(host, nullptr);
  // The trip is taken for today: the earnings come at once.
  EXPECT_FALSE(Shown(host->businessTrip.Get()));
  UI_offline* offline = host->offlineUI.Get();
  ASSERT_TRUE(Shown(offline));
  // Two hours and the title's wait, capped at the 7200 s of the sample data.
  EXPECT_EQ(offline->_minTime, 7200);
  EXPECT_FLOAT_EQ(offline->time->FillAmount(), 1.0f);
  CustomNumeric expected;
  const SaveList<Food_Data> menu = Data()->GetUserDataList<Food_Data>();
  for (const auto& record : *menu) {
    ASSERT_GT(record->makeTime, 0);
    expected = expected + *record->sellPrice * (7200.0f / static_cast<float>(record->makeTime));
  }
  EXPECT_EQ(expected.ToString(), "180a");  // 150 a dish, one every 6 s, for two hours
  EXPECT_EQ(offline->price->GetText(), expected.ToString());

  // The back key does not ask to quit over the pop-up.
  engine::InputDriver(*h.world).Back();
  EXPECT_FALSE(CommonPopupBase::CheckInstance()->IsShown());

  int dishes = 0;
  engine::ScopedSubscription served =
      stage->DishServed.Add([&](const CustomNumeric&) { ++dishes; });
  const CustomNumeric before = Money();
  Tap(offline->buttonClose.Get());
  ASSERT_EQ(dishes, 0);
  EXPECT_EQ((Money() - before).ToString(), expected.ToString());
  EXPECT_FALSE(host->IsShown());
  EXPECT_FALSE(stage->offlineEarnings.shown);

  // Paid once: neither a short pause nor a quick restart pays it again.
  const CustomNumeric paid = Money();
  h.world->SetPaused(true);
  h.world->Advance(30.0);
  h.world->SetPaused(false);
  h.world->Tick();
  EXPECT_FALSE(host->IsShown());
  const DateTime secondQuit = h.world->GetClock().UtcNow();
  h.world->Quit();
  Restart(secondQuit + TimeSpan::FromSeconds(10));
  stage = EnterStage();
  ASSERT_NE(stage, nullptr);
  EXPECT_FALSE(stage->specialUI->IsShown());
  EXPECT_FALSE(stage->offlineEarnings.shown);
  EXPECT_GE(Money(), paid);
}

}  // namespace
}  // namespace game
