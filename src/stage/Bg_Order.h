#pragma once

#include "engine/Behaviour.h"

namespace game {

// Sorts the background pieces under it by the height of their bottoms, once, before the
// first frame. The term is added to each piece's own order, so a second run adds it again.
class Bg_Order : public engine::Behaviour {
 public:
  void Set_Bg_Object_Order();

 protected:
  void Start() override { Set_Bg_Object_Order(); }
};

}  // namespace game
