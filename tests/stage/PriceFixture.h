/*
 * Sets up the player, tables and stage that the price and speed tests read, and builds the tip and
 * money pop-up objects. SetUp boots the data, empties the costume tables and adds a stage manager,
 * so a test starts without costume bonuses. The helpers then write records straight into the save,
 * the costume tables or the stage's upgrade lists, and the stage works out its numbers from them
 * when a test asks. End times come from the world's clock through Now, so a record can end exactly
 * at the current moment.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/Extensions.h"
#include "data/AdBoostData.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/Efficient.h"
#include "data/Food_Data.h"
#include "data/Help_Character.h"
#include "data/Toy_Data.h"
#include "economy/AddDataManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/Animator.h"
#include "engine/SortingGroup.h"
#include "engine/Text.h"
#include "engine/TimeSpan.h"
#include "engine/World.h"
#include "stage/RewardEffect.h"
#include "stage/StageManager.h"
#include "stage/Tip.h"

namespace game::testing {

// The tip asset as the stage scene expects it: a sorting group, the ordinary and the
// special look, the amount label, and the collect animation with its own label.
inline engine::Ref<engine::GameObject> BuildTip(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Tip");
  root->AddComponent<engine::SortingGroup>();
  world.CreateGameObject("normal", &root->GetTransform());
  world.CreateGameObject("special", &root->GetTransform())->SetActive(false);
  engine::GameObject* label = world.CreateGameObject("price", &root->GetTransform());
  engine::GameObject* animation = world.CreateGameObject("collect", &root->GetTransform());
  // This label shares the name "price" with the amount label but hangs under "collect", so a
  // lookup by name must start from the right parent to tell the two apart.
  world.CreateGameObject("price", &animation->GetTransform())->AddComponent<engine::Text>();
  auto* animator = animation->AddComponent<engine::Animator>();
  animation->SetActive(false);
  // The tip component is added once its child objects exist, and its label and animator are then
  // wired by hand.
  Tip* tip = root->AddComponent<Tip>();
  tip->tipText = label->AddComponent<engine::Text>();
  tip->animator = animator;
  return root;
}

// The money pop-up asset: a sorting group, an animator and a label.
inline engine::Ref<engine::GameObject> BuildMoney(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("money");
  root->AddComponent<engine::SortingGroup>();
  root->AddComponent<engine::Animator>();
  world.CreateGameObject("price", &root->GetTransform())->AddComponent<engine::Text>();
  // Added last, when the sorting group, the animator and the label are already in place.
  root->AddComponent<RewardEffect>();
  return root;
}

// A booted player with a stage manager, no costumes, toys or boosts, and a costume table
// that tests fill with one ability per costume number.
class PriceTest : public ::testing::Test {
 public:
  void SetUp() override {
    data = h.Start();
    addData = AddDataManager::getInstance();
    costumes = CostumeDataManager::getInstance();
    // Rows left from the boot would add their own abilities and income to the expected prices, so
    // all four costume lists start empty.
    costumes->listCostumeData.clear();
    costumes->listCostumeInfo.clear();
    costumes->listCostumeGrade.clear();
    costumes->listCostumeSynthesize.clear();
    stage = h.world->CreateGameObject("StageManager")->AddComponent<StageManager>();
  }

  User_Data& User() { return *data->all_data.user; }
  engine::DateTime Now() const { return h.world->GetClock().UtcNow(); }

  static CustomNumeric Money(std::string_view text) { return Extensions::ToNumeric(text); }
  static std::string Text(const CustomNumeric& money) { return money.ToString(); }

  // The default dish number 1 is the one that UpgradeFood(1, ...) targets. Each dish gets its own
  // price object, so changing one dish's price cannot change another's.
  static Food_Data Dish(std::string_view price, int foodNum = 1, int makeTime = 6) {
    Food_Data dish;
    dish.foodNum = foodNum;
    dish.foodLevel = 1;
    dish.makeTime = makeTime;
    dish.sellPrice = std::make_shared<CustomNumeric>(Money(price));
    return dish;
  }

  // A costume of its own number granting one ability, with a grade row of that income bonus.
  std::shared_ptr<Costume> MakeCostume(CostumeAbilityType type, int value, int profit = 0) {
    // The new number ties the parts together: the ability row is found by costume number and
    // grade, the grade row by grade and sub-grade. Using the number as sub-grade keeps two
    // costumes from sharing an income bonus. The costume comes back unequipped and not yet owned,
    // so the caller decides who wears it.
    const int num = ++lastCostumeNum_;
    Costume_Data row;
    row.idx = num;
    row.costume_num = num;
    row.option_num = static_cast<int>(type);
    row.grade = 1;
    row.sub_grade = num;  // one grade row per costume
    row.option_value = value;
    costumes->listCostumeData.push_back(row);
    Costume_Grade grade;
    grade.idx = num;
    grade.grade = 1;
    grade.sub_grade = num;
    grade.def_profit = profit;
    costumes->listCostumeGrade.push_back(grade);
    auto costume = std::make_shared<Costume>();
    costume->costumeNum = num;
    costume->grade = 1;
    costume->subGrade = num;
    costume->level = 1;
    return costume;
  }
  // Takes whole percents: a value of 10 with price_add means 10 percent. A profit of 14 raises a
  // dish of 100 to 114.
  void Wear(CostumeAbilityType type, int value, int profit = 0) {
    auto costume = MakeCostume(type, value, profit);
    costume->isEquip = true;
    data->AddUserData<Costume>(costume);
  }
  // The help character works for another minute in these costumes.
  void HelpWears(CostumeAbilityType type, int value, int profit = 0) {
    auto help = data->GetUserHelpData();
    if (!help) {
      help = std::make_shared<Help_Character>();
      data->SetUserHelpData(help);
    }
    // The end time is set together with the list, so a second call adds a costume without
    // extending the minute. A help character that already has a costume list keeps the end time it
    // had.
    if (!help->costumes) {
      help->costumes = MakeSaveList<Costume>();
      help->endTime = Now() + engine::TimeSpan::FromSeconds(60);
    }
    // The costume needs no isEquip here: being in the help character's list is what makes it
    // count.
    help->costumes->push_back(MakeCostume(type, value, profit));
  }

  void OwnToy(Toy_Type type, float value) {
    auto toy = std::make_shared<Toy_Data>();
    toy->type = type;
    toy->level = 1;
    toy->value = value;
    data->AddUserData<Toy_Data>(toy);
  }
  void SaveAdBoost(float priceM, int secondsLeft) {
    // secondsLeft may be zero or negative, which gives a boost that ends now or has already ended.
    auto boost = std::make_shared<AdBoostData>();
    boost->priceM = priceM;
    boost->endTime = Now() + engine::TimeSpan::FromSeconds(secondsLeft);
    // The save may have no ad list yet, so the first boost creates it.
    if (!User().listAdData) User().listAdData = MakeSaveList<AdData>();
    User().listAdData->push_back(boost);
  }
  // Index 1 doubles the price and index 2 multiplies it by five. The player's listEfficient must
  // already exist, as it is used without a check.
  void RunEfficient(int idx, int secondsLeft) {
    auto item = std::make_shared<Efficient>();
    item->idx = idx;
    item->remainTime = Now() + engine::TimeSpan::FromSeconds(secondsLeft);
    User().listEfficient->push_back(item);
  }
  // A foodNum of 99999 applies to the whole menu instead of one dish. timeM scales the making
  // time, so 0.5 halves it.
  void UpgradeFood(int foodNum, float priceM, float timeM = 1.0f) {
    auto up = std::make_shared<FoodUpData>();
    up->foodNum = foodNum;
    up->priceM = priceM;
    up->timeM = timeM;
    stage->foodUpgradeData.push_back(up);
  }
  // The key is not a character number of the kind passed to the speed getters: the tests use 5 for
  // the chef and 6 for the server. speedM is a fraction, so 0.2 means 20 percent faster.
  void UpgradeSpeed(int key, float speedM) {
    auto up = std::make_shared<CharUpData>();
    up->charType = key;
    up->speedM = speedM;
    stage->charUpgradeData.push_back(up);
  }

  DataManagerHarness h;
  DataManager* data = nullptr;
  AddDataManager* addData = nullptr;
  CostumeDataManager* costumes = nullptr;
  StageManager* stage = nullptr;

 private:
  // Raised before use, so the first costume of a test is number 1 and numbers never repeat within
  // that test.
  int lastCostumeNum_ = 0;
};

}  // namespace game::testing
