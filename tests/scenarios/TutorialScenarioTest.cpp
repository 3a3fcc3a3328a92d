#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/HeadlessRun.h"
#include "core/Decimal.h"
#include "data/AdBoostData.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/Efficient.h"
#include "data/LanguageData.h"
#include "data/Toy_Data.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "engine/UIFinder.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "tutorial/CustomUnmask.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UICostume.h"
#include "ui/shop/UIEfficient.h"
#include "ui/shop/UIManagement.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIUpgrade.h"
#include "ui/stage/UIUpgradeDP.h"

namespace game {
namespace {

using testing::DataManagerHarness;

bool Shown(const engine::Component* c) {
  return c != nullptr && c->GetGameObject().ActiveInHierarchy();
}

bool Holds() {
  const TutorialManager* t = TutorialManager::CheckInstance();
  return t != nullptr && t->IsRunningTutorial();
}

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
        // Outside group A, step 4 waits for the player to open the first bench's cover.
        if (s == 4 && data_.AbGroup != "A") {
          LearnEveryDish();
          stage->OpenAllCovers();
        }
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
        // A stage that sells nothing has no ten minutes of income for boost item 3 to pay;
        // step 16 let go of such a stage comes back with the next purchase.
        if (s == 15 || (s == 16 && learnOnTheDriveThrough)) {
          if (learnOnTheDriveThrough) {
            LearnEveryDish();
            stage->OpenAllCovers();
          }
          BuyUpgradesThenOpenList(*stage, *orders, 15);
        }
        if (s >= 17) TopUpMenu(*orders);
        break;
      case 7:
        // The player shuts the pass and the map the pass step leaves open first.
        if (s == 18 && !Shown(stage->GetMainUI()->StageObj.Get()))
          BuyUpgradesThenOpenList(*stage, *orders, 20);
        break;
      default:
        TopUpMenu(*orders);
        break;
    }
  }

  static CustomNumeric Rich() { return CustomNumeric(Decimal(900), "z"); }

  // Off: the drive-through's upgrades are bought with no dish learned there.
  bool learnOnTheDriveThrough = true;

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
  static void LearnEveryDish() {
    StageManager* stage = StageManager::CheckInstance();
    if (engine::Transform* root = stage != nullptr ? stage->InterObject.Get() : nullptr) {
      for (Interect_Object* station :
           root->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
        if (!station->isLearn) station->UpgradeWorkBench();
      }
    }
  }
  static void TopUpMenu(OrderManager& orders) {
    LearnEveryDish();
    for (const auto& dish : *orders.currentFoodDataList) {
      dish->isLearn = true;
      dish->foodLevel = orders.GetMaxFoodLevel(dish->foodNum);
    }
  }
  // With the list shown, buys upgrades in table order until `count` are bought, each as its
  // row's buy button does (which leaves the tutorial's triggers to the list's refresh): the
  // purchase that makes the count starts the step it teaches, or the list's next refresh does.
  static void BuyUpgradesThenOpenList(StageManager& stage, OrderManager& orders, int count) {
    UIMain* hud = stage.GetMainUI();
    UIUpgrade* list = hud != nullptr ? hud->UpgradeObj.Get() : nullptr;
    if (list == nullptr) return;
    // A screen a step left open is shut by the pupil before the list can be reached.
    if (Shown(hud->CostumeObj.Get())) return;
    list->GetGameObject().SetActive(true);
    for (const auto& up : *orders.listUpgradeData) {
      const auto bought =
          std::count_if(orders.listUpgradeData->begin(), orders.listUpgradeData->end(),
                        [](const auto& row) { return row->isActive; });
      if (Holds() || bought >= count) break;
      if (up->isActive) continue;
      UIMenuButton* buy = nullptr;
      for (const engine::Ref<UIUpgradeDP>& row : list->_listDp) {
        if (row.Get() != nullptr && row->upData == up) buy = row->button.Get();
      }
      ASSERT_NE(buy, nullptr) << "the list shows no row for " << up->upgradeName.value_or("?");
      buy->UpgradeProcess();
    }
    if (Holds()) return;
    list->GetGameObject().SetActive(false);
    list->GetGameObject().SetActive(true);
  }

  DataManager& data_;
};

