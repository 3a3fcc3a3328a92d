#pragma once

#include "ui/common/UIScrollView.h"

namespace game {

// The stage map. A tap on one of its stage buttons closes it.
//
// Until the map is built it is only the place the buttons find among their parents.
class UIStage : public UIScrollView {};

}  // namespace game
