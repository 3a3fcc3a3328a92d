/*
 * Checks the timed events of a stage: boost items, the visiting help character and the costumes
 * that figures wear. EventFloorTest sets up a small floor by hand and calls the StageManager
 * directly, which suits checks of a single step. FloorEventScenario boots a player, enters a stage
 * scene and lets the simulated clock run, so that guests, staff, banners and HUD act together. In
 * both, saved records are placed in the DataManager first, and the stage picks them up when it is
 * updated or entered. Most expectations compare those shared records with the figures on the floor
 * and with the queue of banner requests.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CostumeLayersFixture.h"
#include "PriceFixture.h"
#include "data/Help_Character.h"
#include "data/SceneLoad.h"
#include "data/Upgrade_Data.h"
#include "data/XmlLoader.h"
#include "economy/AddDataManager.h"
#include "engine/Assets.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenes/GameScenes.h"
#include "scenes/StageLayoutReader.h"
#include "scenes/StageScene.h"
#include "stage/characters/CharacterCostume.h"
#include "stage/characters/Chef.h"
#include "stage/characters/Customer.h"
#include "stage/characters/GodOfSales.h"
#include "stage/characters/Server.h"
#include "stage/characters/TargetMove.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"

namespace game::testing {
namespace {

using engine::TimeSpan;

// A stage manager on a hand-built floor: the figures' parent with the main character first,
// the two staff slot groups and the stage's templates; a kitchen only when a test adds one.
class EventFloorTest : public PriceTest {
 public:
  void SetUp() override {
    PriceTest::SetUp();
    RegisterStageTemplates();
    characters = h.world->CreateGameObject("Characters");
    stage->Characters = &characters->GetTransform();
    // The main character is created before the slot groups because the costume test finds it as
    // child 0 of this parent.
    AddCostumeLayers(*h.world, *h.world->CreateGameObject("Main", &characters->GetTransform()));
    stage->Serv_Start_Position = Slots("Serv_Start_Position", {1, -2, 0});
    stage->Chef_Start_Position = Slots("Chef_Start_Position", {-1, 2, 0});
  }

  // Returns the group and not the slot inside it. The group's position and parent are what the
  // help character's place is compared with.
  engine::Transform* Slots(const char* name, engine::Vector3 at) {
    engine::GameObject* group = h.world->CreateGameObject(name, &characters->GetTransform());
    group->GetTransform().SetPosition(at);
    h.world->CreateGameObject("Slot_0", &group->GetTransform());
    return &group->GetTransform();
  }
  // Has to run before GodOfSalesUpdate, because the presence of a kitchen decides whether the help
  // character becomes a chef or a server.
  void WithKitchen() { stage->Kitchen = &h.world->CreateGameObject("Kitchen")->GetTransform(); }

  // A costume of the given slot, in the costume table with a look of its own, not worn.
  std::shared_ptr<Costume> SlotCostume(int slot) {
    auto costume = MakeCostume(CostumeAbilityType::none, 0);
    // Relies on MakeCostume having appended its row to the costume table, so the last row belongs
    // to this costume.
    costumes->listCostumeData.back().slot = slot;
    Costume_Info look;
    look.costume_num = costume->costumeNum;
    look.img_change_grade = 1;
    // The costume number is part of the picture name, so two costumes never share a picture and a
    // mix-up of slots shows in the comparison.
    look.img = fmt::format("floor_look_{}", costume->costumeNum);
    costumes->listCostumeInfo.push_back(look);
    // Registered under the very path that LookOf builds, which lets the tests compare the picture
    // on a layer with LookOf.
    engine::Assets::RegisterSprite(LookOf(*costume), 170, 125);
    return costume;
  }
  static std::string LookOf(const Costume& costume) {
    return fmt::format("{}floor_look_{}", CharacterCostume::kPicturePath, costume.costumeNum);
  }
  // A visit of 300 s with a cool time of 1800 s, hired that long ago, in two costumes.
  std::shared_ptr<Help_Character> Hire(double secondsAgo, int count = 1) {
    auto help = std::make_shared<Help_Character>();
    const engine::DateTime hired = Now() - TimeSpan::FromSeconds(secondsAgo);
    help->charIdx = 3;
    help->endTime = hired + TimeSpan::FromSeconds(300);
    help->coolTime = hired + TimeSpan::FromSeconds(1800);
    help->count = count;
    help->costumes = MakeSaveList<Costume>();
    // Slots 1 and 3 are filled and slot 2 is left out, so that the tunic layer can be checked for
    // staying empty.
    help->costumes->push_back(SlotCostume(1));
    help->costumes->push_back(SlotCostume(3));
    data->SetUserHelpData(help);
    return help;
  }

  engine::GameObject* characters = nullptr;
};

// One boost item and what starting it should leave behind: the banner, the balance counted from
// zero and whether the balloon event runs.
struct BoostCase {
  const char* name;
  int idx;
  bool special;
  bool bench;
  const char* banner;  // null: none
  const char* image;
  const char* money;
  bool balloon;
};

class BoostItemTest : public EventFloorTest, public ::testing::WithParamInterface<BoostCase> {};

// A menu of one dish of 100 made in 6 s: ten minutes of income are 10 000.
TEST_P(BoostItemTest, AStartedItemTakesItsEffect) {
  const BoostCase& c = GetParam();
  stage->foodList = MakeSaveList<Food_Data>();
  // Ten minutes are 600 s; at 6 s a dish that makes 100 dishes of 100 each. The resulting 10 000
  // is written "10a".
  stage->foodList->push_back(std::make_shared<Food_Data>(Dish("100", 1, 6)));
  // The income item pays only when the floor has a work bench; the case without one expects a
  // balance of 0.
  if (c.bench) stage->Benches.push_back(std::make_shared<WorkBench>());
  data->SetUserDollarData(Money("0"));
  RunEfficient(c.idx, 60);
  auto item = data->GetUserEfficientData(c.idx);
  // Set before the start, because the banner's title and picture for the balloon differ between
  // the normal and the special item.
  item->isSpecial = c.special;

  stage->Start_Efficient(item);
  EXPECT_EQ(Text(*data->GetUserDollarData()), c.money);
  EXPECT_EQ(stage->balloonCoroutine.IsRunning(), c.balloon);
  // Items without a banner must leave the queue empty, and there is no request to look at further.
  if (c.banner == nullptr) {
    EXPECT_TRUE(stage->bannerRequests.empty());
    return;
  }
  ASSERT_EQ(stage->bannerRequests.size(), 1u);
  EXPECT_EQ(stage->bannerRequests[0].titleKey, c.banner);
  EXPECT_EQ(stage->bannerRequests[0].imagePath, c.image);
  EXPECT_FLOAT_EQ(stage->bannerRequests[0].remainTime, 1.0f);
}

// The case names become part of the test names, for which GoogleTest accepts only letters, digits
// and underscores, and each must be unique.
INSTANTIATE_TEST_SUITE_P(
    Items, BoostItemTest,
    ::testing::Values(
        BoostCase{"double", 1, false, true, "eff_item_1", "UI/Efficient/eff_icon_1", "0", false},
        BoostCase{"fivefold", 2, false, true, "eff_item_2", "UI/Efficient/eff_icon_2", "0", false},
        BoostCase{"ten_minutes_of_income", 3, false, true, nullptr, "", "10a", false},
        BoostCase{"no_bench_no_income", 3, false, false, nullptr, "", "0", false},
        BoostCase{"balloon", 4, false, true, "eff_item_4", "UI/Efficient/normal", "0", true},
        BoostCase{"special_balloon", 4, true, true, "eff_item_4_1", "UI/Efficient/special", "0",
                  true},
        BoostCase{"promoted_dish", 5, false, true, nullptr, "", "0", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventFloorTest, AHelpCharacterComesBackWithinItsCoolTimeInTheRoleItsFloorNeeds) {
  struct Case {
    double hiredAgo;
    bool kitchen;
    bool back;
  };
  // The limit lies between 599 s and 601 s after hiring, when 1201 s or 1199 s of the 1800 s cool
  // time are left. A figure thus returns while more than about 1200 s remain, even though its 300
  // s visit ended long before.
  for (const Case c : {Case{100, false, true}, Case{599, false, true}, Case{601, false, false},
                       Case{599, true, true}, Case{601, true, false}}) {
    SCOPED_TRACE(::testing::Message() << c.hiredAgo << " s ago, kitchen " << c.kitchen);
    // Repeats the fixture's set-up so that each case starts with its own characters' parent and
    // slot groups and no figure from the case before.
    SetUp();
    if (c.kitchen) WithKitchen();
    auto record = Hire(c.hiredAgo);
    stage->GodOfSalesUpdate();
    EXPECT_EQ(stage->IsSalesInStage(), c.back);
    if (!c.back) {
      EXPECT_EQ(stage->GetHelpCharacter(), nullptr);
      continue;
    }
    GodOfSales* help = stage->GetHelpCharacter();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->isChef, c.kitchen);
    // The figure carries both roles, and exactly one of them may be enabled.
    EXPECT_EQ(help->GetComponent<Chef>()->Enabled(), c.kitchen);
    EXPECT_EQ(help->GetComponent<Server>()->Enabled(), !c.kitchen);
    EXPECT_EQ(help->WorkingRole(), help->character.Get());
    EXPECT_EQ(help->GetComponent<TargetMove>()->character.Get(), help->character.Get());
    engine::Transform* place =
        c.kitchen ? stage->Chef_Start_Position.Get() : stage->Serv_Start_Position.Get();
    EXPECT_EQ(help->GetTransform().Position(), place->Position());
    EXPECT_EQ(help->GetTransform().Parent(), place->Parent());
    // Negative once the visit is over: hired 599 s ago, the value is 300 - 599 = -299. No tick may
    // come before this line, since the comparison expects the clock to stand still.
    EXPECT_DOUBLE_EQ(help->GetRemainTime(), 300 - c.hiredAgo);
    // Dressed in the visit's costumes.
    auto* wardrobe = help->GetComponent<CharacterCostume>();
    EXPECT_EQ(Picture(wardrobe->costumeSpHat.Get()), LookOf(*record->costumes->at(0)));
    // The record holds no costume for this slot, so the layer shows no picture.
    EXPECT_EQ(Picture(wardrobe->costumeSpTunic.Get()), "");
    EXPECT_EQ(Picture(wardrobe->costumeSpAcc.Get()), LookOf(*record->costumes->at(1)));
  }
}

TEST_F(EventFloorTest, AVisitAlreadyExtendedAndOverLeavesOnceWithoutTheOffer) {
  // 400 s after hiring the visit is over by 100 s, but 1400 s of cool time are left, so the figure
  // still comes back first. The count of 2 marks the extension as used.
  Hire(400, /*count=*/2);
  stage->GodOfSalesUpdate();
  ASSERT_TRUE(stage->IsSalesInStage());
  h.world->Tick(2);
  EXPECT_FALSE(stage->IsSalesInStage());
  // Exactly one request proves that the leaving is announced once and not again on each tick.
  ASSERT_EQ(stage->bannerRequests.size(), 1u);
  EXPECT_EQ(stage->bannerRequests[0].titleKey, "god_work_out_3");
  EXPECT_FALSE(stage->GetHelpCharacter()->warning->ActiveSelf());
}

