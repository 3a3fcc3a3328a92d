#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/HeadlessRun.h"
#include "data/AdBoostData.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/Toy_Data.h"
#include "core/Decimal.h"
#include "stage/Interect_Object.h"
#include "ui/stage/UIUpgrade.h"
#include "engine/GameObject.h"
#include "engine/UIDriver.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"

namespace game {
namespace {

using testing::DataManagerHarness;

bool Shown(const engine::Component* c) {
  return c != nullptr && c->GetGameObject().ActiveInHierarchy();
}

// A new player in the game as it boots, taught by the tutorial: the auto-player taps the
// bubble's lines and then what the spotlight lights, and nothing else while a step holds
// it. Between steps the coach below plays the part of the player's own progress.
class TutorialScenario : public ::testing::Test {
 protected:
  HeadlessRunOptions Options() {
    HeadlessRunOptions o;
    o.seed = 7;
    o.utcNow = DataManagerHarness::Morning();
    o.print = [this](std::string_view line) { lines.emplace_back(line); };
    return o;
  }

  static TutorialManager* Tutorial() { return TutorialManager::CheckInstance(); }
  static bool Holds() {
    const TutorialManager* t = Tutorial();
    return t != nullptr && t->IsRunningTutorial();
  }
  int Step() const { return data->GetTutorialStep(); }

  // The HUD buttons a set-up at the saved step shows, as the steps reveal them.
  void ExpectHudOfStep(const UIMain& hud, int s) const {
    SCOPED_TRACE(fmt::format("HUD at step {}", s));
    EXPECT_EQ(Shown(hud.dollar.Get() != nullptr ? hud.dollar->GetTransform().Parent() : nullptr),
              s > 0);
    EXPECT_EQ(Shown(hud.Upgrade.Get()), s > 2);
    EXPECT_EQ(Shown(hud.StageInfo.Get()), s > 2);
    EXPECT_EQ(Shown(hud.Option.Get()), s > 2);
    EXPECT_EQ(Shown(hud.Boost.Get()), s > 4);
    EXPECT_EQ(Shown(hud.Toy.Get()), s > 5);
    EXPECT_EQ(Shown(hud.helpBoss.Get()), s > 12);
    EXPECT_EQ(Shown(hud.efficient.Get()), s > 16);
  }

  DataManagerHarness h;
  DataManager* data = nullptr;
  std::vector<std::string> lines;
};

// The player's own progress between steps, sped up: money to spend, a dish levelled to
// where a step begins, the bought upgrades that start the next step, the menu topped up
// once the stage has taught its steps. None of it is a tap: the taps are the pupil's.
class Coach {
 public:
  explicit Coach(DataManager& data) : data_(data) {}

  void Step() {
    StageManager* stage = StageManager::CheckInstance();
    OrderManager* orders = OrderManager::CheckInstance();
    const TutorialManager* tutorial = TutorialManager::CheckInstance();
    if (stage == nullptr || orders == nullptr || !stage->IsSetUp() || !stage->Enabled()) return;
    if (tutorial == nullptr || tutorial->IsRunningTutorial() || stage->IsCleared()) return;
    const Stage_Data* at = data_.GetCurrentStageData();
    if (at == nullptr) return;
    const int s = data_.GetTutorialStep();
    data_.SetUserDollarData(Rich());
    switch (at->stage_num) {
      case 1:
        if (s == 2) LevelDish(*orders, 1, 6);
        if (s == 3) LevelDish(*orders, 1, orders->GetMaxFoodLevel(1));
        if (s >= 4) TopUpMenu(*orders);
        break;
      case 2:
        if (s == 5) BuyUpgradesThenOpenList(*stage, *orders, 3);
        if (s >= 7) TopUpMenu(*orders);
        break;
      case 3:
        if (s == 7) BuyUpgradesThenOpenList(*stage, *orders, 3);
        if (s == 8) BuyUpgradesThenOpenList(*stage, *orders, 9);
        if (s >= 9) TopUpMenu(*orders);
        break;
      case 4:
        if (s == 11) BuyUpgradesThenOpenList(*stage, *orders, 10);
        if (s == 12) BuyUpgradesThenOpenList(*stage, *orders, 18);
        if (s >= 13) TopUpMenu(*orders);
        break;
      case 6:
        if (s == 15) BuyUpgradesThenOpenList(*stage, *orders, 15);
        if (s >= 17) TopUpMenu(*orders);
        break;
      case 7:
        if (s == 18) BuyUpgradesThenOpenList(*stage, *orders, 20);
        break;
      default:
        TopUpMenu(*orders);
        break;
    }
  }

