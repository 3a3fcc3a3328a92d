#pragma once

#include <string_view>
#include <tuple>

#include "data/AdBoostData.h"
#include "data/AdData.h"
#include "data/AdRewardData.h"
#include "data/PolymorphicListConverter.h"
#include "data/SpecialRewardData.h"

namespace game {

// The saved ad list: "PM" marks a boost, else "GW" a reward, else "QT" a special reward.
class AdDataConverter : public PolymorphicListConverter<AdData, AdDataConverter> {
 public:
  static constexpr std::string_view name = "AdData";
  static constexpr std::tuple kinds{SaveKind<AdBoostData>{"PM"}, SaveKind<AdRewardData>{"GW"},
                                    SaveKind<SpecialRewardData>{"QT"}};
};

}  // namespace game
