#pragma once

#include <memory>

#include "data/Option_Data.h"
#include "data/User_Data.h"

namespace game {

// The root of the save tree.
struct All_Data {
  std::shared_ptr<User_Data> user;
  std::shared_ptr<Option_Data> option;
};

}  // namespace game
