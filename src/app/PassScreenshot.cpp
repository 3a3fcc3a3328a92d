/*
 * Drives the running game's UI with simulated taps from the HUD to one location's pass, letting
 * game time run after each tap so that the next screen is there to be found, and throws as soon as
 * a link in that chain is missing.
 */
#include "app/PassScreenshot.h"

#include <stdexcept>

#include "app/AutoPlayer.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/UIDriver.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UILocationPass.h"
#include "ui/stage/UILocationPassDP.h"
#include "ui/stage/UIStage.h"

namespace game {

void TapToLocationPass(engine::World& world) {
  UIMain* hud = &AutoPlayer::TapHudButton(world, &UIMain::StageInfo, "stage", 0.5);
  engine::UIDriver finger(world);
  UIStage* map = hud->StageObj.Get();
  if (map == nullptr || map->passButton.Get() == nullptr) {
    throw std::runtime_error("the stage map has no pass button");
  }
  finger.Tap(map->passButton->GetGameObject());
  finger.Advance(0.5);
  UILocationPass* pass = world.FindObjectOfType<UILocationPass>(true);
  const DataManager* data = DataManager::CheckInstance();
  // Locations count from 1 and cells from 0, so location 3 picks listPassDP[2]. Location 0 gives
  // -1, which the range check below refuses; without a data manager the first cell is used.
  const int cell = data != nullptr ? data->location - 1 : 0;
  if (pass == nullptr || cell < 0 || cell >= static_cast<int>(pass->listPassDP.size())) {
    throw std::runtime_error("the location pass lists no cell for the current location");
  }
  UILocationPassDP* dp = pass->listPassDP[cell].Get();
  if (dp == nullptr || dp->mainBg.Get() == nullptr) {
    throw std::runtime_error("the current location's pass cell has no button");
  }
  finger.Tap(dp->mainBg->GetGameObject());
  finger.Advance(0.5);
}

}  // namespace game
