/*
 * Prepares the wardrobe for a picture by giving costumes if there are none to list, opening the
 * screen from the HUD and tapping the first entry. It then stops at the info pop-up or taps its
 * confirm button. The gift comes before the screen opens, and simulated time runs after each tap
 * so the next target can appear.
 */
#include "app/CostumeScreenshot.h"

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
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UICostume.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"

namespace game {

void TapToCostumes(engine::World& world, bool leaveInfoOpen) {
  DataManager* data = DataManager::CheckInstance();
  // Without a data manager the list is null, which is handled like an empty one.
  SaveList<Costume> spare =
      data != nullptr ? data->GetUserDataList<Costume>([](const Costume& c) { return !c.isEquip; })
                      : nullptr;
  if (!spare || spare->empty()) {
    // Nothing to list: a hat, two tunics of one number (a synthesis), an accessory, a grade-2
    // hat and two more.
    CostumeDataManager* costumes = CostumeDataManager::getInstance();
    for (int idx : {1, 2, 2, 3, 28, 9, 14}) costumes->GiveCostume(idx);
  }
  UIMain* hud = &AutoPlayer::TapHudButton(world, &UIMain::Costume, "costume", 0.5);
  engine::UIDriver finger(world);
  UICostume* screen = hud->CostumeObj.Get();
  UICostumeList* list = screen != nullptr ? screen->costumeList.Get() : nullptr;
  if (list == nullptr || list->listDP.empty() || !list->listDP.front()) {
    throw std::runtime_error("the wardrobe lists no costume");
  }
  finger.Tap(list->listDP.front()->GetGameObject());
  finger.Advance(0.5);
  if (leaveInfoOpen) return;
  // This button belongs to the pop-up that the tap on the entry opened.
  finger.Tap(screen->equipPopup->buttonConfirm->GetGameObject());
  finger.Advance(1.0);
}

}  // namespace game
