#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

// The wardrobe for its screenshot: a player who owns no costume that is not worn is first given a
// few of the catalogue's; then the HUD's costume button opens the screen and the first costume
// listed is worn by taps, or with `leaveInfoOpen` left open in its info pop-up. Throws
// std::runtime_error naming what is missing.
void TapToCostumes(engine::World& world, bool leaveInfoOpen = false);

}  // namespace game