// A new player in the game as it boots, taught by the tutorial: the auto-player taps the
// bubble's lines and then what the spotlight lights, and nothing else while a step holds
// it. Between steps the coach plays the part of the player's own progress.
class TutorialScenario : public ::testing::Test {
 protected:
  HeadlessRunOptions Options(engine::TimeSpan later = engine::TimeSpan::Zero) {
    HeadlessRunOptions o;
    o.seed = seed;
    o.utcNow = DataManagerHarness::Morning() + later;
    o.print = [this](std::string_view line) { lines.emplace_back(line); };
    return o;
  }
  // Boots the game on the harness's data directory; the auto-player only plays the
  // tutorial and the stage's cards.
  void Boot(engine::TimeSpan later = engine::TimeSpan::Zero) {
    // The group a new player is put in is kept in the settings; a stored one is kept.
    if (engine::Services::GetSettings().GetString(DataManager::kAbGroupKey).empty()) {
      engine::Services::GetSettings().SetString(DataManager::kAbGroupKey, group);
    }
    session = std::make_unique<HeadlessSession>(Options(later));
    ASSERT_TRUE(session->Boot());
    data = DataManager::CheckInstance();
    ASSERT_NE(session->GetAutoPlayer(), nullptr);
    session->GetAutoPlayer()->shops = false;
    coach = std::make_unique<Coach>(*data);
  }
  // Quits as the game does (which saves) and starts it again a minute later.
  void Restart() {
    session->Quit();
    coach.reset();
    session.reset();
    h.InstallServices();
    Boot(engine::TimeSpan::FromMinutes(1));
  }
  // What the run said, for a failure's story (the bubble's taps left out).
  void TearDown() override {
    if (!HasFailure()) return;
    std::vector<std::string> told;
    for (const std::string& l : lines) {
      if (l.find("bubble") == std::string::npos) told.push_back(l);
    }
    const std::size_t from = told.size() > 60 ? told.size() - 60 : 0;
    for (std::size_t i = from; i < told.size(); ++i) std::printf("%s\n", told[i].c_str());
    if (data != nullptr) std::printf("saved step %d\n", Step());
  }
  engine::World& World() { return session->GetWorld(); }
  int Step() const { return data->GetTutorialStep(); }
  static UIMain* Hud() {
    StageManager* stage = StageManager::CheckInstance();
    return stage != nullptr && stage->IsSetUp() && stage->Enabled() ? stage->GetMainUI() : nullptr;
  }

  // One simulated second of play: the pupil's taps, then the coach's part between steps.
  void Second() {
    World().Advance(1);
    coach->Step();
    if (UIMain* hud = Hud(); hud != nullptr && !Holds() && checkedHud.insert(Step()).second) {
      ExpectHudOfStep(*hud, Step());
    }
  }
  // Plays until the tutorial is over, or until `until` says so; false on running out of
  // simulated time.
  bool PlayUntil(const std::function<bool()>& until, int seconds = 600) {
    for (int t = 0; t < seconds; ++t) {
      if (until()) return true;
      Second();
    }
    return until();
  }
  // The same, frame by frame, for what a second would go past.
  bool TickUntil(const std::function<bool()>& until, int seconds = 120) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (until()) return true;
      World().Tick();
      if (frame % 60 == 59) coach->Step();
    }
    return until();
  }
  bool TutorialOver() const { return Step() == 19 && !Holds(); }

  // Between steps the HUD shows exactly what a set-up at the saved step shows: the steps
  // themselves reveal each button as they teach it.
  static void ExpectHudOfStep(const UIMain& hud, int s) {
    SCOPED_TRACE(fmt::format("HUD between steps at step {}", s));
    const engine::Text* money = hud.dollar.Get();
    EXPECT_EQ(
        money != nullptr && money->GetTransform().Parent()->GetGameObject().ActiveInHierarchy(),
        s > 0);
    EXPECT_EQ(Shown(hud.Upgrade.Get()), s > 2);
    EXPECT_EQ(Shown(hud.StageInfo.Get()), s > 2);
    EXPECT_EQ(Shown(hud.Option.Get()), s > 2);
    EXPECT_EQ(Shown(hud.Boost.Get()), s > 4);
    EXPECT_EQ(Shown(hud.Toy.Get()), s > 5);
    EXPECT_EQ(Shown(hud.helpBoss.Get()), s > 12);
    EXPECT_EQ(Shown(hud.efficient.Get()), s > 16);
  }

  bool Owns(Toy_Type type) const {
    return data->GetUserData<Toy_Data>([type](const Toy_Data& t) { return t.type == type; }) !=
           nullptr;
  }
  bool AdBoostRuns() const {
    auto boost = data->GetUserAdData<AdBoostData>();
    return boost != nullptr && boost->endTime > session->GetWorld().GetClock().UtcNow();
  }
  int Count(std::string_view part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  std::string group = "A";
  std::uint64_t seed = 7;
  DataManagerHarness h;
  std::unique_ptr<HeadlessSession> session;
  std::unique_ptr<Coach> coach;
  DataManager* data = nullptr;
  std::set<int> checkedHud;
  std::vector<std::string> lines;
};

