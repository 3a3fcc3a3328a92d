#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

class UIMain;

// The stage scene's HUD canvas: inside the safe area, the HUD over the restaurant and the full
// screens it opens above it, each one hidden until its button shows it. The HUD sets itself up
// at its first frame.
UIMain* BuildUIMain(engine::World& world);

}  // namespace game
