#include "stage/Interect_Object.h"

#include <string>

#include "data/DataManager.h"
#include "data/Stage_Data.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "stage/Order.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/WorkBench.h"

namespace game {

void Interect_Object::Start() {
  dataMgr = DataManager::CheckInstance();
  orderMgr = OrderManager::getInstance();
  stageMgr = StageManager::getInstance();
  currentFoodData = orderMgr->GetCurrentFoodData(foodNum);
  if (!currentFoodData) {
    engine::Log::Error("Station {}: the stage has no such dish", foodNum);
    return;
  }
  LoadData(currentFoodData);
}

void Interect_Object::LoadData(const std::shared_ptr<Food_Data>& food) {
  if (!food || !food->isLearn) return;
  isLearn = true;
  const int n = orderMgr != nullptr ? orderMgr->GetWorkBenchCount(*food) : 0;
  while (currentWorkBench < n) {
    const std::int32_t before = currentWorkBench;
    WorkBenchSet(currentWorkBench);
    // A station with fewer slots than its level grants stops at its last slot.
    if (currentWorkBench == before) break;
    ++workBenchNum;
  }
  if (orderMgr != nullptr && !orderMgr->GetNextFoodData(*food)) isMax = true;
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

}  // namespace game
