#pragma once

#include "engine/Audio.h"

namespace engine {

// Sound on the desktop player is silent: playback is tracked, nothing is heard.
class LocalAudio : public Audio {};

}  // namespace engine