  static CustomNumeric Rich() { return CustomNumeric(Decimal(900), "z"); }

 private:
  // Levels a dish at its station, as its pop-up's button would, up to a level.
  static void LevelDish(OrderManager& orders, int foodNum, int level) {
    StageManager* stage = StageManager::CheckInstance();
    engine::Transform* root = stage != nullptr ? stage->InterObject.Get() : nullptr;
    if (root == nullptr) return;
    for (Interect_Object* station :
         root->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
      if (station->foodNum != foodNum) continue;
      for (int i = 0; i < 200; ++i) {
        std::shared_ptr<Food_Data> dish = orders.GetCurrentFoodData(foodNum);
        if (!dish || dish->foodLevel >= level || !station->UpgradeWorkBench()) break;
      }
    }
  }
  static void TopUpMenu(OrderManager& orders) {
    for (const auto& dish : *orders.currentFoodDataList) {
      dish->isLearn = true;
      dish->foodLevel = orders.GetMaxFoodLevel(dish->foodNum);
    }
  }
  // Buys upgrades in table order until `count` are bought, then shows the list, whose
  // refresh counts them and starts the step that count teaches.
  static void BuyUpgradesThenOpenList(StageManager& stage, OrderManager& orders, int count) {
    int bought = 0;
    for (const auto& up : *orders.listUpgradeData) {
      if (up->isActive) {
        ++bought;
      } else if (bought < count && orders.UpgradeProcess(up, false)) {
        ++bought;
      }
    }
    UIMain* hud = stage.GetMainUI();
    if (hud == nullptr || hud->UpgradeObj.Get() == nullptr) return;
    engine::GameObject& list = hud->UpgradeObj->GetGameObject();
    list.SetActive(false);
    list.SetActive(true);
  }

  DataManager& data_;
};

TEST_F(TutorialScenario, ANewPlayerIsTakenFromStepZeroToNineteenByTappingOnlyWhatIsLit) {
  HeadlessSession session(Options());
  ASSERT_TRUE(session.Boot());
  engine::World& world = session.GetWorld();
  data = DataManager::CheckInstance();
  data->AbGroup = "A";
  ASSERT_EQ(Step(), 0);
  ASSERT_NE(session.GetAutoPlayer(), nullptr);
  session.GetAutoPlayer()->shops = false;
  Coach coach(*data);
  std::map<int, double> reached;
  int last = 0;
  for (int second = 0; second < 3600 && Step() < 19; ++second) {
    world.Advance(1);
    if (Step() != last) {
      last = Step();
      reached[last] = world.GetClock().RealTime();
    }
    coach.Step();
  }
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  for (auto [step, at] : reached) std::printf("step %d at %.1f s\n", step, at);
  {
    TutorialManager* t = Tutorial();
    std::printf("clock %.1f frames %lld tutorial %p running %d played %zu group %s orders %d\n",
                world.GetClock().RealTime(), (long long)world.GetClock().FrameCount(), (void*)t,
                t ? t->IsRunningTutorial() : -1, t ? t->playedSteps.size() : 0,
                data->AbGroup.c_str(),
                StageManager::CheckInstance() ? StageManager::CheckInstance()->Check_Order_Remain() : -1);
  }
  EXPECT_EQ(Step(), 19);
}

}  // namespace
}  // namespace game