TEST_F(TutorialScenario, ANewPlayerIsTakenFromStepZeroToNineteenByTappingOnlyWhatIsLit) {
  Boot();
  ASSERT_EQ(data->AbGroup, "A");
  ASSERT_EQ(Step(), 0);
  ASSERT_EQ(World().ActiveSceneName(), "Stage_1_1");

  // Step 0 lights the first station's furniture and asks for it, after the bubble.
  ASSERT_TRUE(TickUntil([] {
    const TutorialManager* t = TutorialManager::CheckInstance();
    return t != nullptr && t->LitTarget() != nullptr;
  }));
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  EXPECT_EQ(tutorial->LitTarget(), tutorial->targets[0].Get());
  EXPECT_GT(Count("tapped the tutorial's bubble"), 0);

  // The first upgrade of step 2 is free.
  ASSERT_TRUE(PlayUntil([&] { return Step() == 3; }));
  OrderManager* orders = OrderManager::CheckInstance();
  const int freeRows = static_cast<int>(std::count_if(
      orders->listUpgradeData->begin(), orders->listUpgradeData->end(), [](const auto& up) {
        return up->isActive && up->price && up->price->NumericPart().IsZero();
      }));
  EXPECT_EQ(freeRows, 1);

  // Step 4 starts the ad boost without an ad; step 5 buys the tip toy; step 6 the tip.
  ASSERT_TRUE(PlayUntil([&] { return Step() >= 6 && !Holds(); }));
  EXPECT_EQ(World().ActiveSceneName(), "Stage_1_2");
  EXPECT_TRUE(AdBoostRuns());
  EXPECT_TRUE(Owns(Toy_Type::Tip_Percent));
  EXPECT_FALSE(Owns(Toy_Type::Ad_Gem));

  // Step 8: the ad-gem toy and the roaming reward taken while the step runs.
  ASSERT_TRUE(PlayUntil([&] { return Step() == 9 && !Holds(); }));
  EXPECT_TRUE(Owns(Toy_Type::Ad_Gem));

  // Step 15 hands over boost item 3, which step 16 has the player use.
  ASSERT_TRUE(PlayUntil([&] { return Step() == 16 && Holds(); }));
  ASSERT_NE(data->GetUserEfficientData(3), nullptr);
  EXPECT_EQ(data->GetUserEfficientData(3)->count, 1);
  ASSERT_TRUE(PlayUntil([&] { return TutorialOver(); }));
  EXPECT_EQ(data->GetUserEfficientData(3)->count, 0);
  EXPECT_EQ(World().ActiveSceneName(), "Stage_1_7");
  // Step 17 went through the map's pass button and the pass, which the pupil then shut.
  EXPECT_EQ(Count("the close button of the location pass"), 1);
  // Step 10 went through the wardrobe's first costume and its pop-up, and the pupil shut the
  // wardrobe the step left open.
  EXPECT_EQ(Count("tapped the lit costume_dp"), 1);
  EXPECT_EQ(Count("tapped the close button of UICostume"), 1);

  // Every step from 0 to 18 but the two empty ones ran its script, and the HUD was checked
  // between the steps.
  EXPECT_EQ(h.analytics->Count("tutorial_progress"), 19);
  for (int s : {1, 4, 7, 9, 13, 17, 19}) EXPECT_TRUE(checkedHud.count(s)) << s;
  // The pupil tapped nothing the tutorial did not light.
  const AutoPlayer::Tally& tally = session->GetAutoPlayer()->GetTally();
  EXPECT_GT(tally.litTaps, 30);
  EXPECT_EQ(tally.upgrades + tally.learned + tally.levelled + tally.tips, 0);
}

