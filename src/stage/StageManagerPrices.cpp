#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "connection/ServerManager.h"
#include "core/Extensions.h"
#include "data/AdBoostData.h"
#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/Food_Data.h"
#include "data/RBusinessTrip.h"
#include "data/Toy_Type.h"
#include "economy/AddDataManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/RewardEffect.h"
#include "stage/StageManager.h"
#include "stage/Tip.h"
#include "stage/characters/Character.h"
#include "stage/characters/TargetMove.h"
#include "tutorial/TutorialManager.h"
#include "ui/package/UIShopBagLevelUp.h"
#include "ui/special/UISpecial.h"
#include "ui/special/UI_offline.h"

namespace game {
namespace {

constexpr int kMain = static_cast<int>(Character_Type::Main);
constexpr int kChef = static_cast<int>(Character_Type::Chef);
constexpr int kServer = static_cast<int>(Character_Type::Server);
constexpr int kCustomer = static_cast<int>(Character_Type::Customer);
constexpr int kHelp = static_cast<int>(Character_Type::Help);
constexpr int kDriver = static_cast<int>(Character_Type::Driver);

// The speed upgrades' keys: their upgrade types.
constexpr int kChefSpeedKey = 5;
constexpr int kServerSpeedKey = 6;
constexpr float kBaseMoveSpeed = 2.0f;
constexpr float kBoatMoveSpeed = 2.4f;
constexpr float kPerfectFactor = 5.0f;
constexpr float kTenMinutes = 600.0f;
constexpr float kOneMinute = 60.0f;
// The tutorial step at which the tutorial points at the first tip.
constexpr int kTutorialTipStep = 6;

// The player's summed ability, in percent points.
int U(CostumeAbilityType type) {
  auto ability = CostumeDataManager::getInstance()->GetUserAbilityData(type);
  return ability ? ability->value : 0;
}

// The working help character's summed ability, in percent points.
int H(CostumeAbilityType type) {
  auto ability = CostumeDataManager::getInstance()->GetGOSAbilityData(type);
  return ability ? ability->value : 0;
}

CostumeAbilityType Ability(int value) {
  return static_cast<CostumeAbilityType>(value);
}

std::optional<float> ToyValue(Toy_Type type) {
  std::shared_ptr<Toy_Data> toy = AddDataManager::getInstance()->GetUserToy(type);
  if (!toy) return std::nullopt;
  return toy->value;
}

bool Running(const std::shared_ptr<Efficient>& item, const engine::DateTime& now) {
  return item && item->remainTime >= now;
}

}  // namespace

std::pair<std::shared_ptr<FoodUpData>, float> StageManager::GetFoodUpgradeData(int foodNum) const {
  std::shared_ptr<FoodUpData> dish;
  float wholeMenu = 1.0f;
  bool wholeMenuFound = false;
  for (const auto& record : foodUpgradeData) {
    if (!record) continue;
    if (!dish && record->foodNum == foodNum) dish = record;
    if (!wholeMenuFound && record->foodNum == FoodUpData::kWholeMenu) {
      wholeMenu = record->priceM;
      wholeMenuFound = true;
    }
  }
  if (!dish) {
    dish = std::make_shared<FoodUpData>();
    dish->foodNum = foodNum;
  }
  return {dish, wholeMenu};
}

float StageManager::GetTotalBoost() const {
  DataManager* data = DataManager::getInstance();
  const engine::DateTime now = GetWorld().GetClock().UtcNow();
  float boost = 1.0f;
  std::shared_ptr<AdBoostData> adBoost = data->GetUserAdData<AdBoostData>();
  if (adBoost && (adBoost->endTime >= now || data->GetAdSkip())) {
    boost = adBoost->priceM;
  } else if (data->GetAdSkip()) {
    // Owned ad skip before any ad boost was saved: the boost's base multiplier.
    if (auto base = AddDataManager::getInstance()->GetAdBaseData<AdBoostData>()) {
      boost = base->priceM;
    }
  }
  if (Running(data->GetUserEfficientData(1), now)) boost *= 2.0f;
  if (Running(data->GetUserEfficientData(2), now)) boost *= 5.0f;
  return boost * data->GetBaseProfit();
}

float StageManager::GetCharacterPriceAdd(int characterType) const {
  if (characterType == kHelp) return static_cast<float>(H(CostumeAbilityType::price_add)) * 0.01f;
  if (characterType == kMain) return static_cast<float>(U(CostumeAbilityType::price_add)) * 0.01f;
  return 0.0f;
}

CustomNumeric StageManager::GetFoodTotalPrice(const Food_Data& dish, int characterType) const {
  auto [up, wholeMenu] = GetFoodUpgradeData(dish.foodNum);
  const float boost = GetTotalBoost();
  CostumeDataManager* costumes = CostumeDataManager::getInstance();
  const int profit =
      characterType == kHelp ? costumes->GetGOSProfitData() : costumes->GetUserProfitData();
  const float f = 1.0f + 0.01f * static_cast<float>(profit);
  const CustomNumeric& sell = *dish.sellPrice;
  CustomNumeric a = sell * up->priceM * wholeMenu * boost * f;
  CustomNumeric b = sell * up->priceM * wholeMenu * GetCharacterPriceAdd(characterType) * f;
  CustomNumeric price = a + b;
  if (dish.isPerfect) price = price * kPerfectFactor;
  return price;
}

namespace {

// Income over `seconds` of the menu at full work, before the income percent: a dish without
// a cooking time is left out rather than dividing by zero.
CustomNumeric MenuIncome(const StageManager& stage, float seconds) {
  CustomNumeric sum;
  if (!stage.foodList) return sum;
  for (const auto& dish : *stage.foodList) {
    if (!dish) continue;
    if (dish->makeTime <= 0) {
      engine::Log::Error("Dish {} has no cooking time; left out of the income", dish->foodNum);
      continue;
    }
    auto [up, wholeMenu] = stage.GetFoodUpgradeData(dish->foodNum);
    sum = sum + *dish->sellPrice * up->priceM * wholeMenu *
                    (seconds / static_cast<float>(dish->makeTime));
  }
  return sum;
}

}  // namespace

std::optional<CustomNumeric> StageManager::GetAllFoodNormalPrice() const {
  if (Benches.empty()) return std::nullopt;
  CustomNumeric sum = MenuIncome(*this, kTenMinutes);
  const int profit = CostumeDataManager::getInstance()->GetUserProfitData();
  sum = sum * (1.0f + 0.01f * static_cast<float>(profit));
  return sum * DataManager::getInstance()->GetBaseProfit();
}

CustomNumeric StageManager::GetAdRewardCustomNumeric() const {
  CustomNumeric sum = MenuIncome(*this, kOneMinute);
  const int profit = CostumeDataManager::getInstance()->GetUserProfitData();
  sum = sum * (1.0f + 0.01f * static_cast<float>(profit));
  if (auto toy = ToyValue(Toy_Type::Ad_Reward_Price)) sum = sum * *toy;
  return sum * DataManager::getInstance()->GetBaseProfit();
}

float StageManager::GetCharacterMoveSpeedByType(int characterType) const {
  const float base = characterType == kDriver && isDriveTh ? kBoatMoveSpeed : kBaseMoveSpeed;
  auto speedUpgrade = [this](int key) {
    for (const auto& record : charUpgradeData) {
      if (record && record->charType == key) return record->speedM;
    }
    return 0.0f;
  };
  float p = 0.0f;
  switch (characterType) {
    case kMain:
      p = static_cast<float>(U(CostumeAbilityType::all_speed) + U(CostumeAbilityType::main_speed));
      break;
    case kChef:
      p = static_cast<float>(U(CostumeAbilityType::all_speed) + U(CostumeAbilityType::chef_speed)) +
          100.0f * speedUpgrade(kChefSpeedKey) +
          static_cast<float>(H(CostumeAbilityType::all_speed) + H(CostumeAbilityType::chef_speed));
      break;
    case kServer:
      p = static_cast<float>(U(CostumeAbilityType::all_speed) +
                             U(CostumeAbilityType::server_speed)) +
          100.0f * speedUpgrade(kServerSpeedKey) +
          static_cast<float>(H(CostumeAbilityType::all_speed) +
                             H(CostumeAbilityType::server_speed));
      break;
    case kHelp:
      p = static_cast<float>(H(CostumeAbilityType::main_speed));
      break;
    default:
      break;
  }
  float speed = base + base * p * 0.01f;
  if (characterType == kCustomer || characterType == kDriver) {
    if (auto toy = ToyValue(Toy_Type::Customer_Speed)) speed *= *toy;
  }
  if (balloonCoroutine.IsRunning()) return speed + base;
  return speed;
}

float StageManager::GetCharacterMakeSpeedByType(int characterType) const {
  int x = 100 + U(CostumeAbilityType::all_make_speed);
  if (characterType == kHelp) {
    x += H(CostumeAbilityType::main_make_speed);
  } else if (characterType == kMain) {
    x += U(CostumeAbilityType::main_make_speed);
  } else if (characterType == kChef || characterType == kServer) {
    x += U(Ability(characterType)) + H(Ability(characterType));
  }
  if (balloonCoroutine.IsRunning()) x += 100;
  return static_cast<float>(x) * 0.01f;
}

float StageManager::GetCharacterMakeSkipPro(int characterType) const {
  if (characterType == kHelp) return static_cast<float>(H(CostumeAbilityType::time_skip));
  if (characterType == kMain) return static_cast<float>(U(CostumeAbilityType::time_skip));
  return 0.0f;
}

float StageManager::GetCharacterMakePerfectFood(int characterType) const {
  int chance = U(CostumeAbilityType::all_perfect_food) + H(CostumeAbilityType::all_perfect_food);
  if (characterType == kHelp) chance += H(CostumeAbilityType::main_perfect_food);
  if (characterType == kMain) chance += U(CostumeAbilityType::main_perfect_food);
  return static_cast<float>(chance);
}

float StageManager::GetCharacterAmaizingTipPro() const {
  return static_cast<float>(U(CostumeAbilityType::amaizing_tip) +
                            H(CostumeAbilityType::amaizing_tip));
}

std::vector<Character*> StageManager::ActiveFigures() const {
  std::vector<Character*> figures;
  engine::Transform* parent = Characters.Get();
  if (parent == nullptr) return figures;
  for (engine::Transform* child : parent->Children()) {
    engine::GameObject& object = child->GetGameObject();
    if (!object.ActiveInHierarchy()) continue;
    if (Character* figure = object.GetComponent<Character>()) figures.push_back(figure);
  }
  return figures;
}

std::vector<Character*> StageManager::SelectCharacters(Character_Type type) const {
  std::vector<Character*> selected;
  for (Character* figure : ActiveFigures()) {
    if (figure->type == type) selected.push_back(figure);
  }
  return selected;
}

// Runs at every guest's arrival: the speeds are worked out per type and the figures are
// visited once, each getting its own type's speed (SelectCharacters for every type).
void StageManager::UpdateCharacterSpeed() {
  float speeds[kDriver + 1] = {};
  for (int t = kMain; t <= kDriver; ++t) speeds[t] = GetCharacterMoveSpeedByType(t);
  for (Character* figure : ActiveFigures()) {
    const int t = static_cast<int>(figure->type);
    if (t < kMain || t > kDriver) continue;
    if (TargetMove* move = figure->GetTargetMove()) move->moveSpeed = speeds[t];
  }
}

void StageManager::SetTip(engine::Transform* tipPosition, const CustomNumeric& amount,
                          int sortingOrder) {
  const int draw = GetWorld().GetRandom().Range(0, 101);
  const bool isSpecial = GetCharacterAmaizingTipPro() > static_cast<float>(draw);
  Tip* tip = nullptr;
  for (const auto& held : tipList) {
    Tip* candidate = held.Get();
    if (candidate != nullptr && candidate->tipPosition.Get() == tipPosition) {
      tip = candidate;
      break;
    }
  }
  if (tip != nullptr) {
    tip->GetGameObject().SetActive(true);
  } else {
    auto made = engine::Assets::Instantiate<engine::Ref<engine::GameObject>(engine::World&)>(
        "Object/Tip", GetWorld());
    engine::GameObject* object = made ? made->Get() : nullptr;
    tip = object != nullptr ? object->GetComponent<Tip>() : nullptr;
    if (tip == nullptr) {
      engine::Log::Error("The asset Object/Tip has no tip");
      return;
    }
    tipList.push_back(engine::Ref<Tip>(tip));
  }
  tip->SetTipPrice(amount, tipPosition, sortingOrder, isSpecial);
  DataManager* data = DataManager::getInstance();
  if (data->GetTutorialStep() == kTutorialTipStep) {
    if (TutorialManager* tutorial = TutorialManager::CheckInstance()) {
      tutorial->targets[Tip::kTutorialTipSlot] =
          engine::Ref<engine::Transform>(&tip->GetTransform());
    }
  }
}

void StageManager::SetTipTutorial() {
  if (Chairs.empty() || !Chairs.front()) {
    engine::Log::Error("The tutorial tip needs a chair");
    return;
  }
  const Chair& chair = *Chairs.front();
  SetTip(chair.TPosition.Get(), CustomNumeric(Decimal(1), "a"), chair.TipOrder);
}

void StageManager::SetMoneyEffect(float x, float y, float z, const std::string& price) {
  engine::Transform* parent = Characters.Get();
  RewardEffect* effect = nullptr;
  if (parent != nullptr) {
    std::function<RewardEffect*(engine::Transform&)> findFree =
        [&findFree](engine::Transform& node) -> RewardEffect* {
      for (engine::Transform* child : node.Children()) {
        auto* candidate = child->GetGameObject().GetComponent<RewardEffect>();
        if (candidate != nullptr && !child->GetGameObject().ActiveSelf()) return candidate;
        if (RewardEffect* deeper = findFree(*child)) return deeper;
      }
      return nullptr;
    };
    effect = findFree(*parent);
  }
  if (effect != nullptr) {
    effect->GetGameObject().SetActive(true);
  } else {
    auto made = engine::Assets::Instantiate<engine::Ref<engine::GameObject>(engine::World&)>(
        "Object/money", GetWorld());
    engine::GameObject* object = made ? made->Get() : nullptr;
    effect = object != nullptr ? object->GetComponent<RewardEffect>() : nullptr;
    if (effect == nullptr) {
      engine::Log::Error("The asset Object/money has no money pop-up");
      return;
    }
    if (parent != nullptr) object->GetTransform().SetParent(parent, true);
  }
  effect->GetTransform().SetPosition({x, y, z});
  effect->SetOrderInLayer(static_cast<int>(-1100.0f * (y - 1.0f)));
  effect->SetText(price);
  effect->StartEffect();
}

void StageManager::CheckOfflineData() {
  DataManager* data = DataManager::getInstance();
  std::shared_ptr<RBusinessTrip> trip = data->GetDailyData<RBusinessTrip>();
  const bool earlyStage = data->location == 1 && (data->stage == 1 || data->stage == 2);
  if (earlyStage || (trip && trip->tripReward)) {
    CheckOfflinePrice();
    return;
  }
  // The business-trip screen asks again once its reward is taken.
  businessTripShown = true;
  if (UISpecial* special = specialUI.Get()) special->OpenUI(SpUIType::BusinessTrip, true);
}

void StageManager::CheckOfflinePrice() {
  DataManager* data = DataManager::getInstance();
  awayTimeTaken_ = true;
  // The first station's dish; before the station has looked it up, the stage's first dish.
  std::shared_ptr<Food_Data> first;
  if (engine::Transform* stations = InterObject.Get()) {
    if (auto* station = stations->GetGameObject().GetComponentInChildren<Interect_Object>(true)) {
      first = station->GetFoodData();
    }
  }
  OrderManager* orders = OrderManager::CheckInstance();
  if (!first && orders != nullptr) {
    auto stageDishes = orders->GetStageFoodList();
    if (!stageDishes.empty()) first = orders->GetCurrentFoodData(stageDishes.front()->foodNum);
  }
  if (first) {
    if (first->foodLevel != 1) {
      isFirst_Order = false;
    } else if (isFirst_Order) {
      return;  // a stage that never sold earns nothing offline
    }
  }
  if (TutorialManager* tutorial = TutorialManager::CheckInstance()) {
    if (tutorial->IsRunningTutorial()) return;
  }
  const Offline_Data& settings = AddDataManager::getInstance()->GetOfflineData();
  const double away = (GetWorld().GetClock().UtcNow() - data->GetLstActiveTime()).TotalSeconds();
  // A clock set back to before the last visit pays nothing.
  if (!(away > static_cast<double>(settings.minTime))) return;
  float limitF = static_cast<float>(settings.maxTime);
  if (auto toy = ToyValue(Toy_Type::Off_Max_Time)) limitF *= *toy;
  const int limit = static_cast<int>(limitF);
  const int seconds = static_cast<int>(std::min(std::floor(away), static_cast<double>(limit)));
  const int paid = std::max(seconds, 0);

  CustomNumeric amount;
  SaveList<Food_Data> menu = data->GetUserDataList<Food_Data>();
  if (menu) {
    for (const auto& dish : *menu) {
      if (!dish) continue;
      if (dish->makeTime <= 0) {
        engine::Log::Error("Dish {} has no cooking time; left out of the offline earnings",
                           dish->foodNum);
        continue;
      }
      auto [up, wholeMenu] = GetFoodUpgradeData(dish->foodNum);
      amount = amount + *dish->sellPrice *
                            (static_cast<float>(paid) / static_cast<float>(dish->makeTime)) *
                            up->priceM * wholeMenu;
    }
  }
  if (auto toy = ToyValue(Toy_Type::Off_Price)) amount = amount * *toy;
  offlineEarnings = OfflineEarnings{amount, paid, limit, true};
  UISpecial* special = specialUI.Get();
  if (special == nullptr || special->offlineUI.Get() == nullptr) return;
  special->offlineUI->SetData(amount, paid, limit);
  special->OpenUI(SpUIType::Offline, false);
}

void StageManager::DelOfflinePrice() {
  offlineEarnings.shown = false;
  UISpecial* special = specialUI.Get();
  UI_offline* offline = special != nullptr ? special->offlineUI.Get() : nullptr;
  if (offline != nullptr && offline->GetGameObject().ActiveInHierarchy()) {
    special->CloseUI(&offline->GetGameObject());
  }
}

void StageManager::OpenReviewPopup() {
  if (UISpecial* special = specialUI.Get()) special->OpenUI(SpUIType::Review, true);
}

void StageManager::OpenYoutubePopup(bool isOption) {
  if (!ServerManager::getInstance()->CheckInternetConnection(false)) return;
  if (!isOption && dataMgr != nullptr && dataMgr->SubscribeCheck()) return;
  if (UISpecial* special = specialUI.Get()) special->OpenUI(SpUIType::Subscribe, true);
}

void StageManager::OpenShopBagLevelUp(int preLevel, int nextLevel) {
  UISpecial* special = specialUI.Get();
  engine::GameObject* popup = special != nullptr ? special->shopBagLevelUp.Get() : nullptr;
  if (popup == nullptr) return;
  if (auto* levelUp = popup->GetComponent<UIShopBagLevelUp>())
    levelUp->SetData(preLevel, nextLevel);
  special->OpenUI(SpUIType::ShopBagLevel, false, false);
}

}  // namespace game
