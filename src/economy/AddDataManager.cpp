#include "economy/AddDataManager.h"

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/StringHandler.h"
#include "data/AdBoostData.h"
#include "data/AdRewardData.h"
#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/Pass.h"
#include "data/SpecialRewardData.h"
#include "data/XmlLoader.h"
#include "economy/CostumeDataManager.h"
#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/TimeSpan.h"
#include "engine/World.h"
#include "stage/StageManager.h"

namespace game {
namespace {

// The special reward's offer lasts two minutes.
constexpr int kSpecialRewardLimitSeconds = 120;
constexpr float kAdBoostIncome = 2.0f;

constexpr int kHelpLooks = 5;
constexpr const char* kHelpEvent = "help_god";

// A raw table read into its rows. The raw list is dropped once read, since nothing reads it
// again; a broken table throws and keeps it.
template <class T>
std::vector<T> TakeRows(XmlRowList& raw) {
  std::vector<T> rows = XmlTables::ParseDictionaryToList<T>(raw);
  raw.clear();
  return rows;
}

}  // namespace

void AddDataManager::Awake() {
  Singleton<AddDataManager>::Awake();
  if (CheckInstance() != this) return;
  dataManager_ = DataManager::getInstance();
  xmlLoader_ = XmlLoader::getInstance();
  SetUpStep("Toys", [this] { InitToyData(); });
  SetUpStep("Ad base records", [this] { InitAdData(); });
  SetUpStep("Offline settings", [this] { InitOfflineData(); });
  SetUpStep("Boost items", [this] { InitEfficientData(); });
  SetUpStep("Location passes", [this] { InitPassData(); });
  SetUpStep("Help characters", [this] { InitHelpData(); });
}

void AddDataManager::SetUpStep(std::string_view what, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    engine::Log::Error("{}: {}", what, e.what());
  }
}

DataManager& AddDataManager::Data() const {
  return dataManager_ != nullptr ? *dataManager_ : *DataManager::getInstance();
}

void AddDataManager::InitToyData() {
  listToyBase.clear();
  listToyBase = TakeRows<Toy>(xmlLoader_->ToyList);
  // A table change reaches the toys of old saves.
  Data().SetToyData();
}

void AddDataManager::InitAdData() {
  listAdData.clear();
  // A bad value is logged by the loader and the field keeps its new-record value.
  auto boost = std::make_shared<AdBoostData>();
  boost->priceM = kAdBoostIncome;
  boost->baseTime = xmlLoader_->EtcValue<std::int32_t>(StringHandler::Ad_boost, 1,
                                                       StringHandler::AdBoostSecondsFallback);
  listAdData.push_back(boost);

  auto reward = std::make_shared<AdRewardData>();
  reward->gem_reward =
      xmlLoader_->EtcValue<std::int32_t>(StringHandler::Ad_reawrd, 1, reward->gem_reward);
  reward->limit_time =
      xmlLoader_->EtcValue<std::int32_t>(StringHandler::Ad_reawrd, 2, reward->limit_time);
  reward->cool_time =
      xmlLoader_->EtcValue<std::int32_t>(StringHandler::Ad_reawrd, 3, reward->cool_time);
  // A text never fails to convert; without its column the record keeps no event reward.
  if (auto values = xmlLoader_->LoadEtc(StringHandler::Ad_reawrd); values && values->size() >= 4) {
    reward->event_reward = (*values)[3];
  }
  listAdData.push_back(reward);

  auto special = std::make_shared<SpecialRewardData>();
  special->limit_time = kSpecialRewardLimitSeconds;
  listAdData.push_back(special);
}

void AddDataManager::InitOfflineData() {
  offlineData = Offline_Data{};
  offlineData.minTime = xmlLoader_->EtcValue<std::int32_t>(StringHandler::Offline, 1, 0);
  offlineData.maxTime = xmlLoader_->EtcValue<std::int32_t>(StringHandler::Offline, 2, 0);
  offlineData.priceM = xmlLoader_->EtcValue<std::int32_t>(StringHandler::Offline, 3, 0);
  offlineData.adPriceM = xmlLoader_->EtcValue<float>(StringHandler::Offline, 4, 0.0f);
}

void AddDataManager::InitEfficientData() {
  listEfficientData.clear();
  listEfficientData = TakeRows<Efficient_Data>(xmlLoader_->EfficientList);
}

