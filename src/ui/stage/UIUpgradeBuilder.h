#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UIUpgrade;

// The upgrade list screen under the HUD's screens, hidden until the HUD's upgrade button
// shows it; its row template is registered with it.
UIUpgrade* BuildUIUpgrade(engine::Transform& screens);

}  // namespace game
