#pragma once

#include "engine/GameObject.h"
#include "ui/common/UIBase.h"

namespace game {

// The package shop, shown by the HUD's shop button and, at its gem section, by the plus
// button beside the gems and the gem-shortage box.
//
// Until the shop is built it is only the panel the HUD shows.
class UIPackageShop : public UIBase {
 public:
  // Shows the shop scrolled to its gem packages.
  virtual void OpenGemFocus() {
    gemFocus = true;
    GetGameObject().SetActive(true);
  }
  // Set by the last opening at the gem section.
  bool gemFocus = false;
};

}  // namespace game
