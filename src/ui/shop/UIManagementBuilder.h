#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UIManagement;

// The toy screen under the HUD's screens, hidden; its cell template is registered with it.
UIManagement* BuildUIManagement(engine::Transform& screens);

}  // namespace game
