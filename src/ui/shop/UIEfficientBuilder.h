#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UIEfficient;

// The boost shop under the HUD's screens, hidden; its cell template is registered with it.
UIEfficient* BuildUIEfficient(engine::Transform& screens);

}  // namespace game
