#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

// The bag opening for its screenshot: a player whom the HUD offers no stack of bags is first
// given six bags of the bonus bag; then the HUD's bag button opens them all and the reveal
// runs to its end. Throws std::runtime_error naming what is missing.
void TapToGacha(engine::World& world);

}  // namespace game
