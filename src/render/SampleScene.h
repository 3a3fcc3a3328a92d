#pragma once

namespace engine {
class World;
}

namespace render {

// A small dining room of every kind of thing the renderer draws: floor, counter and tables,
// guests and staff in sorting groups, dishes, and a HUD with a money text, icons, a
// progress bar, a radial timer and a button. Used by the renderer's benchmark and for a
// look by eye until the game's own stage can be shown.
void BuildSampleScene(engine::World& world);

}  // namespace render