void AddDataManager::InitHelpData() {
  listHelpData.clear();
  listHelpData = TakeRows<Help_Data>(xmlLoader_->HelpList);
}

void AddDataManager::InitPassData() {
  listPassData.clear();
  listPassData = TakeRows<Pass_Data>(xmlLoader_->PassList);
}

const Toy* AddDataManager::GetToyBase(int idx) const {
  for (const Toy& row : listToyBase) {
    if (row.idx == idx) return &row;
  }
  return nullptr;
}

const Efficient_Data* AddDataManager::GetEfficientRow(int idx) const {
  for (const Efficient_Data& row : listEfficientData) {
    if (row.idx == idx) return &row;
  }
  return nullptr;
}

std::shared_ptr<Toy_Data> AddDataManager::GetUserToy(Toy_Type type) const {
  SaveList<Toy_Data> toys =
      Data().GetUserDataList<Toy_Data>([type](const Toy_Data& toy) { return toy.type == type; });
  if (!toys || toys->empty()) return nullptr;
  return toys->front();
}

// Help character

const Help_Data* AddDataManager::GetHelpCharacterBaseData(int cNum) const {
  for (const Help_Data& row : listHelpData) {
    if (row.boss_num == cNum) return &row;
  }
  return nullptr;
}

int AddDataManager::HelpWorkSeconds() const {
  XmlLoader* xml = xmlLoader_ != nullptr ? xmlLoader_ : XmlLoader::CheckInstance();
  if (xml == nullptr) return StringHandler::GodOfSalesWorkFallback;
  return xml->EtcValue<std::int32_t>(StringHandler::GodOfSales, 1,
                                     StringHandler::GodOfSalesWorkFallback);
}

int AddDataManager::HelpCoolSeconds() const {
  XmlLoader* xml = xmlLoader_ != nullptr ? xmlLoader_ : XmlLoader::CheckInstance();
  if (xml == nullptr) return StringHandler::GodOfSalesCoolFallback;
  return xml->EtcValue<std::int32_t>(StringHandler::GodOfSales, 2,
                                     StringHandler::GodOfSalesCoolFallback);
}

std::shared_ptr<Help_Character> AddDataManager::GetHelpCharacterData() {
  DataManager* data = &Data();
  std::shared_ptr<Help_Character> saved = data->GetUserHelpData();
  const engine::DateTime now = data->GetWorld().GetClock().UtcNow();
  const StageManager* stage = StageManager::CheckInstance();
  const bool onStage = stage != nullptr && stage->IsSalesInStage();
  if (saved && (saved->coolTime - now).TotalSeconds() >= 0) return saved;
  if (saved && onStage) return saved;
  MakeHelpCharacter();
  return data->GetUserHelpData();
}

void AddDataManager::MakeHelpCharacter() {
  DataManager* data = &Data();
  auto help = std::make_shared<Help_Character>();
  help->charIdx = data->GetWorld().GetRandom().Range(1, kHelpLooks + 1);
  help->costumes = CostumeDataManager::getInstance()->MakeHelpCharacterCostume();
  help->count = 0;
  helpCharacter = help;
  data->SetUserHelpData(std::move(help));
}

void AddDataManager::HelpStart() {
  DataManager* data = &Data();
  // A cloud load replaces the saved record, so the one rolled last may be gone or stale.
  std::shared_ptr<Help_Character> help = data->GetUserHelpData();
  if (!help) {
    engine::Log::Warning("Help character: nothing to start");
    return;
  }
  const engine::DateTime now = data->GetWorld().GetClock().UtcNow();
  help->endTime = now + engine::TimeSpan::FromSeconds(HelpWorkSeconds());
  help->coolTime = now + engine::TimeSpan::FromSeconds(HelpCoolSeconds());
  help->count = 1;
  helpCharacter = help;
  data->SetUserHelpData(help);
  engine::Services::GetAnalytics().LogEvent(kHelpEvent, "start");
  if (StageManager* stage = StageManager::CheckInstance()) stage->StartGodOfSales(true);
}

