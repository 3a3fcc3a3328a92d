#include "stage/OrderManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Decimal.h"
#include "data/DataManager.h"
#include "data/XmlLoader.h"
#include "economy/CostumeAbilityType.h"
#include "economy/CostumeDataManager.h"
#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"

namespace game {
namespace {

// One column of a per-location table row. A column that is missing or of another type reads
// as zero, and the table is named in the log so that the broken row can be found.
template <typename T>
T Column(const XmlRow& row, std::string_view key, std::string_view table, std::size_t index) {
  T value{};
  if (!XmlTables::GetData(row, key, value)) {
    engine::Log::Warning("{} row {}: column '{}' is missing or of another type", table, index, key);
  }
  return value;
}

// Money from a row: the float column is the mantissa, to 7 significant digits, and the text
// column its letter suffix.
std::shared_ptr<CustomNumeric> Money(const XmlRow& row, std::string_view numberKey,
                                     std::string_view unitKey, std::string_view table,
                                     std::size_t index) {
  const float mantissa = Column<float>(row, numberKey, table, index);
  std::string unit = Column<std::string>(row, unitKey, table, index);
  return std::make_shared<CustomNumeric>(Decimal::FromFloat(mantissa), std::move(unit));
}

}  // namespace

void OrderManager::Awake() {
  xmlData = XmlLoader::getInstance();
  dataMgr = DataManager::getInstance();
  location_ = dataMgr->location;
  stage_ = dataMgr->stage;
  InitFoodData();
  InitFoodInfoData();
  InitStarGrade();
  InitUpgradeData();
}

std::shared_ptr<Food_Data> OrderManager::FoodDataFromRow(const XmlRow& row, std::size_t index) {
  constexpr std::string_view table = "Menu table";
  auto food = std::make_shared<Food_Data>();
  food->stageNum = Column<std::int32_t>(row, "stage_num", table, index);
  food->foodNum = Column<std::int32_t>(row, "product_num", table, index);
  food->upPrice = Money(row, "need_coin_2", "unit_1", table, index);
  food->foodLevel = Column<std::int32_t>(row, "level", table, index);
  food->sellPrice = Money(row, "price_2", "unit_2", table, index);
  food->makeTime = Column<std::int32_t>(row, "time", table, index);
  food->rewardType = Column<std::int32_t>(row, "a_reward_type", table, index);
  food->rewardQty = Column<std::int32_t>(row, "a_quantity", table, index);
  food->nRewardType = Column<std::int32_t>(row, "n_reward_type", table, index);
  food->nRewardQty = Column<std::int32_t>(row, "n_quantitiy", table, index);
  food->magProfit = Column<std::int32_t>(row, "mag_profit", table, index);
  food->workBenchAdd = Column<std::int32_t>(row, "work_table", table, index);
  return food;
}

void OrderManager::InitFoodData() {
  listFoodData.clear();
  indexedRows_ = nullptr;
  const XmlRowList& rows = xmlData->FoodDataList;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const XmlRow& row = rows[i];
    int stageNum = 0;
    if (!XmlTables::GetData(row, "stage_num", stageNum) || stageNum != stage_) continue;
    listFoodData.push_back(FoodDataFromRow(row, i));
  }

  SaveList<Food_Data> saved = dataMgr->GetUserDataList<Food_Data>();
  if (saved && !saved->empty() && saved->front()->stageNum == stage_) {
    currentFoodDataList = saved;
    return;
  }
  // A new stage, or the saved menu of a stage left behind: the menu starts again with the
  // stage's first dish, not yet learned.
  currentFoodDataList = MakeSaveList<Food_Data>();
  if (listFoodData.empty()) {
    engine::Log::Error("Stage {} has no menu rows; its menu stays empty", stage_);
    return;
  }
  currentFoodDataList->push_back(listFoodData.front()->Copy());
}

void OrderManager::InitFoodInfoData() {
  listFoodInfoData = XmlTables::ParseDictionaryToList<Food_Info>(xmlData->foodInfoList);
}

void OrderManager::InitStarGrade() {
  listStarGradeData = XmlTables::ParseDictionaryToList<Star_Grade>(xmlData->starGradeList);
}

