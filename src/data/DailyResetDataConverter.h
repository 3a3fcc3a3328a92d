#pragma once

#include <string_view>
#include <tuple>

#include "data/DailyResetData.h"
#include "data/PolymorphicListConverter.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/UserSpecialShop.h"

namespace game {

// The saved daily list: "FC" marks the bag picks, else "TR" the business trip, else "LS"
// the special shop.
class DailyResetDataConverter
    : public PolymorphicListConverter<DailyResetData, DailyResetDataConverter> {
 public:
  static constexpr std::string_view name = "DailyResetData";
  static constexpr std::tuple kinds{SaveKind<RShopBag>{"FC"}, SaveKind<RBusinessTrip>{"TR"},
                                    SaveKind<UserSpecialShop>{"LS"}};
};

}  // namespace game