TEST_F(EventFloorTest, HiringAnnouncesTheHelpCharacterAndAnExtensionLeavesItWhereItIs) {
  EXPECT_FALSE(stage->IsSalesInStage());
  // Hired this very moment, so the full 300 s lie ahead.
  auto record = Hire(0, 0);
  stage->StartGodOfSales(false);  // with no figure yet, a start whatever it says
  ASSERT_TRUE(stage->IsSalesInStage());
  GodOfSales* help = stage->GetHelpCharacter();
  EXPECT_EQ(help->GetTransform().Position(), stage->Serv_Start_Position->Position());
  ASSERT_EQ(stage->bannerRequests.size(), 1u);
  const StageManager::BannerRequest& hired = stage->bannerRequests[0];
  EXPECT_EQ(hired.titleKey, "god_work_in_3");
  EXPECT_TRUE(hired.isTwoText);
  EXPECT_EQ(hired.imagePath, "UI/help_2");
  EXPECT_EQ(hired.subKey, "god_work_in_sub");
  EXPECT_FLOAT_EQ(hired.imageScale, 1.5f);
  EXPECT_FALSE(hired.imagePosition.has_value());

  h.world->Tick(3);
  // Moved off its starting place so that a second placement at the slot would be noticed.
  help->GetTransform().SetPosition({4, 1, 0});
  // Changes the record already stored in the data; the next start reads the new end from it.
  record->endTime = Now() + TimeSpan::FromSeconds(600);
  record->count = 2;
  stage->StartGodOfSales(false);
  EXPECT_EQ(help->GetTransform().Position(), (engine::Vector3{4, 1, 0}));
  // Still the one request from the hiring: an extension adds no banner.
  EXPECT_EQ(stage->bannerRequests.size(), 1u);
  // The countdown started over from the new end.
  EXPECT_DOUBLE_EQ(help->GetRemainTime(), 600);
}

