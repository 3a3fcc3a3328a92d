#pragma once

#include "stage/characters/Staff.h"

namespace game {

// Hall staff: takes the guests' orders, cooks and serves the hall dishes, and carries the
// kitchen's dishes from the plates to the tables.
class Server : public Staff {
 public:
  // Set to the state on creation; nothing reads it.
  int viewState = 0;

  // The decision step, every frame after the animation step.
  void Check_Next_Action();
  Character_State Get_State() const { return state; }
  // Takes the floor's server-speed record, so that speed upgrades reach this figure.
  void UpdateData();
  // Shows the dish of the order in hand over the head, with the price the server carries.
  void Set_Food();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
