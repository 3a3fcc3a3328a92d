/*
 * Clears the shop slots and the ad flag when the UTC date changes; new slots come only from a
 * separate ResetShopList call.
 */
#include "data/UserSpecialShop.h"

#include "data/SaveEnvironment.h"
#include "economy/SpecialShopManager.h"

namespace game {

void UserSpecialShop::ResetData() {
  const engine::DateTime today = SaveEnvironment::UtcToday();
  if (dataTime == today) return;
  listSpecialShop = nullptr;
  dataTime = today;
  adReward = false;
}

void UserSpecialShop::ResetShopList() {
  listSpecialShop = SpecialShopManager::getInstance()->MakeShopData();
}

}  // namespace game
