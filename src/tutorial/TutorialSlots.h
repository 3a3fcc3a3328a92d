#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

class TutorialManager;

// What each stage scene gives the tutorial: the step a player entering it is caught up to,
// and the objects of its highlight slots that the scene holds (the HUD's buttons and
// screens, the first station and its pop-ups). The slots that screens and floor objects
// write while a step runs are left to them.
struct TutorialSlots {
  // The step a player entering the stage is moved up to; 0 where no step is taught.
  static int SceneStep(int location, int stage);
  // Fills the scene's slots for the stage's steps; the HUD and the floor must be built.
  static void Fill(TutorialManager& tutorial, engine::World& world, int location, int stage);
};

}  // namespace game
