#pragma once

#include "core/Singleton.h"
#include "data/Food_Data.h"
#include "data/SaveList.h"

namespace game {

// The stage scene's menu: it owns the current stage's menu list, which the data manager
// takes into the save at every save. It lives with the stage scene.
class OrderManager : public Singleton<OrderManager> {
 public:
  SaveList<Food_Data> currentFoodDataList = MakeSaveList<Food_Data>();

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override {}
};

}  // namespace game
