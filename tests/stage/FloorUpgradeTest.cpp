/*
 * Checks what happens on the floor when upgrades are bought, when saved ones are loaded and when
 * the covers they leave are tapped. The fixture enters a real stage scene, and the tests hand
 * Upgrade_Data records to the StageManager. A bought staff or table upgrade places Cover_Button
 * objects that wait for a tap or for OpenAllCovers, while loading puts the staff on the floor
 * directly. Staff covers need simulated time before their figure appears. The tests therefore run
 * the world until the StageManager's lists of servers, chefs and chairs reach the expected state.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/SceneLoad.h"
#include "data/XmlLoader.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/InputDriver.h"
#include "engine/ParticleSystem.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "scenes/GameScenes.h"
#include "scenes/StageScene.h"
#include "stage/Cover_Button.h"
#include "stage/Direct_Table.h"
#include "stage/Order.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/characters/Character.h"
#include "stage/characters/TargetMove.h"
#include "tutorial/TutorialManager.h"

namespace game {
namespace {

using Type = Cover_Button::buttonType;

// The booted sample player on a stage of location 1, entered the way the scene flow enters
// a new stage: the stage's own floor, staff slots, tables and cover templates.
class FloorUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override { data = h.Start(); }

  // May be called more than once in a test. Each call sets the stage pointer anew, so figures,
  // covers and tables fetched earlier must not be used afterwards. User, location and stage number
  // are set first because GetCurrentStageData depends on them.
  StageManager* Enter(int stageNum) {
    auto& user = *data->all_data.user;
    user.localNum = 1;
    user.stageNum = stageNum;
    data->location = 1;
    data->stage = stageNum;
    const std::string name = fmt::format("Stage_1_{}", stageNum);
    h.world->RegisterScene(name, [stageNum](engine::World& w) { BuildStageScene(w, 1, stageNum); });
    data->xmlLoader->LoadLocateStageData(1);
    SceneLoad* flow = SceneLoad::getInstance();
    flow->_localStage = *data->GetCurrentStageData();
    flow->_isStartLoad = true;
    h.world->LoadScene(name);
    h.world->Tick(1);
    // Done before any test taps, so that the covers on the floor receive the taps and not the HUD.
    h.HideHud();
    stage = StageManager::CheckInstance();
    return stage;
  }

  // The record is handed to the stage directly and not added to the player's saved list. What
  // option means depends on the type: a number of members or seats, a factor, or a share added to
  // the speed. The product is the dish number.
  static std::shared_ptr<Upgrade_Data> Up(Upgrade_Type type, float option, int product = 0) {
    auto up = std::make_shared<Upgrade_Data>();
    up->upgradeType = type;
    up->option = option;
    up->product_num = product;
    return up;
  }

  // Inactive objects are searched too, and the result keeps the order of the hierarchy, so
  // covers[0] is the one placed first.
  std::vector<Cover_Button*> Covers(engine::Transform* under, Type type) const {
    std::vector<Cover_Button*> out;
    for (auto* c : under->GetGameObject().GetComponentsInChildren<Cover_Button>(true)) {
      if (c->bType == type) out.push_back(c);
    }
    return out;
  }
  // Staff covers are added behind the slots in the same group, so the index of a slot stays valid
  // while covers wait there.
  engine::Transform* Slot(engine::Transform* group, int i) const { return group->GetChild(i); }
  // Table covers are searched for under the same parent, so children without a Direct_Table are
  // skipped.
  std::vector<Direct_Table*> TablesInOrder() const {
    std::vector<Direct_Table*> out;
    for (engine::Transform* child : stage->Tables->Children()) {
      if (auto* t = child->GetGameObject().GetComponent<Direct_Table>()) out.push_back(t);
    }
    return out;
  }

  void TapOn(const engine::Transform& at) { h.TapOn(at); }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return h.RunUntil(done, seconds);
  }

  testing::DataManagerHarness h;
  DataManager* data = nullptr;
  StageManager* stage = nullptr;
};

TEST_F(FloorUpgradeTest, TwoServersBoughtAtOnceWaitOnTheNextSlotsAndOneTapOpensBoth) {
  // Past the tutorial's first step, which would hire the first staff itself.
  data->all_data.user->tutorialStep = 19;
  ASSERT_NE(Enter(1), nullptr);
  engine::Transform* slots = stage->Serv_Start_Position.Get();
  ASSERT_EQ(slots->ChildCount(), 2);
  // Set only after entering, so that this tutorial step applies to the purchase below and not to
  // the loading of the stage.
  data->all_data.user->tutorialStep = 2;

  stage->OperationUpgrade(Up(Upgrade_Type::servCount, 2));
  std::vector<Cover_Button*> covers = Covers(stage->Characters.Get(), Type::server);
  ASSERT_EQ(covers.size(), 2u);
  // Buying only places the covers; the servers come once they are opened.
  EXPECT_TRUE(stage->servers.empty());
  // The tutorial of that step points at the cover.
  EXPECT_EQ(TutorialManager::getInstance()->targets[9].Get(), &covers[1]->GetTransform());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(covers[i]->GetTransform().Parent(), slots);
    EXPECT_EQ(covers[i]->GetTransform().Position(), Slot(slots, i)->Position());
    // Over a staff slot: −999 × the slot's height, cut toward zero.
    EXPECT_EQ(covers[i]->GetComponent<engine::SortingGroup>()->SortingOrder(),
              static_cast<int>(-999.0f * Slot(slots, i)->Position().y));
  }
  // The covers wait among the slots.
  EXPECT_EQ(slots->ChildCount(), 4);

  // Kept now, because the cover removes itself after opening and can no longer be asked.
  const engine::Vector3 second = covers[1]->GetTransform().Position();
  // One tap on the second cover has to open the first as well.
  TapOn(covers[1]->GetTransform());
  TapOn(covers[0]->GetTransform());  // already opening: nothing more
  ASSERT_TRUE(RunUntil([&] { return stage->servers.size() == 2; }, 3.0));
  EXPECT_EQ(stage->servers[0]->GetTransform().Position(), Slot(slots, 0)->Position());
  EXPECT_EQ(stage->servers[1]->GetTransform().Position(), second);
  EXPECT_EQ(stage->servers[1]->charIdx, 2);
  // Servers share the servSpeed record, made on hiring when no speed upgrade made it.
  EXPECT_EQ(stage->servers[0]->characterUpgradeData, stage->GetCharUpgradeData(6));

  // Both covers have left the group and just the two slots remain.
  ASSERT_TRUE(RunUntil([&] { return slots->ChildCount() == 2; }, 3.0));
  // Lets more time pass to show that the second tap above does not bring a third server later on.
  h.world->Advance(2.0);
  EXPECT_EQ(stage->servers.size(), 2u);
}

// A cover that is opening holds its slot until its server is out; then the server does.
TEST_F(FloorUpgradeTest, AServerBoughtWhileACoverOpensTakesTheSlotAfterIt) {
  ASSERT_NE(Enter(3), nullptr);
  engine::Transform* slots = stage->Serv_Start_Position.Get();
  stage->OperationUpgrade(Up(Upgrade_Type::servCount, 1));
  stage->OpenAllCovers();
  // A few ticks start the opening but are too short for the server to come out, so the next
  // purchase meets a cover that is halfway.
  h.world->Tick(5);
  ASSERT_TRUE(stage->servers.empty());
  stage->OperationUpgrade(Up(Upgrade_Type::servCount, 1));
  ASSERT_TRUE(RunUntil([&] { return stage->servers.size() == 1; }, 2.0));
  ASSERT_EQ(Covers(slots, Type::server).size(), 2u);  // the first still fades
  // The server now holds slot 0 and the second cover slot 1, so this one belongs on slot 2.
  // Counting the fading cover besides its server would push it one slot too far.
  stage->OperationUpgrade(Up(Upgrade_Type::servCount, 1));

  std::vector<Cover_Button*> waiting;
  // The fading cover is still among the children; IsWaiting filters it out.
  for (Cover_Button* c : Covers(slots, Type::server)) {
    if (c->IsWaiting()) waiting.push_back(c);
  }
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0]->GetTransform().Position(), Slot(slots, 1)->Position());
  EXPECT_EQ(waiting[1]->GetTransform().Position(), Slot(slots, 2)->Position());
}

TEST_F(FloorUpgradeTest, AChefCoverGoesAfterTheChefsAndChefCoversAlreadyThere) {
  ASSERT_NE(Enter(3), nullptr);
  engine::Transform* chefSlots = stage->Chef_Start_Position.Get();
  ASSERT_EQ(chefSlots->ChildCount(), 3);
  // Kind 1 makes a server and kind 2 a chef. With two servers and one chef present, the next
  // server cover belongs on slot 2 and the next chef cover on slot 1.
  stage->CreateCharacter(1, nullptr);
  stage->CreateCharacter(1, nullptr);
  stage->CreateCharacter(2, nullptr);
  stage->OperationUpgrade(Up(Upgrade_Type::chefCount, 1));
  // Bought between the two chef upgrades to show that the kinds are counted apart.
  stage->OperationUpgrade(Up(Upgrade_Type::servCount, 1));
  stage->OperationUpgrade(Up(Upgrade_Type::chefCount, 1));

  std::vector<Cover_Button*> chefCovers = Covers(chefSlots, Type::chef);
  ASSERT_EQ(chefCovers.size(), 2u);
  EXPECT_EQ(chefCovers[0]->GetTransform().Position(), Slot(chefSlots, 1)->Position());
  EXPECT_EQ(chefCovers[1]->GetTransform().Position(), Slot(chefSlots, 2)->Position());
  std::vector<Cover_Button*> serverCovers = Covers(stage->Serv_Start_Position.Get(), Type::server);
  ASSERT_EQ(serverCovers.size(), 1u);
  EXPECT_EQ(serverCovers[0]->GetTransform().Position(),
            Slot(stage->Serv_Start_Position.Get(), 2)->Position());

  // The call a player without taps uses opens staff of both kinds.
  EXPECT_EQ(stage->OpenAllCovers(), 3);
  // Covers that are already opening do not count again, so a second call finds none.
  EXPECT_EQ(stage->OpenAllCovers(), 0);
  ASSERT_TRUE(RunUntil([&] { return stage->chefs.size() == 3 && stage->servers.size() == 3; }, 3));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stage->chefs[i]->GetTransform().Position(), Slot(chefSlots, i)->Position()) << i;
  }
}

// Stage 1-1: two open tables of two seats in use and one spare each, then a closed table of
// two seats; four guests at first.
TEST_F(FloorUpgradeTest, ATableUpgradeFillsTheSpareSeatsFirstThenCoversTheNextClosedTable) {
  ASSERT_NE(Enter(1), nullptr);
  std::vector<Direct_Table*> tables = TablesInOrder();
  ASSERT_EQ(tables.size(), 3u);
  ASSERT_EQ(stage->Customer_Cnt, 4);
  ASSERT_EQ(stage->Chairs.size(), 4u);

  // Two of the three seats go to the spares of the open tables, taking the chairs from 4 to 6. The
  // third finds no spare and stays with the cover over the closed table as its remainder.
  stage->OperationUpgrade(Up(Upgrade_Type::tbcuCount, 3));
  EXPECT_EQ(stage->Chairs.size(), 6u);
  EXPECT_EQ(stage->Customer_Cnt, 6);
  // The open tables took their bigger look.
  EXPECT_FALSE(tables[0]->_imgs[0]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(tables[0]->_imgs[1]->GetGameObject().ActiveSelf());
  std::vector<Cover_Button*> covers = Covers(stage->Tables.Get(), Type::table);
  ASSERT_EQ(covers.size(), 1u);
  EXPECT_EQ(covers[0]->purpose.Get(), &tables[2]->GetTransform());
  EXPECT_EQ(covers[0]->remainCount, 1);
  EXPECT_EQ(covers[0]->GetTransform().Position(), tables[2]->GetTransform().Position());
  // The table under a cover stays inactive until the cover is opened.
  EXPECT_FALSE(tables[2]->GetGameObject().ActiveSelf());

  // The next table upgrade opens the waiting cover first, then places its own seat.
  stage->OperationUpgrade(Up(Upgrade_Type::tbcuCount, 1));
  EXPECT_TRUE(tables[2]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(covers[0]->IsWaiting());
  // The cover's remaining seat and the new one fill both seats of the third table: 6 + 1 + 1 = 8.
  EXPECT_EQ(stage->Chairs.size(), 8u);
  EXPECT_EQ(stage->Customer_Cnt, 8);
  ASSERT_TRUE(RunUntil([&] { return Covers(stage->Tables.Get(), Type::table).empty(); }, 3));

  // Every seat is open now: a further upgrade's seats are dropped, no cover is made.
  stage->OperationUpgrade(Up(Upgrade_Type::tbcuCount, 2));
  EXPECT_EQ(stage->Customer_Cnt, 8);
  EXPECT_TRUE(Covers(stage->Tables.Get(), Type::table).empty());
}

TEST_F(FloorUpgradeTest, ATappedTableCoverOpensItsTableAndCountsOnlyTheSeatsThatOpened) {
  ASSERT_NE(Enter(1), nullptr);
  // Uses up the two spare seats, so that the five seats of the next upgrade all wait on the cover.
  stage->OperationUpgrade(Up(Upgrade_Type::tbcuCount, 2));
  stage->OperationUpgrade(Up(Upgrade_Type::tbcuCount, 5));
  std::vector<Cover_Button*> covers = Covers(stage->Tables.Get(), Type::table);
  ASSERT_EQ(covers.size(), 1u);
  EXPECT_EQ(covers[0]->remainCount, 5);
  EXPECT_EQ(stage->Customer_Cnt, 6);

  TapOn(covers[0]->GetTransform());
  // The table has room for two of the five waiting seats, so the count goes from 6 to 8 and not to
  // 11. It changes with the tap itself, without waiting for the cover to fade.
  EXPECT_EQ(stage->Customer_Cnt, 8);
  EXPECT_EQ(stage->Chairs.size(), 8u);
  EXPECT_EQ(stage->OpenAllCovers(), 0);
}

// A count upgrade brings as many members when it is bought as when the saved stage is
// loaded again: its option truncated.
TEST_F(FloorUpgradeTest, AStaffCountBringsTheSameMembersOnPurchaseAndOnReload) {
  // Cutting toward zero turns 1.5 into 1 and 0.5 into 0; a negative count brings nobody.
  struct Case {
    float option;
    size_t members;
  } cases[] = {{1.5f, 1}, {2.0f, 2}, {0.5f, 0}, {-1.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    ASSERT_NE(Enter(3), nullptr);
    // Servers already on the floor are subtracted later, so only those of this upgrade are
    // compared.
    const size_t before = stage->servers.size();
    stage->OperationUpgrade(Up(Upgrade_Type::servCount, c.option));
    EXPECT_EQ(Covers(stage->Characters.Get(), Type::server).size(), c.members);
    // Loading hires at once, whereas the purchase above has only placed covers. The covers are
    // left unopened, so the rise in servers comes from loading alone.
    stage->OperationLoad(Up(Upgrade_Type::servCount, c.option));
    EXPECT_EQ(stage->servers.size() - before, c.members);
  }
}

TEST_F(FloorUpgradeTest, WrongKindsAndNegativeRemaindersAreRefusedWithTheirTexts) {
  ASSERT_NE(Enter(1), nullptr);
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // An upgrade of the wrong kind is reported by its name, or by its number when the value has
  // none. The remainder of -1.5 appears cut to -1 in its text.
  const std::vector<Case> cases = {
      {[&] { stage->Set_New_Character(Up(Upgrade_Type::tbcuCount, 1)); },
       "Doesn't Match UpData tbcuCount"},
      {[&] { stage->Set_New_Character(Up(static_cast<Upgrade_Type>(12), 1)); },
       "Doesn't Match UpData 12"},
      {[&] { stage->Load_Tables(-1.5f); }, "RemainCountError-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      c.call();
      // Reached only when the call did not throw, which makes a missing error a failed test.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
    }
  }
  // A refused call must leave the number of guests as it was.
  EXPECT_EQ(stage->Customer_Cnt, 4);
}

TEST_F(FloorUpgradeTest, SpeedAndPriceUpgradesMultiplyTheFloorsRecords) {
  // The upgrades to apply, the dish to ask about and the factors expected for it; 1 means an
  // unchanged price or time and 0 an unchanged speed.
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<Upgrade_Data>> ups;
    int dish;
    float priceM, timeM, wholeMenu, chefSpeedM;
  };
  // Speed shares add up (0.1 + 0.1 = 0.2), price factors multiply (2 × 1.5 = 3). A factor for dish
  // 2 leaves dish 1 alone, and the whole-menu price is returned apart from the dish's own record.
  const std::vector<Case> cases = {
      {"two chef speeds",
       {Up(Upgrade_Type::chefSpeed, 0.1f), Up(Upgrade_Type::chefSpeed, 0.1f)},
       1,
       1,
       1,
       1,
       0.2f},
      {"two price factors",
       {Up(Upgrade_Type::multyprice, 2, 1), Up(Upgrade_Type::multyprice, 1.5f, 1)},
       1,
       3,
       1,
       1,
       0},
      {"another dish's factor", {Up(Upgrade_Type::multyprice, 2, 2)}, 1, 1, 1, 1, 0},
      {"cooking time", {Up(Upgrade_Type::makeSpeed, 0.9f, 1)}, 1, 1, 0.9f, 1, 0},
      {"whole menu", {Up(Upgrade_Type::allprice, 2, 99999)}, 1, 1, 1, 2, 0},
  };
  // Buying and loading have to give the same result, so each case runs both ways.
  for (bool loaded : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << (loaded ? " loaded" : " bought"));
      // Boots again for each case, because the factors would otherwise pile up from one case to
      // the next.
      data = h.Start();
      ASSERT_NE(Enter(1), nullptr);
      // Hired before the upgrades, so its speed can only be right if they reach chefs already
      // working: 2 × (1 + 0.2) = 2.4 in the first case.
      Character* chef = stage->CreateCharacter(2, nullptr);
      for (const auto& up : c.ups) loaded ? stage->OperationLoad(up) : stage->OperationUpgrade(up);
      auto [record, wholeMenu] = stage->GetFoodUpgradeData(c.dish);
      EXPECT_FLOAT_EQ(record->priceM, c.priceM);
      EXPECT_FLOAT_EQ(record->timeM, c.timeM);
      EXPECT_FLOAT_EQ(wholeMenu, c.wholeMenu);
      EXPECT_FLOAT_EQ(stage->GetCharUpgradeData(5)->speedM, c.chefSpeedM);
      // Chefs already on the floor walk at the new speed at once.
      EXPECT_FLOAT_EQ(chef->GetTargetMove()->moveSpeed, 2.0f * (1 + c.chefSpeedM));
    }
  }
  // One record per key, made once.
  EXPECT_EQ(stage->GetCharUpgradeData(6), stage->GetCharUpgradeData(6));
  // No speed upgrade ran in the last case, and a new record starts with a share of 0.
  EXPECT_FLOAT_EQ(stage->GetCharUpgradeData(6)->speedM, 0);
}

TEST_F(FloorUpgradeTest, APlateShowsItsLastDishAndTheOneBelowOnceThatIsTaken) {
  ASSERT_NE(Enter(1), nullptr);
  ASSERT_FALSE(stage->Plates.empty());
  std::shared_ptr<KitchenFood> plate = stage->Plates.front();
  engine::Transform* at = plate->FPosition.Get();
  // The sparkle has a particle system but no sprite renderer, so shownPath passes over it.
  engine::GameObject* sparkleObject = h.world->CreateGameObject("Sparkle", at);
  sparkleObject->AddComponent<engine::ParticleSystem>();
  sparkleObject->SetActive(false);
  OrderManager* menu = OrderManager::CheckInstance();
  // Registers the dish's picture along with the order, so that the plate has a sprite to show. The
  // dish number must exist in the menu, since its info is dereferenced.
  auto dishOrder = [&](int foodNum, bool perfect) {
    auto order = std::make_shared<Order>();
    order->food = std::make_shared<Food_Data>();
    order->food->foodNum = foodNum;
    order->food->isPerfect = perfect;
    engine::Assets::RegisterSprite("Food/" + menu->GetFoodInfo(foodNum)->food_name, 90, 90);
    return order;
  };
  // Reads the first child with a renderer. An empty text means that the renderer is there without
  // a sprite, while "no picture" means that no child has one.
  auto shownPath = [&]() -> std::string {
    for (engine::Transform* child : at->Children()) {
      if (auto* r = child->GetGameObject().GetComponent<engine::SpriteRenderer>()) {
        return r->GetSprite() ? r->GetSprite()->path : "";
      }
    }
    return "no picture";
  };
  const std::string plateLook =
      at->GetGameObject().GetComponent<engine::SpriteRenderer>()->GetSprite()->path;
  std::shared_ptr<Order> below = dishOrder(1, false);
  std::shared_ptr<Order> top = dishOrder(2, true);
  // The last entry is the dish on top, and it is perfect, which turns the sparkle on.
  plate->orderFood = {below, top};
  stage->UpdateKitchenImg(plate);
  EXPECT_EQ(shownPath(), "Food/" + menu->GetFoodInfo(2)->food_name);
  EXPECT_TRUE(sparkleObject->ActiveSelf());

  plate->orderFood = {below};
  stage->UpdateKitchenImg(plate);
  EXPECT_EQ(shownPath(), "Food/" + menu->GetFoodInfo(1)->food_name);
  EXPECT_FALSE(sparkleObject->ActiveSelf());

  // An empty plate keeps its dish renderer but loses the sprite, so the path is empty.
  plate->orderFood.clear();
  stage->UpdateKitchenImg(plate);
  EXPECT_EQ(shownPath(), "");
  // The plate's own look stays.
  EXPECT_EQ(at->GetGameObject().GetComponent<engine::SpriteRenderer>()->GetSprite()->path,
            plateLook);

  // A plate the floor does not know is left alone.
  auto stray = std::make_shared<KitchenFood>();
  // Points to the same place as the real plate, so a picture drawn for it by mistake would show up
  // in the check.
  stray->FPosition = at;
  stray->orderFood = {top};
  stage->UpdateKitchenImg(stray);
  EXPECT_EQ(shownPath(), "");
}

}  // namespace
}  // namespace game