TEST_F(EventFloorTest, NoNewHelpCharacterIsRolledWhileOneIsOnTheFloor) {
  auto record = Hire(100);
  stage->GodOfSalesUpdate();
  ASSERT_TRUE(stage->IsSalesInStage());
  AddDataManager* add = AddDataManager::getInstance();
  // Its cool-down over while it still works (a shorter cool-down came with new tables).
  record->coolTime = Now() - TimeSpan::FromSeconds(1);
  // The working figure outweighs the expired cool time, so the same record comes back and stays
  // stored.
  EXPECT_EQ(add->GetHelpCharacterData(), record);
  EXPECT_EQ(data->GetUserHelpData(), record);

  // An inactive figure no longer counts as being on the floor. With the cool time over as well,
  // the next request makes a fresh record with a count of 0 and stores it in place of the old one.
  stage->GetHelpCharacter()->GetGameObject().SetActive(false);
  std::shared_ptr<Help_Character> next = add->GetHelpCharacterData();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, record);
  EXPECT_EQ(next->count, 0);
  EXPECT_EQ(data->GetUserHelpData(), next);
}

TEST_F(EventFloorTest, TheMainCharacterWearsTheEquippedCostumesOnly) {
  auto hat = SlotCostume(1);
  auto tunic = SlotCostume(2);
  auto ring = SlotCostume(3);
  hat->isEquip = true;
  tunic->isEquip = true;
  // All three are owned, but the ring is not equipped, so its layer has to stay empty.
  for (const auto& c : {hat, tunic, ring}) data->AddUserData<Costume>(c);

  stage->CostumeUpdate();
  auto* wardrobe =
      characters->GetTransform().GetChild(0)->GetGameObject().GetComponent<CharacterCostume>();
  ASSERT_NE(wardrobe, nullptr);
  EXPECT_EQ(Picture(wardrobe->costumeSpHat.Get()), LookOf(*hat));
  EXPECT_EQ(Picture(wardrobe->costumeSpHatBack.Get()), LookOf(*hat));  // it has no back part
  EXPECT_EQ(Picture(wardrobe->costumeSpTunic.Get()), LookOf(*tunic));
  EXPECT_EQ(Picture(wardrobe->costumeSpAcc.Get()), "");

  // Taken off on the costume screen: the next update undresses that slot.
  hat->isEquip = false;
  stage->CostumeUpdate();
  EXPECT_EQ(Picture(wardrobe->costumeSpHat.Get()), "");
  EXPECT_EQ(Picture(wardrobe->costumeSpHatBack.Get()), "");
  EXPECT_EQ(Picture(wardrobe->costumeSpTunic.Get()), LookOf(*tunic));
}

