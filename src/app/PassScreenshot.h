#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

// The location pass for its screenshot: the HUD's stage button, the map's pass button and the
// current location's cell tapped in turn, so the track of that location shows. Throws
// std::runtime_error naming what is missing.
void TapToLocationPass(engine::World& world);

}  // namespace game
