// Writing and reading a large save (hundreds of costumes and records), in bytes of save text
// per second. The argument is the number of costumes; the other lists grow with it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/CustomNumeric.h"
#include "data/AdBoostData.h"
#include "data/AdRewardData.h"
#include "data/All_Data.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/SaveJson.h"
#include "data/UserSpecialShop.h"
#include "engine/TimeSpan.h"

namespace {

using namespace game;

// Builds one save tree in memory and times its conversion to JSON text and back. Both benchmarks
// take their input from LargeSave, which uses fixed dates, amounts and index arithmetic, so the
// same size argument fills in the same values every time. The writer serializes one tree
// repeatedly; the reader parses one text repeatedly. Building that input happens before the timed
// loops and stays out of the figures.
All_Data LargeSave(int costumes) {
  const engine::DateTime now(2026, 12, 27, 12, 34, 56, 789, engine::DateTimeKind::Utc);
  All_Data all;
  all.user = std::make_shared<User_Data>();
  all.option = std::make_shared<Option_Data>();
  User_Data& user = *all.user;
  user.localNum = 3;
  user.stageNum = 5;
  user.currentMoney = std::make_shared<CustomNumeric>(Decimal::Parse("123.45"), "ab");
  for (int i = 0; i < costumes; ++i) {
    auto costume = std::make_shared<Costume>();
    // The remainders vary the field values between neighbours: i = 37 gives grade 2, number 1037,
    // level 8, slot 1 and not equipped, since 37 % 7 is 2.
    costume->gradeIdx = i % 5;
    costume->costumeNum = 1000 + i;
    costume->level = 1 + i % 30;
    costume->slot = i % 4;
    costume->isEquip = i % 7 == 0;
    user.costumes->push_back(costume);
  }
  // Integer division: 200 costumes give 50 of each record below, and fewer than 4 give none.
  const int records = costumes / 4;
  for (int i = 0; i < records; ++i) {
    auto food = std::make_shared<Food_Data>();
    food->foodNum = i;
    food->foodLevel = 1 + i % 50;
    food->upPrice = std::make_shared<CustomNumeric>(Decimal::Parse("12.35"), "b");
    food->sellPrice = std::make_shared<CustomNumeric>(Decimal::Parse("1.5"), "a");
    user.listFoodData->push_back(food);
    auto upgrade = std::make_shared<Upgrade_Data>();
    upgrade->upgradeName = "upgrade_name_" + std::to_string(i);
    upgrade->upgradeType = Upgrade_Type::makeSpeed;
    upgrade->option = 1.1f;
    upgrade->price = std::make_shared<CustomNumeric>(Decimal::Parse("250"), "c");
    user.listUpgradeData->push_back(upgrade);
    auto toy = std::make_shared<Toy_Data>();
    toy->type = static_cast<Toy_Type>(i % 10);
    toy->value = 0.05f * static_cast<float>(i);
    user.listToyData->push_back(toy);
    auto boost = std::make_shared<Efficient>();
    boost->idx = i;
    boost->remainTime = now + engine::TimeSpan(0, 0, i);
    user.listEfficient->push_back(boost);
    auto package = std::make_shared<Package_Buy_Data>();
    package->packageCode = "package_" + std::to_string(i);
    package->buyTime = now;
    user.listPackageBuy->push_back(package);
  }
  // This list is assigned before its first push_back, as listSpecialShop is further down; the
  // other lists are filled as User_Data's construction left them.
  user.listAdData = MakeSaveList<AdData>();
  auto adBoost = std::make_shared<AdBoostData>();
  adBoost->endTime = now;
  adBoost->priceM = 2.0f;
  adBoost->baseTime = 300;
  user.listAdData->push_back(adBoost);
  user.listAdData->push_back(std::make_shared<AdRewardData>());
  auto bag = std::make_shared<RShopBag>();
  bag->adPickTime = now;
  user.listDailyData->push_back(bag);
  user.listDailyData->push_back(std::make_shared<RBusinessTrip>());
  auto shop = std::make_shared<UserSpecialShop>();
  shop->listSpecialShop = MakeSaveList<SpecialShop>();
  for (int i = 0; i < 6; ++i) shop->listSpecialShop->push_back(std::make_shared<SpecialShop>());
  user.listDailyData->push_back(shop);
  user.lastActiveTime = now;
  user.currentVersion = "1.0.0";
  all.option->language = "en";
  return all;
}

void BM_SaveWrite(benchmark::State& state) {
  const All_Data tree = LargeSave(static_cast<int>(state.range(0)));
  // Keeps the size of the latest text, because the string itself is gone after each pass.
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The string is created and destroyed inside the loop, so its allocation and release are part
    // of the measured time.
    std::string text = SaveJson::ToJson(tree);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  // Needs the final iteration count, so it follows the loop; size times iterations is the total
  // that the library turns into a rate.
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["save_bytes"] = static_cast<double>(bytes);
}

void BM_SaveRead(benchmark::State& state) {
  const std::string text = SaveJson::ToJson(LargeSave(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // Each pass builds a fresh tree and also pays for destroying it.
    All_Data tree = SaveJson::FromJson<All_Data>(text);
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
  state.counters["save_bytes"] = static_cast<double>(text.size());
}

}  // namespace

// The arguments are costume counts; 2000 also means 500 of each smaller record.
BENCHMARK(BM_SaveWrite)->Arg(200)->Arg(2000);
BENCHMARK(BM_SaveRead)->Arg(200)->Arg(2000);
BENCHMARK_MAIN();
