#pragma once

#include "ui/common/UIBase.h"

namespace game {

// The timed special reward screen, shown by the HUD's special-reward button while its gauge
// runs.
//
// Until the screen is built it is only the panel the HUD shows.
class UISpecialReward : public UIBase {};

}  // namespace game
