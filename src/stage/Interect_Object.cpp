#include "stage/Interect_Object.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "data/Stage_Data.h"
#include "economy/CostumeDataManager.h"
#include "engine/Analytics.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/SpriteRenderer.h"
#include "stage/Cover_Button.h"
#include "stage/Food_Info.h"
#include "stage/Order.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "stage/WorkBench.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/stage/PopupMenu.h"

namespace game {
namespace {

constexpr const char* kCloseFlag = "close";
constexpr const char* kStationName = "Station";
constexpr const char* kMarkPath = "Station/Upgrade";
constexpr float kMarkSize = 120.0f;
// A table level whose factor doubles the dish's profit is a milestone the analytics follow.
constexpr int kProfitMilestone = 2;

void Toggle(engine::GameObject* go) {
  if (go != nullptr) go->SetActive(!go->ActiveSelf());
}

void AskClose(engine::GameObject* go) {
  if (go == nullptr) return;
  if (auto* animator = go->GetComponent<engine::Animator>()) {
    animator->SetBool(kCloseFlag, true);
  } else {
    go->SetActive(false);
  }
}

}  // namespace

void Interect_Object::Start() {
  dataMgr = DataManager::CheckInstance();
  orderMgr = OrderManager::getInstance();
  stageMgr = StageManager::getInstance();
  if (!upgrade) {
    if (engine::Transform* mark = GetTransform().Find(kMarkPath)) upgrade = &mark->GetGameObject();
  }
  currentFoodData = orderMgr->GetCurrentFoodData(foodNum);
  foodInfo = orderMgr->GetFoodInfo(foodNum);
  if (!currentFoodData) {
    engine::Log::Error("Station {}: the stage has no such dish", foodNum);
    return;
  }
  started_ = true;
  LoadData(currentFoodData);
}

void Interect_Object::Update() {
  if (started_) MakeAbleCheck();
}

void Interect_Object::LoadData(const std::shared_ptr<Food_Data>& food) {
  if (!food || !food->isLearn) return;
  isLearn = true;
  SetOrderImg();
  const int n = orderMgr != nullptr ? orderMgr->GetWorkBenchCount(*food) : 0;
  while (currentWorkBench < n) {
    const std::int32_t before = currentWorkBench;
    WorkBenchSet(currentWorkBench);
    // A station with fewer slots than its level grants stops at its last slot.
    if (currentWorkBench == before) break;
    ++workBenchNum;
  }
  if (orderMgr != nullptr && !orderMgr->GetNextFoodData(*food)) {
    if (PopupMenu* popup = LevelPopup()) {
      popup->UpdatePopup();
      popup->SetMax();
    }
    isMax = true;
  }
}

void Interect_Object::FlyGems(int gems) {
  UIMain* hud = stageMgr != nullptr ? stageMgr->GetMainUI() : nullptr;
  PopupMenu* popup = LevelPopup();
  engine::Image* from = popup != nullptr ? popup->rewardGem.Get() : nullptr;
  if (hud == nullptr || from == nullptr) return;
  hud->MakeBezierEffect(gems, hud->GetEffectTarget(gems), &from->GetTransform());
}

std::optional<CustomNumeric> Interect_Object::NextPrice() const {
  if (!currentFoodData) return std::nullopt;
  if (!isLearn) {
    if (!currentFoodData->upPrice) return std::nullopt;
    return *currentFoodData->upPrice;
  }
  if (orderMgr == nullptr) return std::nullopt;
  const CustomNumeric* next = NextLevelRowPrice();
  if (next == nullptr) return std::nullopt;
  CostumeDataManager* costumes = CostumeDataManager::CheckInstance();
  std::shared_ptr<Costume_Ability> cut =
      costumes != nullptr ? costumes->GetUserAbilityData(CostumeAbilityType::menu_reduce) : nullptr;
  if (!cut) return *next;
  // Held to 0-100 % like the upgrade price: a broken costume row neither pays the player
  // nor makes the price negative.
  const int percent = std::clamp(cut->value, 0, 100);
  return *next - *next * (static_cast<float>(percent) * 0.01f);
}

const CustomNumeric* Interect_Object::NextLevelRowPrice() const {
  const Food_Data* dish = currentFoodData.get();
  const auto& table = orderMgr->listFoodData;
  if (dish != nextRowFor_ || dish->foodLevel != nextRowLevel_ || table.data() != nextRowTable_ ||
      table.size() != nextRowTableSize_) {
    nextRowPrice_ = orderMgr->NextLevelPrice(*dish);
    nextRowFor_ = dish;
    nextRowLevel_ = dish->foodLevel;
    nextRowTable_ = table.data();
    nextRowTableSize_ = table.size();
  }
  return nextRowPrice_;
}

namespace {

// The same number and suffix: the same amount, and a quick test. (Equal amounts written
// with other suffixes count as different, which only costs working the answer out again.)
bool SameAmount(const CustomNumeric& a, const CustomNumeric& b) {
  return a.NumericPart() == b.NumericPart() && a.AlphaPart() == b.AlphaPart();
}

}  // namespace

const std::optional<CustomNumeric>& Interect_Object::KeptNextPrice() {
  if (!costumes_) costumes_ = CostumeDataManager::CheckInstance();
  CostumeDataManager* costumes = costumes_.Get();
  const Food_Data* dish = currentFoodData.get();
  // Only a dish not yet learned is priced by its own record.
  const CustomNumeric* up = dish != nullptr && !isLearn ? dish->upPrice.get() : nullptr;
  const auto* table = orderMgr != nullptr ? &orderMgr->listFoodData : nullptr;
  KeptPrice& k = kept_;
  bool same = k.valid && k.dish == dish && k.learned == isLearn &&
              k.level == (dish != nullptr ? dish->foodLevel : 0) && k.up == up &&
              (up == nullptr || SameAmount(*k.upValue, *up)) && k.orders == orderMgr &&
              k.table == (table != nullptr ? table->data() : nullptr) &&
              k.tableSize == (table != nullptr ? table->size() : 0) && k.costumes == costumes;
  // The worn costumes are compared always, so that their key stays current.
  if (costumes != nullptr && !costumes->WornUnchanged(k.worn)) same = false;
  if (same) return k.price;
  k.valid = true;
  k.dish = dish;
  k.learned = isLearn;
  k.level = dish != nullptr ? dish->foodLevel : 0;
  k.up = up;
  k.upValue = up != nullptr ? std::optional<CustomNumeric>(*up) : std::nullopt;
  k.orders = orderMgr;
  k.table = table != nullptr ? table->data() : nullptr;
  k.tableSize = table != nullptr ? table->size() : 0;
  k.costumes = costumes;
  k.price = NextPrice();
  ++k.revision;
  return k.price;
}

void Interect_Object::MakeAbleCheck() {
  if (dataMgr == nullptr || dataMgr->GetTutorialStep() == 0) return;
  const std::optional<CustomNumeric>& price = KeptNextPrice();
  const bool closed = stageMgr == nullptr || stageMgr->isFirst_Order;
  const std::shared_ptr<CustomNumeric>& held = dataMgr->all_data.user->currentMoney;
  const CustomNumeric& money = held ? *held : *dataMgr->GetUserDollarData();
  // The money changes far less often than a frame passes.
  Able& a = able_;
  if (!a.valid || a.priceRevision != kept_.revision || a.closed != closed ||
      !SameAmount(a.money, money)) {
    a.valid = true;
    a.priceRevision = kept_.revision;
    a.closed = closed;
    a.money = money;
    a.show = price && !closed && !(money < *price);
  }
  const bool show = a.show;
  if (engine::GameObject* mark = upgrade.Get()) mark->SetActive(show);
  if (!show || dataMgr->GetTutorialStep() != 1) return;
  if (TutorialManager* tutorial = TutorialManager::CheckInstance()) {
    if (!tutorial->IsRunningTutorial()) tutorial->PlayStep(1);
  }
}

bool Interect_Object::UpgradeWorkBench() {
  if (!currentFoodData || dataMgr == nullptr || orderMgr == nullptr) return false;
  return isLearn ? LevelUp() : Learn();
}

bool Interect_Object::Learn() {
  Food_Data& dish = *currentFoodData;
  // The learn button refuses taps while the price is out of reach; a caller without the
  // button gets the same answer instead of a failed payment halfway through.
  if (!dish.upPrice || *dataMgr->GetUserDollarData() < *dish.upPrice) return false;
  // Paid first: a dish is never learned for free, whatever stops the steps after.
  dataMgr->MinusDollar(*dish.upPrice);
  dish.isLearn = true;
  isLearn = true;
  Toggle(learn.Get());
  SetOrderImg();
  // The first dish of a new stage is on the menu already, so it never brings the gem offer.
  const bool added = stageMgr != nullptr && stageMgr->Set_Cur_Food_List(currentFoodData);
  Cover_Button* cover = PlaceCover(0, added && dish.nRewardType != 0);
  if (cover != nullptr && dataMgr->GetTutorialStep() == 0) {
    TutorialManager* tutorial = TutorialManager::CheckInstance();
    engine::Transform& at = cover->GetTransform();
    if (tutorial != nullptr && at.ChildCount() > 3) {
      tutorial->targets[kTutorialCoverSlot] = at.GetChild(3);
    }
  }
  ++workBenchNum;
  if (cover != nullptr && foodNum == kReviewDish && dish.foodLevel == 1) {
    engine::Ref<StageManager> stage(stageMgr);
    cover->SetAction([stage] {
      if (StageManager* s = stage.Get()) s->OpenReviewPopup();
    });
  }
  return true;
}

PopupMenu* Interect_Object::LevelPopup() const {
  engine::GameObject* info = menuInfo.Get();
  return info != nullptr ? info->GetComponent<PopupMenu>() : nullptr;
}

bool Interect_Object::LevelUp() {
  const std::optional<CustomNumeric> price = NextPrice();
  if (!price || *dataMgr->GetUserDollarData() < *price) return false;
  // Only the menu entry itself can be raised; paying for anything else would be in vain.
  if (orderMgr->GetCurrentFoodData(foodNum) != currentFoodData) {
    engine::Log::Error("Station {}: its dish is not the menu's entry", foodNum);
    return false;
  }
  dataMgr->MinusDollar(*price);
  std::shared_ptr<Food_Data> raised = orderMgr->UpgradeFoodData(*currentFoodData);
  if (!raised) return false;
  currentFoodData = raised;
  const int level = raised->foodLevel;
  const int step = dataMgr->GetTutorialStep();
  TutorialManager* tutorial = TutorialManager::CheckInstance();

  std::shared_ptr<const Food_Data> row = orderMgr->GetFoodData(foodNum, level);
  if (row && row->magProfit == kProfitMilestone) {
    engine::Analytics& analytics = engine::Services::GetAnalytics();
    analytics.LogEvent("food_process", fmt::format("{}_{}", foodNum, level));
    analytics.LogEvent("food_processAB", fmt::format("{}_{}_{}", dataMgr->AbGroup, foodNum, level));
    if (PopupMenu* popup = LevelPopup()) popup->ViewMultiImg();
  }
  // The top level may add a bench too; a scene set-up would open it, so the level-up does.
  if (raised->workBenchAdd != 0) {
    PlaceCover(workBenchNum, false);
    ++workBenchNum;
  }
  if (orderMgr->GetNextFoodData(*raised)) {
    if (PopupMenu* popup = LevelPopup()) popup->UpdatePopup();
    if (tutorial != nullptr && step == 2 && level > 5) tutorial->PlayStep(2);
  } else {
    if (PopupMenu* popup = LevelPopup()) popup->SetMax();
    isMax = true;
    if (tutorial != nullptr && step == 3) tutorial->PlayStep(3);
    if (tutorial != nullptr && foodNum == 1) {
      if (engine::Transform* guide = tutorial->targets[kTutorialGuideSlot].Get()) {
        guide->GetGameObject().SetActive(false);
      }
    }
  }
  if (raised->rewardType != 0) {
    dataMgr->SetUserGemData(raised->rewardQty);
    if (stageMgr != nullptr && stageMgr->GetMainUI() != nullptr) {
      if (SoundManager* sound = SoundManager::CheckInstance()) {
        sound->PlaySound(EffectSoundType::effectStar);
      }
      FlyGems(raised->rewardQty);
    }
  }
  return true;
}

Cover_Button* Interect_Object::PlaceCover(std::int32_t slotIndex, bool gem) {
  engine::Transform* slot = slotIndex >= 0 && slotIndex < static_cast<std::int32_t>(Benchs.size())
                                ? Benchs[slotIndex].Get()
                                : nullptr;
  if (slot == nullptr) {
    engine::Log::Error("Station {}: no bench slot {} for a cover", foodNum, slotIndex);
    return nullptr;
  }
  Cover_Button* cover = Cover_Button::FromTemplate(
      GetWorld(), gem ? StageTemplates::kBenchGemCover : StageTemplates::kBenchCover,
      slot->Parent());
  if (cover == nullptr) return nullptr;
  cover->SetOpenTarget(slot, gem);
  cover->benchNum = workBenchNum;
  engine::Vector3 at = slot->Position();
  at.y -= kCoverDrop;
  cover->GetTransform().SetPosition(at);
  return cover;
}

std::vector<Cover_Button*> Interect_Object::WaitingCovers() const {
  std::vector<Cover_Button*> out;
  for (Cover_Button* cover : GetComponentsInChildren<Cover_Button>()) {
    // A cover already opening registered its bench at its tap.
    if (cover->IsBenchCover() && cover->IsWaiting()) out.push_back(cover);
  }
  return out;
}

int Interect_Object::WorkBenchOpen() {
  const std::vector<Cover_Button*> covers = WaitingCovers();
  if (covers.empty()) return 0;
  if (SoundManager* sound = SoundManager::CheckInstance()) sound->VibeOnce();
  const bool tutorialStep1 = dataMgr != nullptr && dataMgr->GetTutorialStep() == 1;
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  for (Cover_Button* cover : covers) {
    WorkBenchSet(cover->benchNum);
    cover->StartRemove();
    if (tutorialStep1 && tutorial != nullptr) tutorial->targets[kTutorialCoverSlot] = nullptr;
  }
  return static_cast<int>(covers.size());
}

void Interect_Object::WorkBenchSet(std::int32_t benchNum) {
  if (currentWorkBench < 0 || currentWorkBench >= static_cast<std::int32_t>(Benchs.size()) ||
      Benchs[currentWorkBench].Get() == nullptr) {
    engine::Log::Error("Station {}: no bench slot {}", foodNum, currentWorkBench);
    return;
  }
  engine::Transform* slot = Benchs[currentWorkBench].Get();
  auto bench = std::make_shared<WorkBench>();
  bench->Bench = slot->ChildCount() > 0 ? slot->GetChild(0) : slot;
  bench->order = std::make_shared<Order>();
  bench->order->food = currentFoodData;
  // Stage 5 of every location cooks its dishes in the kitchen.
  const Stage_Data* stage = dataMgr != nullptr ? dataMgr->GetCurrentStageData() : nullptr;
  bench->order->directOrder = !(stage != nullptr && stage->stage_num == 5);
  slot->GetGameObject().SetActive(true);

  if (benchNum >= 0 && benchNum < static_cast<std::int32_t>(Furnitures.size())) {
    engine::Transform* piece = Furnitures[benchNum].Get();
    if (piece != nullptr &&
        piece->GetGameObject().Name() == "Furniture" + std::to_string(benchNum)) {
      for (const auto& other : Furnitures) {
        if (other) other->GetGameObject().SetActive(false);
      }
    }
    if (piece != nullptr) piece->GetGameObject().SetActive(true);
  }
  if (stageMgr != nullptr) stageMgr->Set_WorkBench(std::move(bench));
  ++currentWorkBench;
}

engine::GameObject* Interect_Object::StationObject() const {
  engine::Transform* station = GetTransform().Find(kStationName);
  return station != nullptr ? &station->GetGameObject() : nullptr;
}

void Interect_Object::SetOrderImg() {
  engine::GameObject* station = StationObject();
  if (station == nullptr || foodInfo == nullptr) return;
  auto* dish = station->GetComponent<engine::SpriteRenderer>();
  if (dish == nullptr) return;
  if (auto sprite = engine::Assets::LoadSprite("Food/" + foodInfo->food_name)) {
    dish->SetSprite(sprite);
  }
  station->SetActive(true);
  engine::Transform& at = station->GetTransform();
  if (at.ChildCount() > 0) {
    engine::Transform* first = at.GetChild(0);
    if (auto* image = first->GetGameObject().GetComponent<engine::Image>()) {
      Extensions::SetImgSprite(*image, "Food/Upgrade", false);
      if (auto* rect = dynamic_cast<engine::RectTransform*>(first)) {
        rect->SetSizeDelta({kMarkSize, kMarkSize});
      }
    }
    first->SetPosition(at.Position());
  }
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&at)) rect->SetAnchoredPosition({0, 0});
}

void Interect_Object::OpenPopup() {
  if (stageMgr == nullptr || stageMgr->isFirst_Order) return;
  if (isLearn) {
    engine::GameObject* info = menuInfo.Get();
    if (info == nullptr) return;
    if (info->ActiveSelf()) {
      ClosePopupAni();
    } else {
      info->SetActive(true);
    }
  } else {
    Toggle(learn.Get());
  }
}

void Interect_Object::ClosePopupAni() {
  if (isLearn) {
    engine::GameObject* info = menuInfo.Get();
    if (info == nullptr) return;
    if (info->ActiveInHierarchy()) {
      AskClose(info);
    } else {
      info->SetActive(false);
    }
  } else if (engine::GameObject* pop = learn.Get(); pop != nullptr && pop->ActiveSelf()) {
    if (auto* animator = pop->GetComponent<engine::Animator>()) animator->SetBool(kCloseFlag, true);
  }
}

void Interect_Object::ClosePopup() {
  if (stageMgr == nullptr || stageMgr->isFirst_Order) return;
  if (engine::GameObject* pop = learn.Get()) pop->SetActive(false);
  if (engine::GameObject* info = menuInfo.Get()) info->SetActive(false);
}

}  // namespace game
