#pragma once

#include <optional>
#include <string>

#include "engine/DateTime.h"

namespace game {

// The grant record of a package.
struct Package_Buy_Data {
  int packageNum = 0;
  std::optional<std::string> packageCode;
  engine::DateTime buyTime;
  bool isBenefit = false;
  bool rewardCheck = false;
  int processResult = -1;
};

}  // namespace game
