/*
 * Adds a type, an optional quantity text, a limit and an end time to AdData.
 */
#pragma once

#include <optional>
#include <string>

#include "data/AdData.h"
#include "engine/DateTime.h"

namespace game {

class SpecialRewardData : public AdData {
 public:
  int type = 0;
  std::optional<std::string> quantitiy;
  int limit_time = 0;
  engine::DateTime endTime;
};

}  // namespace game
