#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/Food_Data.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

class DataManager;
class OrderManager;
class StageManager;

// A menu station: one dish of the stage, its bench slots and furniture. So far it looks its
// dish up and opens, without covers, every bench that a learned dish's level grants; the
// pop-ups, learning and levelling come with the station screens.
class Interect_Object : public engine::Behaviour {
 public:
  // Benches registered with the stage manager so far; the next bench slot to open.
  std::int32_t currentWorkBench = 0;
  // Bench slots in order; child 0 of each is where the cook stands.
  std::vector<engine::Ref<engine::Transform>> Benchs;
  // Furniture looks, indexed like the benches.
  std::vector<engine::Ref<engine::Transform>> Furnitures;
  std::int32_t foodNum = 0;
  bool isLearn = false;
  // Benches won so far, opened or still under a cover.
  std::int32_t workBenchNum = 0;
  // The menu entry once learned, else a fresh level-1 copy.
  std::shared_ptr<Food_Data> currentFoodData;
  DataManager* dataMgr = nullptr;
  OrderManager* orderMgr = nullptr;
  StageManager* stageMgr = nullptr;
  bool isMax = false;

  std::shared_ptr<Food_Data> GetFoodData() const { return currentFoodData; }
  // Opens the benches the learned dish's level grants; nothing for an unlearned dish.
  void LoadData(const std::shared_ptr<Food_Data>& food);
  // Opens bench slot `currentWorkBench`, shows furniture `benchNum` and registers the bench.
  void WorkBenchSet(std::int32_t benchNum);

 protected:
  // The station is set up before the first frame rather than at wake, so that the stage
  // manager and the order manager exist and the scene has given it its dish and slots.
  void Start() override;
};

}  // namespace game
