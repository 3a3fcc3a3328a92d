#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UIPackageShop;

// The shop under the HUD's screens, hidden, and the package info host beside it; both are
// handed to the stage manager.
UIPackageShop* BuildUIPackageShop(engine::Transform& screens);

}  // namespace game