// A booted player on a stage of the sample data, its scene entered on the simulated clock;
// the stages' floors can be built without their kitchen.
class FloorEventScenario : public ::testing::Test {
 protected:
  void SetUp() override { Boot(false); }

  // A test may call this again to start over with another floor. It replaces the data pointer, so
  // records have to be added after the last call. The scene function runs only when the scene is
  // loaded, which is why it captures the flag by value.
  void Boot(bool withoutKitchen) {
    data = h.Start();
    h.world->RegisterScene("Stage_1_2", [withoutKitchen](engine::World& w) {
      if (!withoutKitchen) {
        BuildStageScene(w, 1, 2);
        return;
      }
      RegisterStageTemplates();
      StageLayout layout = StageLayoutReader::Load(1, 2);
      // Everything else of the layout is kept, so the only difference from the normal stage is
      // that no kitchen gets built.
      layout.kitchens.clear();
      BuildStageFloor(w, layout);
      w.CreateGameObject("StageManager")->AddComponent<StageManager>();
      BuildCommonPopupBase(w);
    });
    // Location and stage are set both in the saved user and in the DataManager, so that the two
    // agree when the scene is entered.
    auto& user = *data->all_data.user;
    user.localNum = data->location = 1;
    user.stageNum = data->stage = 2;
    user.tutorialStep = 20;
    auto dish = std::make_shared<Food_Data>();
    dish->stageNum = 2;
    dish->foodNum = 1;
    dish->foodLevel = 1;
    dish->isLearn = true;
    user.listFoodData->push_back(dish);
  }

