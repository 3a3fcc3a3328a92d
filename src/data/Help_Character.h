#pragma once

#include "data/Costume.h"
#include "data/SaveList.h"
#include "engine/DateTime.h"

namespace game {

// The saved help character.
struct Help_Character {
  int charIdx = 0;
  engine::DateTime endTime;
  engine::DateTime coolTime;
  SaveList<Costume> costumes;  // none in a new record
  int count = 0;
};

}  // namespace game
