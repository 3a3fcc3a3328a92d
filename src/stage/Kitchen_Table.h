#pragma once

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "stage/Kitchen.h"

namespace game {

// A kitchen counter: finds its pickup points, plates and expedition points among its direct
// children by name, sorts itself and its plates by height, and registers one plate record
// per plate with the stage manager. The stage set-up calls it.
class Kitchen_Table : public engine::Behaviour {
 public:
  static constexpr const char* kPickup = "Pickup";
  static constexpr const char* kFood = "Food";
  static constexpr const char* kExpedition = "Expedition";
  static constexpr const char* kImg = "Img";

  std::shared_ptr<Kitchen> kitchen;
  std::vector<engine::Ref<engine::Transform>> imgs;
  int sortingOrder = 0;

  void KitchenTableSet();
  void SetPosition_Order();
  void SetFoodPlate(engine::Transform* foodTransform);
};

}  // namespace game
