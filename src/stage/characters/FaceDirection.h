#pragma once

namespace game {

// Which way a standing figure looks.
enum class FaceDirection : int {
  Up = 1,
  Down = 2,
  Left = 3,
  Right = 4,
};

}  // namespace game