void OrderManager::InitUpgradeData() {
  SaveList<Upgrade_Data> saved = dataMgr->GetUserDataList<Upgrade_Data>();
  if (saved && !saved->empty() && saved->front()->stageNum == stage_) {
    listUpgradeData = saved;
    return;
  }
  constexpr std::string_view table = "Upgrade table";
  listUpgradeData = MakeSaveList<Upgrade_Data>();
  const XmlRowList& rows = xmlData->UpgradeDataList;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const XmlRow& row = rows[i];
    int stageNum = 0;
    if (!XmlTables::GetData(row, "stage_num", stageNum) || stageNum != stage_) continue;
    auto up = std::make_shared<Upgrade_Data>();
    up->stageNum = stageNum;
    up->upgradeName = Column<std::string>(row, "upgrade_name", table, i);
    up->upgradeType = Column<Upgrade_Type>(row, "target_num", table, i);
    up->product_num = Column<std::int32_t>(row, "product_num", table, i);
    up->option = Column<float>(row, "option", table, i);
    up->directUpgrade = Column<std::int32_t>(row, "gem_price", table, i);
    up->price = Money(row, "price_3", "unit", table, i);
    listUpgradeData->push_back(std::move(up));
  }
  // From here on, buying one of these records is what the save holds.
  dataMgr->UpdateUserDataList<Upgrade_Data>(listUpgradeData);
}

std::shared_ptr<Food_Data> OrderManager::GetCurrentFoodData(int foodNum) const {
  for (const auto& entry : *currentFoodDataList) {
    if (entry && entry->foodNum == foodNum) return entry;
  }
  std::shared_ptr<const Food_Data> first = GetFoodData(foodNum, 1);
  return first ? first->Copy() : nullptr;
}

namespace {

std::uint64_t RowKey(int foodNum, int foodLevel) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(foodNum)) << 32 |
         static_cast<std::uint32_t>(foodLevel);
}

}  // namespace

