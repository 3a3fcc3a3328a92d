#pragma once

#include "stage/characters/Staff.h"

namespace game {

// Kitchen staff: cooks the kitchen dishes and puts them on the kitchen plates.
class Chef : public Staff {
 public:
  // The decision step, every frame after the animation step.
  void Check_Next_Action();
  Character_State Get_State() const { return state; }
  // Shows the cooked dish and its price over the head.
  void Set_Food(std::shared_ptr<Food_Data> foodData, const CustomNumeric& foodPrice);

 protected:
  void Update() override;
};

}  // namespace game
