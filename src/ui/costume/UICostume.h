#pragma once

#include "ui/common/UIBase.h"

namespace game {

// The costume screen, opened and closed by the HUD's costume button.
//
// Until the screen is built it is only the panel the HUD shows and hides.
class UICostume : public UIBase {};

}  // namespace game