const std::vector<std::pair<std::uint64_t, std::size_t>>& OrderManager::RowIndex() const {
  if (indexedRows_ != listFoodData.data() || indexedCount_ != listFoodData.size()) {
    rowIndex_.clear();
    for (std::size_t i = 0; i < listFoodData.size(); ++i) {
      rowIndex_.emplace_back(RowKey(listFoodData[i]->foodNum, listFoodData[i]->foodLevel), i);
    }
    // By key, the first row of a key before the others; then one entry per key.
    std::stable_sort(rowIndex_.begin(), rowIndex_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    rowIndex_.erase(std::unique(rowIndex_.begin(), rowIndex_.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    rowIndex_.end());
    indexedRows_ = listFoodData.data();
    indexedCount_ = listFoodData.size();
  }
  return rowIndex_;
}

std::size_t OrderManager::FindRow(int foodNum, int foodLevel) const {
  const auto& index = RowIndex();
  const std::uint64_t key = RowKey(foodNum, foodLevel);
  auto at = std::lower_bound(index.begin(), index.end(), key,
                             [](const auto& entry, std::uint64_t k) { return entry.first < k; });
  return at == index.end() || at->first != key ? listFoodData.size() : at->second;
}

std::shared_ptr<const Food_Data> OrderManager::GetFoodData(int foodNum, int foodLevel) const {
  const std::size_t at = FindRow(foodNum, foodLevel);
  return at < listFoodData.size() ? listFoodData[at] : nullptr;
}

const CustomNumeric* OrderManager::NextLevelPrice(const Food_Data& data) const {
  const std::size_t at = FindRow(data.foodNum, data.foodLevel + 1);
  return at < listFoodData.size() ? listFoodData[at]->upPrice.get() : nullptr;
}

std::shared_ptr<CustomNumeric> OrderManager::GetNextFoodData(const Food_Data& data) const {
  std::shared_ptr<const Food_Data> next = GetFoodData(data.foodNum, data.foodLevel + 1);
  return next ? next->upPrice : nullptr;
}

std::shared_ptr<Food_Data> OrderManager::UpgradeFoodData(const Food_Data& data) {
  std::shared_ptr<const Food_Data> next = GetFoodData(data.foodNum, data.foodLevel + 1);
  if (!next) return nullptr;
  return SetFoodData(*next);
}

std::shared_ptr<Food_Data> OrderManager::SetFoodData(const Food_Data& row) {
  std::shared_ptr<Food_Data> entry;
  for (const auto& candidate : *currentFoodDataList) {
    if (candidate && candidate->foodNum == row.foodNum) {
      entry = candidate;
      break;
    }
  }
  if (!entry) {
    engine::Log::Error("Dish {} is not on the menu; it cannot be levelled", row.foodNum);
    return nullptr;
  }
  entry->magProfit *= row.magProfit;
  entry->upPrice = row.upPrice;
  entry->foodLevel = row.foodLevel;
  entry->sellPrice =
      std::make_shared<CustomNumeric>(*row.sellPrice * static_cast<float>(entry->magProfit));
  entry->makeTime = row.makeTime;
  entry->rewardType = row.rewardType;
  entry->rewardQty = row.rewardQty;
  entry->nRewardType = row.nRewardType;
  entry->nRewardQty = row.nRewardQty;
  entry->workBenchAdd = row.workBenchAdd;
  return entry;
}

const Food_Info* OrderManager::GetFoodInfo(int foodNum) const {
  for (const auto& info : listFoodInfoData) {
    if (info.food_num == foodNum) return &info;
  }
  return nullptr;
}

std::vector<std::shared_ptr<const Food_Data>> OrderManager::GetStageFoodList() const {
  std::vector<std::shared_ptr<const Food_Data>> firsts;
  for (const auto& row : listFoodData) {
    if (row->foodLevel == 1) firsts.push_back(row);
  }
  return firsts;
}

int OrderManager::GetMaxFoodLevel(int foodNum) const {
  bool found = false;
  int top = 0;
  for (const auto& row : listFoodData) {
    if (row->foodNum != foodNum) continue;
    top = found ? std::max(top, row->foodLevel) : row->foodLevel;
    found = true;
  }
  if (!found) {
    throw std::runtime_error("Dish " + std::to_string(foodNum) + " has no menu rows");
  }
  return top;
}

int OrderManager::GetGoalFoodLevel() const {
  std::vector<std::shared_ptr<const Food_Data>> dishes = GetStageFoodList();
  if (dishes.empty()) {
    throw std::runtime_error("Stage " + std::to_string(stage_) + " has no menu rows");
  }
  return GetMaxFoodLevel(dishes.front()->foodNum) * static_cast<int>(dishes.size());
}

int OrderManager::GetCurrentAllFoodLevel() const {
  int sum = 0;
  for (const auto& entry : *currentFoodDataList) {
    if (entry) sum += entry->foodLevel;
  }
  return sum;
}

int OrderManager::GetWorkBenchCount(const Food_Data& food) const {
  int count = 0;
  for (const auto& row : listFoodData) {
    if (row->foodNum == food.foodNum && row->foodLevel <= food.foodLevel &&
        row->workBenchAdd != 0) {
      ++count;
    }
  }
  return count;
}

int OrderManager::GetCurrentGauge(int level) const {
  int reached = 0;
  for (const auto& row : listStarGradeData) {
    if (row.menu_level <= level) reached = row.menu_level;
  }
  return reached;
}

std::pair<Star_Grade, int> OrderManager::GetCurStarGrade(const Food_Data& food, bool isMax) const {
  const int maxLevel = GetMaxFoodLevel(food.foodNum);
  const Star_Grade* chosen = nullptr;
  const Star_Grade* top = nullptr;
  for (const auto& row : listStarGradeData) {
    const bool qualifies =
        isMax ? row.menu_level >= food.foodLevel : row.menu_level > food.foodLevel;
    if (!chosen && qualifies) chosen = &row;
    if (!top && row.menu_level >= maxLevel) top = &row;
  }
  if (!chosen || !top) {
    throw std::runtime_error("The star-grade table stops below level " +
                             std::to_string(chosen ? maxLevel : food.foodLevel));
  }
  return {*chosen, chosen->grade == top->grade ? top->count : 5};
}

std::shared_ptr<Upgrade_Data> OrderManager::GetFirstUpgradeData() const {
  for (const auto& up : *listUpgradeData) {
    if (up && !up->isActive) return up;
  }
  return nullptr;
}

CustomNumeric OrderManager::GetUpgradePrice(const Upgrade_Data& up) {
  const CustomNumeric listed = up.price ? *up.price : CustomNumeric();
  CostumeDataManager* costumes = CostumeDataManager::getInstance();
  std::shared_ptr<Costume_Ability> cut =
      costumes->GetUserAbilityData(CostumeAbilityType::op_ug_reduce);
  if (!cut) return listed;
  // Costume rows are table data: a cut outside 0-100 % would make the price negative or
  // raise it, so it is held to that range.
  const int percent = std::clamp(cut->value, 0, 100);
  return listed - listed * (static_cast<float>(percent) * 0.01f);
}

bool OrderManager::IsUpgradeAvailable() const {
  std::shared_ptr<Upgrade_Data> first = GetFirstUpgradeData();
  if (!first || !first->price) return false;
  return GetUpgradePrice(*first) <= *dataMgr->GetUserDollarData();
}

bool OrderManager::PayUpgradeMoney(const std::shared_ptr<Upgrade_Data>& up) {
  if (!up || up->isActive) return false;
  if (!up->price) {
    engine::Log::Error("Upgrade {} has no money price; it is not sold for money",
                       up->upgradeName.value_or(""));
    return false;
  }
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) return false;
  // The price the upgrade button offered, so that an offered upgrade can be bought.
  const CustomNumeric price = GetUpgradePrice(*up);
  if (price > *data->GetUserDollarData()) return false;
  if (data->GetTutorialStep() == 2) {
    if (TutorialManager* tutorial = TutorialManager::CheckInstance()) {
      tutorial->targets[kUpgradeButtonSlot] = nullptr;
    }
  }
  data->MinusDollar(price);
  return true;
}

bool OrderManager::UpgradeProcess(const std::shared_ptr<Upgrade_Data>& up, bool isDirect) {
  if (!up || up->isActive) return false;
  if (isDirect) {
    if (!PayUpgradeMoney(up)) return false;
  } else {
    if (up->directUpgrade < 0 || dataMgr->GetCurrentGem() < up->directUpgrade) return false;
    if (!dataMgr->SetUserGemData(-up->directUpgrade)) return false;
  }
  ApplyUpgrade(up);
  return true;
}

bool OrderManager::OperationUpgrade(const std::shared_ptr<Upgrade_Data>& up, int price) {
  if (!up || up->isActive) return false;
  if (price < 0 || dataMgr->GetCurrentGem() < price) return false;
  engine::Services::GetAnalytics().LogEvent("upgrade", "quick_" + std::to_string(price));
  if (!dataMgr->SetUserGemData(-price)) return false;
  ApplyUpgrade(up);
  return true;
}

void OrderManager::ApplyUpgrade(const std::shared_ptr<Upgrade_Data>& up) {
  StageManager::getInstance()->OperationUpgrade(up);
  up->isActive = true;
  TutorialCheck();
  if (StageManager* stage = StageManager::CheckInstance()) stage->UpdateMainUI();
}

int OrderManager::CountBoughtUpgrades() const {
  int bought = 0;
  for (const auto& up : *listUpgradeData) {
    if (up && up->isActive) ++bought;
  }
  return bought;
}

void OrderManager::TutorialCheck() {
  const int s = dataMgr->GetTutorialStep();
  const Stage_Data* current = dataMgr->GetCurrentStageData();
  const int n = current ? current->stage_num : stage_;
  const int bought = CountBoughtUpgrades();
  auto play = [](int step) { TutorialManager::getInstance()->PlayStep(step); };

  if (s == 5 && n == 2 && bought >= 3) play(5);
  if (s == 7 && n == 3 && bought >= 3) play(7);
  if (s == 8 && bought >= 6) {
    StageManager* stage = StageManager::CheckInstance();
    if (UIMain* hud = stage ? stage->GetMainUI() : nullptr) hud->AdRewardStart(true);
  }
  if (s == 8 && bought >= 9) play(8);
  if (s == 11 && n == 4 && bought >= 10) play(11);
  if (s == 12 && n == 4 && bought >= 18) play(12);
  if ((s == 15 || s == 16) && n == 6 && bought >= 15) play(s);
  if (s == 18 && n == 7 && bought >= 20) play(18);
}

}  // namespace game
