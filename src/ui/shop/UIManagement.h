#pragma once

#include "ui/common/UIBase.h"

namespace game {

// The toy screen, opened and closed by the HUD's toy button.
//
// Until the screen is built it is only the panel the HUD shows and hides.
class UIManagement : public UIBase {};

}  // namespace game