  // Writes an active upgrade straight into the saved list. It has to be called before Enter,
  // because the servers are hired from that list when the stage loads, without covers to tap.
  void BuyServers(int count) {
    auto up = std::make_shared<Upgrade_Data>();
    up->stageNum = 2;
    up->upgradeType = Upgrade_Type::servCount;
    up->option = static_cast<float>(count);
    up->isActive = true;
    data->all_data.user->listUpgradeData->push_back(up);
  }

  // The remainTime field holds the moment of the end and not a duration, so a negative argument
  // makes an event that is already over.
  std::shared_ptr<Efficient> Balloon(double secondsLeft) {
    auto item = std::make_shared<Efficient>();
    item->idx = 4;
    item->remainTime = Now() + TimeSpan::FromSeconds(secondsLeft);
    return item;
  }

  StageManager* Enter() {
    data->xmlLoader->LoadLocateStageData(1);
    SceneLoad* flow = SceneLoad::getInstance();
    // GetCurrentStageData is dereferenced here, so Boot must have set location and stage, and the
    // location's data must be loaded by then.
    flow->_localStage = *data->GetCurrentStageData();
    flow->_isStartLoad = false;
    h.world->LoadScene("Stage_1_2");
    h.world->Tick(1);
    return StageManager::CheckInstance();
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return h.RunUntil(done, seconds);
  }

  engine::DateTime Now() const { return h.world->GetClock().UtcNow(); }
  static float Speed(Character* figure) { return figure->GetTargetMove()->moveSpeed; }

  DataManagerHarness h;
  DataManager* data = nullptr;
};

