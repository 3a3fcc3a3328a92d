/*
 * Prepares the bag opening for a picture: it makes sure a bag is on offer, taps the HUD's bag
 * button, plays four simulated seconds for the reveal and checks that the screen is active.
 */
#include "app/GachaScreenshot.h"

#include <stdexcept>

#include "app/AutoPlayer.h"
#include "data/DataManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/UIDriver.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIGacha.h"

namespace game {
namespace {

// Six bags of the type with a bonus every fifth: two rows, one cell marked.
constexpr int kBonusBag = 3;
constexpr int kBags = 6;
constexpr double kRevealSeconds = 4;

}  // namespace

void TapToGacha(engine::World& world) {
  StageManager* stage = StageManager::CheckInstance();
  UIMain* hud = stage != nullptr ? stage->GetMainUI() : nullptr;
  DataManager* data = DataManager::CheckInstance();
  if (hud == nullptr || data == nullptr) throw std::runtime_error("no stage with a HUD");
  // A player who already has bags keeps them, and the picture shows those instead.
  if (!data->GetFirstShopBag()) {
    CostumeDataManager::getInstance()->GiveShopBag(kBonusBag, kBags);
    // The HUD is refreshed at once, because the tap that follows throws if the bag button is not
    // shown.
    hud->UpdateMainUI();
  }
  AutoPlayer::TapHudButton(world, &UIMain::shoppingBag, "bag", kRevealSeconds);
  UIGacha* screen = hud->ShoppingBagObj.Get();
  if (screen == nullptr || !screen->GetGameObject().ActiveInHierarchy()) {
    throw std::runtime_error("the bag button opened no bag");
  }
}

}  // namespace game
