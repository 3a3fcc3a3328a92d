#pragma once

#include <optional>
#include <string>

#include "data/AdData.h"

namespace game {

class AdRewardData : public AdData {
 public:
  int type = 0;
  std::optional<std::string> reward;
  int gem_reward = 0;
  int limit_time = 0;
  int cool_time = 0;
  std::optional<std::string> event_reward;
};

}  // namespace game