TEST_F(FloorEventScenario, TheBalloonEventLiftsEveryFigureUntilItsTimeIsOver) {
  BuyServers(1);
  // Saved from an earlier event that is over: the scene starts without one.
  data->AddUserEfficientData(Balloon(-30));
  StageManager* stage = Enter();
  ASSERT_TRUE(stage->Enabled());
  ASSERT_EQ(stage->servers.size(), 1u);
  Character* server = stage->servers[0].Get();
  EXPECT_FALSE(stage->balloonCoroutine);
  EXPECT_FALSE(server->isBalloonEquip);

  // Started again with five seconds to go.
  ASSERT_TRUE(data->SetUserEfficientData(Balloon(5), 0));
  // Storing the record is enough to start the event on the running stage; the test makes no call
  // to the stage itself.
  ASSERT_TRUE(stage->balloonCoroutine.IsRunning());
  EXPECT_TRUE(server->isBalloonEquip);
  // The balloon doubles the walking speed from 2 to 4, and the end of the event has to bring it
  // back to 2.
  EXPECT_FLOAT_EQ(Speed(server), 4.0f);
  EXPECT_EQ(stage->bannerRequests.back().titleKey, "eff_item_4");
  // The HUD's boost strip shows the balloon's row from its start.
  engine::Transform& strip = stage->mainUI->efficientPool->GetTransform();
  ASSERT_TRUE(strip.Parent()->GetGameObject().ActiveSelf());
  EXPECT_TRUE(strip.GetChild(0)->GetGameObject().ActiveSelf());
  // With a single boost running, the second row of the strip stays hidden.
  EXPECT_FALSE(strip.GetChild(1)->GetGameObject().ActiveSelf());

  // A guest who arrives during the event must be lifted too, not just the figures present when it
  // began.
  ASSERT_TRUE(RunUntil([&] { return !stage->aCustomers.empty(); }, 1.5));
  Character* guest = stage->aCustomers.front().Get();
  EXPECT_TRUE(guest->isBalloonEquip);
  EXPECT_FLOAT_EQ(Speed(guest), 4.0f);

  ASSERT_TRUE(RunUntil([&] { return !stage->balloonCoroutine.IsRunning(); }, 6.0));
  // At least two guests make sure the loop checks more than the one seen above.
  EXPECT_GE(stage->aCustomers.size(), 2u);
  for (const auto& g : stage->aCustomers) {
    EXPECT_FALSE(g->isBalloonEquip);
    EXPECT_FLOAT_EQ(Speed(g.Get()), 2.0f);
  }
  EXPECT_FALSE(server->isBalloonEquip);
  EXPECT_FLOAT_EQ(Speed(server), 2.0f);
  h.world->Tick(60);
  EXPECT_FALSE(strip.Parent()->GetGameObject().ActiveSelf());
}

TEST_F(FloorEventScenario, AHelpServerWorksUntilItsTimeIsUpThenOffersTheExtensionOnceAndLeaves) {
  // Starts over without a kitchen, so that the help character has to take the role of a server.
  // The record is made after this call because the boot replaces the data.
  Boot(/*withoutKitchen=*/true);
  auto record = std::make_shared<Help_Character>();
  record->charIdx = 3;
  record->endTime = Now() + TimeSpan::FromSeconds(20);
  // The figure leaves when 1200 s of cool time remain, here 60 s from now. The visit ends after 20
  // s, which leaves 40 s for the offer.
  record->coolTime = Now() + TimeSpan::FromSeconds(1260);
  record->count = 1;
  data->SetUserHelpData(record);
  StageManager* stage = Enter();
  ASSERT_EQ(stage->Kitchen.Get(), nullptr);
  ASSERT_TRUE(stage->IsSalesInStage());
  GodOfSales* help = stage->GetHelpCharacter();
  auto* role = help->GetComponent<Server>();
  ASSERT_TRUE(role->Enabled());
  EXPECT_FALSE(help->isChef);

  // The only server on the floor takes the guests' orders.
  ASSERT_TRUE(RunUntil([&] { return role->order != nullptr; }, 15.0));

  // Time up and the job done: the one extension is offered.
  ASSERT_TRUE(RunUntil([&] { return help->warning->ActiveSelf(); }, 40.0));
  EXPECT_LE(help->GetRemainTime(), 0);
  // The offer waits for the job in hand: by the time it shows, no order is held and the role is
  // idle.
  EXPECT_EQ(role->order, nullptr);
  EXPECT_EQ(role->state, Character_State::idle);
  EXPECT_TRUE(help->buttonAdd->GetGameObject().ActiveSelf());
  EXPECT_FALSE(help->gauge->GetTransform().Parent()->GetGameObject().ActiveSelf());
  // Showing the offer does not use it up; the count changes only when the figure leaves.
  EXPECT_EQ(record->count, 1);
  EXPECT_TRUE(stage->IsSalesInStage());

  // Not taken: the figure leaves once 1200 s of the cool time are left.
  ASSERT_TRUE(RunUntil([&] { return !stage->IsSalesInStage(); }, 45.0));
  EXPECT_LE((record->coolTime - Now()).TotalSeconds(), 1200.0);
  // Leaving raises the count from 1 to 2, the value with which a visit departs without an offer in
  // the earlier test.
  EXPECT_EQ(record->count, 2);
  const StageManager::BannerRequest& out = stage->bannerRequests.back();
  EXPECT_EQ(out.titleKey, "god_work_out_3");
  EXPECT_FALSE(out.isTwoText);
  EXPECT_EQ(out.imagePath, "UI/help_2");
  EXPECT_TRUE(out.subKey.empty());
  // The leaving banner places its picture itself, while the hiring banner leaves the position
  // unset.
  ASSERT_TRUE(out.imagePosition.has_value());
  EXPECT_EQ(out.imagePosition->y, -53);
}

