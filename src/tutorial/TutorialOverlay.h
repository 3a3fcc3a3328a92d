#pragma once

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class PopupTutorialText;
class TutorialManager;

// The stage scene's tutorial: its manager wired to the spotlight (a screen-sized canvas in
// pixels, below the tutorial canvas, so that fits to world objects land where the camera
// shows them), the finger, script B's text box, the guide bar and the tutorial line on the
// tutorial canvas, and script A's speech bubble.
// `tStep` is the step a player entering the stage is caught up to.
// Points the spotlight at the first open table's picture, as a step would, for a screenshot
// of the spotlight; false when the stage has no tutorial or no such table.
bool SpotlightFirstTable(engine::World& world);

TutorialManager* BuildTutorialOverlay(engine::World& world, engine::Transform& tutorialCanvas,
                                      PopupTutorialText* bubble, int tStep = 0);

}  // namespace game
