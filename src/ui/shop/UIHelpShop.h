#pragma once

#include "ui/common/UIBase.h"

namespace game {

// The help-character shop, shown by the HUD's help button and by a tap on the help character.
//
// Until the shop is built it is only the panel the HUD shows.
class UIHelpShop : public UIBase {};

}  // namespace game