TEST_F(FloorEventScenario, AHiredHelpChefCooksWhileTheHudCountsItsVisitDownToItsLeaving) {
  // A visit of 20 s whose offer window closes 10 s after it ends.
  std::string etc = "<Root><god_of_sales>20,1230</god_of_sales></Root>";
  // Replaced before the help record is made, since its times come from this text. Leaving falls
  // 1230 - 1200 = 30 s after hiring.
  ASSERT_TRUE(data->xmlLoader->etcDoc.load_string(etc.c_str()));
  // One server carries the orders; the only chef on the floor is the help character.
  BuyServers(1);
  StageManager* stage = Enter();
  ASSERT_NE(stage->Kitchen.Get(), nullptr);
  ASSERT_EQ(stage->servers.size(), 1u);
  ASSERT_TRUE(stage->chefs.empty());
  AddDataManager* help = AddDataManager::getInstance();
  // This call makes the record and HelpStart hires it, which raises its count from 0 to 1.
  help->GetHelpCharacterData();
  help->HelpStart();
  std::shared_ptr<Help_Character> record = data->GetUserHelpData();
  ASSERT_EQ(record->count, 1);

  ASSERT_TRUE(stage->IsSalesInStage());
  GodOfSales* visit = stage->GetHelpCharacter();
  auto* chef = visit->GetComponent<Chef>();
  EXPECT_TRUE(visit->isChef);
  EXPECT_TRUE(chef->Enabled());
  EXPECT_FALSE(visit->GetComponent<Server>()->Enabled());
  // Which character comes is not fixed here, so the expected key is built from the record.
  EXPECT_EQ(stage->bannerRequests.back().titleKey,
            "god_work_in_" + std::to_string(record->charIdx));

  UIMain* hud = stage->mainUI.Get();
  ASSERT_NE(hud, nullptr);
  // Searches inactive children as well and gives an empty text when there is no label, so a
  // missing timer fails the check below and does not crash.
  auto label = [hud] {
    const engine::Text* text = hud->helpBoss->GetComponentInChildren<engine::Text>(true);
    return text != nullptr ? text->GetText() : std::string();
  };
  h.world->Tick(1);
  const std::string first = label();
  EXPECT_FALSE(first.empty());

  // The limit of 18 s stays below the 20 s visit, so the order has to be taken while the visit
  // still runs.
  ASSERT_TRUE(RunUntil([&] { return chef->order != nullptr; }, 18.0));
  EXPECT_NE(label(), first) << "the HUD's timer counts the visit down";

  ASSERT_TRUE(RunUntil([&] { return visit->warning->ActiveSelf(); }, 30.0));
  EXPECT_LE(visit->GetRemainTime(), 0);
  // The offer over the figure opens the help screen.
  ASSERT_FALSE(hud->CheckActiveUI());
  engine::UIDriver(*h.world).Tap(visit->buttonAdd->GetGameObject());
  EXPECT_TRUE(hud->CheckActiveUI());
  ASSERT_TRUE(RunUntil([&] { return !stage->IsSalesInStage(); }, 15.0));
  // Opening the help screen alone extends nothing: the visit still ends and its count goes up to
  // 2.
  EXPECT_EQ(record->count, 2);
  EXPECT_EQ(stage->bannerRequests.back().titleKey,
            "god_work_out_" + std::to_string(record->charIdx));
}

}  // namespace
}  // namespace game::testing