TEST_F(TutorialScenario, DuringAStepATapOutsideTheSpotlightChangesNothingAndTheLitOneGoesOn) {
  Boot();
  UIMain* hud = nullptr;
  TutorialManager* tutorial = nullptr;
  // Frame by frame, so the test's finger comes before the pupil's.
  ASSERT_TRUE(TickUntil([&] {
    hud = Hud();
    tutorial = TutorialManager::CheckInstance();
    return hud != nullptr && tutorial != nullptr && Step() == 2 &&
           tutorial->LitTarget() == &hud->Upgrade->GetTransform();
  })) << "step 2 never lit the upgrade button";
  session->GetAutoPlayer()->paused = true;
  const std::string money = data->GetCurrentDollar();
  engine::UIDriver finger(World());
  struct Elsewhere {
    const char* what;
    const engine::GameObject* at;
  };
  StageManager* stage = StageManager::CheckInstance();
  Interect_Object* station =
      stage->InterObject->GetGameObject().GetComponentInChildren<Interect_Object>();
  const std::vector<Elsewhere> taps{
      {"the costume button", &hud->Costume->GetGameObject()},
      {"the station's furniture", &station->Furnitures[0]->GetGameObject()},
      {"the money counter", &hud->dollar->GetGameObject()}};
  for (const Elsewhere& tap : taps) {
    SCOPED_TRACE(tap.what);
    std::optional<engine::Vector2> at = engine::UIFinder::ScreenPoint(*tap.at);
    ASSERT_TRUE(at.has_value());
    finger.TapAt(*at);
    finger.Advance(0.5);
    EXPECT_EQ(Step(), 2);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(tutorial->LitTarget(), &hud->Upgrade->GetTransform());
    EXPECT_FALSE(Shown(hud->CostumeObj.Get()));
    EXPECT_FALSE(Shown(hud->UpgradeObj.Get()));
    EXPECT_FALSE(station->menuInfo->ActiveInHierarchy());
    EXPECT_EQ(data->GetCurrentDollar(), money);
  }
  // The lit button itself opens the list, and the step goes on to its first row.
  finger.Tap(hud->Upgrade->GetGameObject());
  finger.Advance(1);
  EXPECT_TRUE(Shown(hud->UpgradeObj.Get()));
  session->GetAutoPlayer()->paused = false;
  EXPECT_TRUE(PlayUntil([&] { return Step() == 3; }, 60));
}

TEST_F(TutorialScenario, QuittingInTheMiddleOfAStepResumesAtTheSavedStep) {
  Boot();
  // Step 5 runs on the second stage, with step 5 saved by step 4.
  ASSERT_TRUE(PlayUntil([&] { return Step() == 5 && Holds(); }));
  ASSERT_EQ(World().ActiveSceneName(), "Stage_1_2");
  ASSERT_FALSE(Owns(Toy_Type::Tip_Percent));
  Restart();
  EXPECT_EQ(Step(), 5);
  EXPECT_EQ(World().ActiveSceneName(), "Stage_1_2");
  // Nothing replays at the start: the next purchases play step 5 again, and the tutorial
  // goes on from there.
  EXPECT_FALSE(Holds());
  if (UIMain* hud = Hud()) ExpectHudOfStep(*hud, 5);
  ASSERT_TRUE(PlayUntil([&] { return Step() >= 7 && !Holds(); }));
  EXPECT_TRUE(Owns(Toy_Type::Tip_Percent));
}

// A picture of a step is taken at the step's first spotlight with its words, whichever the
// group: a single-line bubble takes no tap, the first steps come before a minute is out, and a
// step with no spotlight is pictured once it has ended. The player plays on between holds.
TEST_F(TutorialScenario, APlayerIsHeldAtAStepsFirstLitWordsInEitherGroup) {
  struct Hold {
    int step;
    const char* lit;
  };
  struct Run {
    const char* group;
    std::vector<Hold> holds;
  };
  for (const Run& run : {Run{"A", {{1, "Furniture0"}, {2, "Upgrade"}, {7, ""}}},
                         Run{"B", {{3, "Gift"}, {4, "Boost"}}}}) {
    std::filesystem::remove(h.dir.Path() / std::string(DataManager::kSaveFile));
    h.InstallServices();
    engine::Services::GetSettings().SetString(DataManager::kAbGroupKey, run.group);
    HeadlessSession played(Options());
    ASSERT_TRUE(played.Boot());
    for (const Hold& hold : run.holds) {
      SCOPED_TRACE(fmt::format("group {} step {}", run.group, hold.step));
      std::string why;
      ASSERT_TRUE(played.HoldAtTutorialStep(hold.step, HeadlessSession::kTutorialSeconds, &why))
          << why;
      const TutorialManager* t = TutorialManager::CheckInstance();
      ASSERT_NE(t, nullptr);
      if (*hold.lit == '\0') {
        EXPECT_FALSE(t->IsRunningTutorial());
        EXPECT_GT(DataManager::CheckInstance()->GetTutorialStep(), hold.step);
      } else {
        EXPECT_TRUE(t->IsRunningTutorial());
        ASSERT_NE(t->spotTarget.Get(), nullptr);
        EXPECT_EQ(t->spotTarget->GetGameObject().Name(), hold.lit);
        EXPECT_TRUE(t->WordsShown());
      }
      played.GetAutoPlayer()->paused = false;
    }
  }
  // A player past the tutorial never plays a step, and is told so.
  std::filesystem::remove(h.dir.Path() / std::string(DataManager::kSaveFile));
  h.InstallServices();
  HeadlessRunOptions o = Options();
  o.useStartSave = true;
  HeadlessSession past(o);
  ASSERT_TRUE(past.Boot());
  std::string why;
  EXPECT_FALSE(past.HoldAtTutorialStep(3, 60, &why));
  EXPECT_EQ(why, "tutorial step 3 was not played within 1 simulated minutes");
}

