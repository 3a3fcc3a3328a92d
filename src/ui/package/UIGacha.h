#pragma once

#include <memory>

#include "data/ShoppingBag.h"
#include "engine/GameObject.h"
#include "ui/common/UIBase.h"

namespace game {

// The bag-opening screen. The HUD's bag button starts a draw from the bag the HUD offers; the
// stage manager opens a given bag (an ad bag among them).
//
// Until the screen is built it only shows itself and keeps the bag it was given.
class UIGacha : public UIBase {
 public:
  virtual void StartCostumeGacha() { GetGameObject().SetActive(true); }
  virtual void StartCostumeGacha(std::shared_ptr<ShoppingBag> bag, bool isAd) {
    openedBag = std::move(bag);
    openedByAd = isAd;
    GetGameObject().SetActive(true);
  }

  std::shared_ptr<ShoppingBag> openedBag;
  bool openedByAd = false;
};

}  // namespace game
