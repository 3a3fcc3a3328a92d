#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <tuple>

#include "data/DailyResetData.h"
#include "data/PolymorphicListConverter.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/UserSpecialShop.h"
#include "engine/Log.h"

namespace game {

// The saved daily list: "FC" marks the bag picks, else "TR" the business trip, else "LS"
// the special shop.
class DailyResetDataConverter
    : public PolymorphicListConverter<DailyResetData, DailyResetDataConverter> {
 public:
  static constexpr std::string_view name = "DailyResetData";
  static constexpr std::tuple kinds{SaveKind<RShopBag>{"FC"}, SaveKind<RBusinessTrip>{"TR"},
                                    SaveKind<UserSpecialShop>{"LS"}};

  // The special shop's day holds only the day's offers, which can be made again: a broken
  // one is logged and made anew rather than setting the whole save aside. Every other kind
  // still fails the read.
  static std::shared_ptr<DailyResetData> Unreadable(const nlohmann::json& element) {
    if (!element.is_object() || element.contains("FC") || element.contains("TR") ||
        !element.contains("LS")) {
      return nullptr;
    }
    engine::Log::Error("The saved special-shop day does not read; today's offers are made anew");
    return std::make_shared<UserSpecialShop>();
  }
};

}  // namespace game
