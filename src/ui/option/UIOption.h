#pragma once

#include "ui/common/UIBase.h"

namespace game {

// The options screen, opened and closed by the HUD's option button.
//
// Until the screen is built it is only the panel the HUD shows and hides.
class UIOption : public UIBase {};

}  // namespace game
