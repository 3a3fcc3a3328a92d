#include "economy/AddDataManager.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/StringHandler.h"
#include "data/AdBoostData.h"
#include "data/AdRewardData.h"
#include "data/DataManager.h"
#include "data/SpecialRewardData.h"
#include "data/XmlLoader.h"
#include "economy/CostumeDataManager.h"
#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "stage/StageManager.h"

namespace game {
namespace {

// The special reward's offer lasts two minutes.
constexpr int kSpecialRewardLimitSeconds = 120;

constexpr int kHelpLooks = 5;
constexpr const char* kHelpEvent = "help_god";

template <class T>
T EtcColumn(const XmlTables& tables, std::string_view name, std::size_t column) {
  auto values = tables.LoadEtc(name);
  if (!values || column >= values->size()) {
    throw std::runtime_error("Etc entry '" + std::string(name) + "' has no value " +
                             std::to_string(column + 1));
  }
  T value{};
  StringHandler::ParseEtcString<T>((*values)[column], value);
  return value;
}

}  // namespace

void AddDataManager::Awake() {
  Singleton<AddDataManager>::Awake();
  if (CheckInstance() != this) return;
  dataManager_ = DataManager::getInstance();
  xmlLoader_ = XmlLoader::getInstance();
  InitToyData();
  InitAdData();
  InitOfflineData();
  InitEfficientData();
  InitHelpData();
}

DataManager* AddDataManager::Data() {
  if (dataManager_ == nullptr) dataManager_ = DataManager::getInstance();
  return dataManager_;
}

void AddDataManager::InitHelpData() {
  try {
    listHelpData = XmlTables::ParseDictionaryToList<Help_Data>(xmlLoader_->HelpList);
  } catch (const std::exception& e) {
    engine::Log::Error("Help characters: {}", e.what());
    listHelpData.clear();
  }
  xmlLoader_->HelpList.clear();
}

void AddDataManager::InitEfficientData() {
  try {
    listEfficientData = XmlTables::ParseDictionaryToList<Efficient_Data>(xmlLoader_->EfficientList);
  } catch (const std::exception& e) {
    engine::Log::Error("Boost items: {}", e.what());
    listEfficientData.clear();
  }
}

void AddDataManager::InitToyData() {
  listToyBase = XmlTables::ParseDictionaryToList<Toy>(xmlLoader_->ToyList);
  xmlLoader_->ToyList.clear();
  try {
    dataManager_->SetToyData();
  } catch (const std::exception& e) {
    // The saved values stay as they were; the rest of the set-up must still run.
    engine::Log::Error("Saved toys keep their values: {}", e.what());
  }
}

void AddDataManager::InitAdData() {
  listAdData.clear();
  auto boost = std::make_shared<AdBoostData>();
  boost->priceM = 2.0f;
  boost->baseTime = xmlLoader_->EtcValue<std::int32_t>(StringHandler::Ad_boost, 1,
                                                       StringHandler::AdBoostSecondsFallback);
  listAdData.push_back(boost);

  auto reward = std::make_shared<AdRewardData>();
  reward->gem_reward = EtcColumn<std::int32_t>(*xmlLoader_, StringHandler::Ad_reawrd, 0);
  reward->limit_time = EtcColumn<std::int32_t>(*xmlLoader_, StringHandler::Ad_reawrd, 1);
  reward->cool_time = EtcColumn<std::int32_t>(*xmlLoader_, StringHandler::Ad_reawrd, 2);
  reward->event_reward = EtcColumn<std::string>(*xmlLoader_, StringHandler::Ad_reawrd, 3);
  listAdData.push_back(reward);

  auto special = std::make_shared<SpecialRewardData>();
  special->limit_time = kSpecialRewardLimitSeconds;
  listAdData.push_back(special);
}

void AddDataManager::InitOfflineData() {
  offlineData.minTime = xmlLoader_->EtcValue<std::int32_t>(StringHandler::Offline, 1, 0);
  offlineData.maxTime = xmlLoader_->EtcValue<std::int32_t>(StringHandler::Offline, 2, 0);
  offlineData.priceM = xmlLoader_->EtcValue<std::int32_t>(StringHandler::Offline, 3, 0);
  offlineData.adPriceM = xmlLoader_->EtcValue<float>(StringHandler::Offline, 4, 0.0f);
}

const Toy* AddDataManager::GetToyBase(int idx) const {
  for (const Toy& row : listToyBase) {
    if (row.idx == idx) return &row;
  }
  return nullptr;
}

std::shared_ptr<Toy_Data> AddDataManager::GetUserToy(Toy_Type type) const {
  DataManager* data = dataManager_ != nullptr ? dataManager_ : DataManager::getInstance();
  SaveList<Toy_Data> toys =
      data->GetUserDataList<Toy_Data>([type](const Toy_Data& toy) { return toy.type == type; });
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
  DataManager* data = Data();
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
  DataManager* data = Data();
  auto help = std::make_shared<Help_Character>();
  help->charIdx = data->GetWorld().GetRandom().Range(1, kHelpLooks + 1);
  help->costumes = CostumeDataManager::getInstance()->MakeHelpCharacterCostume();
  help->count = 0;
  helpCharacter = help;
  data->SetUserHelpData(std::move(help));
}

void AddDataManager::HelpStart() {
  DataManager* data = Data();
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
  DataManager* data = Data();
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

}  // namespace game