void AddDataManager::HelpAddStart(bool isAdd) {
  DataManager* data = &Data();
  std::shared_ptr<Help_Character> help = data->GetUserHelpData();
  if (!help) return;
  if (isAdd) {
    help->endTime =
        data->GetWorld().GetClock().UtcNow() + engine::TimeSpan::FromSeconds(HelpWorkSeconds());
    engine::Services::GetAnalytics().LogEvent(kHelpEvent, "add");
  } else {
    engine::Services::GetAnalytics().LogEvent(kHelpEvent, "discard");
  }
  help->count += 1;
  if (StageManager* stage = StageManager::CheckInstance()) stage->StartGodOfSales(false);
}

// Toys

bool AddDataManager::ToyManagement(int toyIdx) {
  const Toy* row = GetToyBase(toyIdx);
  if (row == nullptr) throw std::runtime_error(fmt::format("ToyData_{}_IsNull", toyIdx));
  const auto type = static_cast<Toy_Type>(toyIdx);
  engine::Analytics& analytics = engine::Services::GetAnalytics();
  if (std::shared_ptr<Toy_Data> owned = GetUserToy(type)) {
    if (owned->level >= row->max_level) {
      throw std::runtime_error(fmt::format("UserToyData_{}_LevelMax", toyIdx));
    }
    ++owned->level;
    owned->value = row->ValueAt(owned->level);
    Data().UpdateUserData<Toy_Data>(owned);
    UpdateToy(type);
    analytics.LogEvent("toy", fmt::format("{}_{}", toyIdx, owned->level));
    return false;
  }
  auto bought = std::make_shared<Toy_Data>();
  bought->type = type;
  bought->level = 1;
  bought->value = row->value;
  Data().AddUserData<Toy_Data>(bought);
  UpdateToy(type);
  analytics.LogEvent("toy", fmt::format("{}_1", toyIdx));
  return true;
}

void AddDataManager::UpdateToy(Toy_Type type) {
  if (type == Toy_Type::Ad_Boost || type == Toy_Type::Ad_Boost_Time) {
    Data().UpdateUserAdData<AdBoostData>();
  }
}

// Boost items

bool AddDataManager::EfficientStart(int idx) {
  const Efficient_Data* row = GetEfficientRow(idx);
  if (row == nullptr) {
    // Nothing was started, so nothing may be reported as started.
    engine::Log::Error("No boost item {} in the table", idx);
    engine::Services::GetAnalytics().LogEvent("efficient", fmt::format("{}", idx));
    return false;
  }
  DataManager& data = Data();
  const engine::DateTime now = GetWorld().GetClock().UtcNow();
  auto item = std::make_shared<Efficient>();
  item->idx = idx;
  item->remainTime = now + engine::TimeSpan::FromSeconds(row->ap_time);
  item->coolTime = now + engine::TimeSpan::FromSeconds(row->cool_time);
  item->count = 1;
  return data.SetUserEfficientData(item, row->price);
}

// Location passes

std::vector<Pass_Data> AddDataManager::GetPassData(
    const std::function<bool(const Pass_Data&)>& condition) const {
  if (!condition) return listPassData;
  std::vector<Pass_Data> rows;
  for (const Pass_Data& row : listPassData) {
    if (condition(row)) rows.push_back(row);
  }
  return rows;
}

std::pair<int, int> AddDataManager::GetPassRewardAble(int locationNum) {
  DataManager& data = Data();
  std::shared_ptr<Pass> pass = data.GetUserPassData(locationNum);
  const int openStage = data.PassOpenStage(locationNum);
  std::pair<int, int> gems{0, 0};
  for (const Pass_Data& row : listPassData) {
    if (row.local_num != locationNum || row.target_stage > openStage) continue;
    if (pass->rewardFreeStage < row.target_stage) gems.first += row.reward_quantity;
    if (pass->rewardPremiumStage < row.target_stage) gems.second += row.pre_reward_quantity;
  }
  return gems;
}

int AddDataManager::GetPassReward(int location, int stage, bool isPremium) {
  DataManager& data = Data();
  const std::pair<int, int> able = GetPassRewardAble(location);
  if (isPremium && !data.GetUserPassData(location)->isPremium) {
    engine::Log::Warning("Premium pass of location {} is not owned; nothing claimed", location);
    return 0;
  }
  const int gems = isPremium ? able.second : able.first;
  // Paid before marked, so gems that cannot be paid stay claimable.
  if (gems != 0 && !data.SetUserGemData(gems)) {
    engine::Log::Error("Pass gems of location {} do not fit the gem count", location);
    return 0;
  }
  data.SetUserPassData(location, stage, isPremium);
  return gems;
}

}  // namespace game
