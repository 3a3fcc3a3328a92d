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
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/UIEfficient.h"
#include "ui/shop/UIManagement.h"
#include "ui/stage/UIStage.h"
#include "data/Efficient.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"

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
// The rows of the toy and boost screens and the location pass, which the HUD's stand-ins
// do not have yet: each is a button on the stand-in's panel that does what the screen's row
// will do (the purchase, and the tutorial slots the screen fills and empties), so that the
// pupil still taps it where the spotlight shows it.
class MissingRows {
 public:
  void Step(engine::World& world) {
    TutorialManager* t = TutorialManager::CheckInstance();
    StageManager* stage = StageManager::CheckInstance();
    UIMain* hud = stage != nullptr ? stage->GetMainUI() : nullptr;
    DataManager* data = DataManager::CheckInstance();
    if (t == nullptr || hud == nullptr || data == nullptr) return;
    const int s = data->GetTutorialStep();
    engine::Ref<TutorialManager> tut(t);
    if (Shown(hud->ToyObj.Get()) && (s == 5 || (s == 8 && t->IsRunningTutorial()))) {
      const bool first = s == 5;
      engine::Transform* panel = Panel(hud->ToyObj->GetTransform());
      const std::string name = first ? "toyRow_0" : "toyRow_1";
      if (panel != nullptr && !Has(*panel, name) && !Owns(*data, first)) {
        UIMenuButton* row = ui::Button(*panel, name, "buy",
                                       ui::Place::Centre({600, 120}, {0, first ? 200.f : 40.f}));
        row->SetAction([tut, first, row] {
          DataManager* d = DataManager::CheckInstance();
          d->AddUserData<Toy_Data>(std::make_shared<Toy_Data>(
              first ? Toy_Data{Toy_Type::Tip_Percent, 1, 12} : Toy_Data{Toy_Type::Ad_Gem, 1, 11}));
          if (TutorialManager* m = tut.Get()) m->targets[first ? 4 : 3] = nullptr;
          row->GetGameObject().SetActive(false);
        });
        t->targets[first ? 4 : 3] = &row->GetTransform();
        t->targets[first ? 16 : 7] = &row->GetTransform();
      }
    }
    if (Shown(hud->EfficientObj.Get()) && s == 16) {
      engine::Transform* panel = Panel(hud->EfficientObj->GetTransform());
      std::shared_ptr<Efficient> item = data->GetUserEfficientData(3);
      if (panel != nullptr && !Has(*panel, "boostRow_3") && item && item->count > 0) {
        UIMenuButton* row = ui::Button(*panel, "boostRow_3", "use", ui::Place::Centre({600, 120}));
        row->SetAction([tut, row] {
          if (auto it = DataManager::CheckInstance()->GetUserEfficientData(3)) --it->count;
          if (TutorialManager* m = tut.Get()) m->targets[3] = nullptr;
          row->GetGameObject().SetActive(false);
        });
        t->targets[3] = &row->GetTransform();
      }
    }
    if (s == 17 && t->IsRunningTutorial()) Pass(world, *hud, *t);
  }

