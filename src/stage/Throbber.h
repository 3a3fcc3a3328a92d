#pragma once

#include "engine/Behaviour.h"

namespace game {

// The loading spinner; the stage manager shows and hides it (StageManager::SetThrobber).
class Throbber : public engine::Behaviour {};

}  // namespace game
