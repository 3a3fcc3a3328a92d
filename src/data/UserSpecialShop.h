#pragma once

#include "data/DailyResetData.h"
#include "data/SaveList.h"
#include "data/SpecialShop.h"
#include "engine/DateTime.h"

namespace game {

// The day's special-shop slots.
class UserSpecialShop : public DailyResetData {
 public:
  SaveList<SpecialShop> listSpecialShop;  // none until the day's slots are made
  engine::DateTime dataTime;              // the UTC date the slots were made for
  bool adReward = false;

  // Drops the slots only on a new day, so resets repeated on one day keep the day's slots.
  void ResetData() override;
  // Makes today's slots from the merchant table.
  void ResetShopList();
};

}  // namespace game