 private:
  static engine::Transform* Panel(engine::Transform& screen) {
    for (engine::Transform* c : screen.Children()) {
      if (c->GetGameObject().Name() == "panel") return c;
    }
    return nullptr;
  }
  static bool Has(engine::Transform& parent, const std::string& name) {
    for (engine::Transform* c : parent.Children()) {
      if (c->GetGameObject().Name() == name) return true;
    }
    return false;
  }
  static bool Owns(DataManager& data, bool tipToy) {
    const Toy_Type type = tipToy ? Toy_Type::Tip_Percent : Toy_Type::Ad_Gem;
    return data.GetUserData<Toy_Data>([type](const Toy_Data& x) { return x.type == type; }) !=
           nullptr;
  }
  // The map's pass button, the pass with its first row, the row's reward and its close.
  void Pass(engine::World& world, UIMain& hud, TutorialManager& t) {
    UIStage* map = hud.StageObj.Get();
    if (map == nullptr || passBuilt_) return;
    passBuilt_ = true;
    UIMenuButton* mapClose = map->closeButton.Get();
    engine::Transform* panel = mapClose != nullptr ? mapClose->GetTransform().Parent() : nullptr;
    if (panel == nullptr) return;
    engine::Transform& screens = *hud.GetTransform().Parent();
    engine::RectTransform* pass = ui::Node(screens, "LocationPass");
    ui::Dim(*pass);
    engine::Image* body = ui::Panel(*pass, "panel", ui::Place::Centre({900, 1100}));
    UIMenuButton* row = ui::Button(body->GetTransform(), "passRow_0", "claim",
                                   ui::Place::Centre({600, 120}));
    engine::Image* reward = ui::Panel(body->GetTransform(), "reward", ui::Place::Centre({600, 400}));
    UIMenuButton* take = ui::Button(reward->GetTransform(), "ok", "ok", ui::Place::Bottom({300, 96}, 20));
    engine::RectTransform* done = ui::Node(body->GetTransform(), "claimed");
    reward->GetGameObject().SetActive(false);
    done->GetGameObject().SetActive(false);
    pass->GetGameObject().SetActive(false);
    UIMenuButton* open = ui::Button(*panel, "passButton", "pass",
                                    ui::Place::Bottom({300, 96}, 120));
    engine::Ref<TutorialManager> tut(&t);
    open->SetAction([tut, pass, row] {
      pass->GetGameObject().SetActive(true);
      if (TutorialManager* m = tut.Get()) m->targets[3] = &row->GetTransform();
    });
    row->SetAction([reward] { reward->GetGameObject().SetActive(true); });
    take->SetAction([reward, done] {
      reward->GetGameObject().SetActive(false);
      done->GetGameObject().SetActive(true);
    });
    t.targets[2] = &open->GetTransform();
    t.targets[4] = &reward->GetTransform();
    t.targets[5] = &take->GetTransform();
    t.targets[6] = done;
    (void)world;
  }
  bool passBuilt_ = false;
};

bool Holds() {
  const TutorialManager* t = TutorialManager::CheckInstance();
  return t != nullptr && t->IsRunningTutorial();
}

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
    StageManager* stage = StageManager::CheckInstance();
    if (engine::Transform* root = stage != nullptr ? stage->InterObject.Get() : nullptr) {
      for (Interect_Object* station :
           root->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
        if (!station->isLearn) station->UpgradeWorkBench();
      }
    }
    for (const auto& dish : *orders.currentFoodDataList) {
      dish->isLearn = true;
      dish->foodLevel = orders.GetMaxFoodLevel(dish->foodNum);
    }
  }
  // With the list shown, buys upgrades in table order until `count` are bought: the
  // purchase that makes the count starts the step it teaches, or the list's refresh does.
  static void BuyUpgradesThenOpenList(StageManager& stage, OrderManager& orders, int count) {
    UIMain* hud = stage.GetMainUI();
    if (hud == nullptr || hud->UpgradeObj.Get() == nullptr) return;
    engine::GameObject& list = hud->UpgradeObj->GetGameObject();
    list.SetActive(true);
    int bought = 0;
    for (const auto& up : *orders.listUpgradeData) {
      if (up->isActive) {
        ++bought;
      } else if (bought < count && orders.UpgradeProcess(up, true)) {
        ++bought;
      }
    }
    if (Holds()) return;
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
  MissingRows rows;
  std::map<int, double> reached;
  int last = 0;
  for (int second = 0; second < 3600 && Step() < 19; ++second) {
    world.Advance(1);
    if (Step() != last) {
      last = Step();
      reached[last] = world.GetClock().RealTime();
    }
    coach.Step();
    rows.Step(world);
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
    StageManager* sm = StageManager::CheckInstance();
    std::printf("enabled %d goal %d cleared %d goalLevel %d scene %s\n", sm->Enabled(), sm->IsGoalReached(), sm->IsCleared(), sm->GetGoalLevel(), world.ActiveSceneName().c_str());
  }
  EXPECT_EQ(Step(), 19);
}

}  // namespace
}  // namespace game