// A player who quits once step 1 has saved step 2 meets step 2 again in the new scene's first
// frame, before the HUD has laid its buttons out: the spotlight still ends on the upgrade
// button, the one thing it lets a tap through to.
TEST_F(TutorialScenario, AStepReplayedAtTheScenesStartLightsItsTargetWhereItIsLaidOut) {
  Boot();
  ASSERT_TRUE(PlayUntil([&] { return Step() == 2 && Holds(); }));
  Restart();
  ASSERT_TRUE(TickUntil([] {
    const TutorialManager* t = TutorialManager::CheckInstance();
    return t != nullptr && t->LitTarget() != nullptr;
  }));
  UIMain* hud = StageManager::CheckInstance()->GetMainUI();
  EXPECT_EQ(TutorialManager::CheckInstance()->LitTarget(), &hud->Upgrade->GetTransform());
  EXPECT_TRUE(PlayUntil([&] { return Step() == 3; }, 120));
}

// Boost item 3 is grey on a stage with no workbench, so step 16 would wait for good on its
// use: the step lets go with the item kept, and plays again once a bench is open.
TEST_F(TutorialScenario, OnADriveThroughWithNoWorkbenchTheBoostStepLetsGoUntilOneIsOpen) {
  Boot();
  coach->learnOnTheDriveThrough = false;
  ASSERT_TRUE(PlayUntil([&] { return Step() == 16 && !Holds(); }, 1200));
  EXPECT_EQ(World().ActiveSceneName(), "Stage_1_6");
  ASSERT_FALSE(StageManager::CheckInstance()->GetAllFoodNormalPrice().has_value());
  EXPECT_EQ(data->GetUserEfficientData(3)->count, 1);
  // The player is free, and the boost shop stays for the step to show.
  EXPECT_FALSE(Shown(Hud()->efficient.Get()));
  EXPECT_TRUE(TutorialManager::CheckInstance()->isTouchEnabled);
  coach->learnOnTheDriveThrough = true;
  ASSERT_TRUE(PlayUntil([&] { return Step() == 17; }, 120));
  EXPECT_EQ(data->GetUserEfficientData(3)->count, 0);
  EXPECT_EQ(TutorialManager::CheckInstance()->playedSteps.back(), 16);
}

TEST_F(TutorialScenario, ScriptBTeachesTheFirstStageWithTheTextBox) {
  group = "B";
  Boot();
  ASSERT_EQ(data->AbGroup, "B");
  TutorialManager* tutorial = nullptr;
  session->GetAutoPlayer()->paused = true;
  ASSERT_TRUE(TickUntil([&] {
    tutorial = TutorialManager::CheckInstance();
    return tutorial != nullptr && tutorial->LitTarget() != nullptr;
  }));
  // The script writes its text in the frame after the spotlight has closed in.
  World().Tick(2);
  session->GetAutoPlayer()->paused = false;
  // Script B writes under the spotlight instead of speaking through the bubble.
  EXPECT_TRUE(tutorial->popup->ActiveInHierarchy());
  EXPECT_EQ(tutorial->popup->GetComponentInChildren<engine::Text>(true)->GetText(),
            LanguageData::LoadStr("tutorial_19"));
  ASSERT_TRUE(PlayUntil([&] { return Step() >= 5 && !Holds(); }));
  EXPECT_EQ(Count("tapped the tutorial's bubble"), 0);
  EXPECT_TRUE(AdBoostRuns());
  EXPECT_EQ(World().ActiveSceneName(), "Stage_1_2");
}

}  // namespace
}  // namespace game
