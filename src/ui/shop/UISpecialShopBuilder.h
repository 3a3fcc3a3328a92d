#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UISpecialShop;

// The daily special shop under the HUD's screens, hidden, with one cell per slot of the
// merchant table (at least four).
UISpecialShop* BuildUISpecialShop(engine::Transform& screens);

}  // namespace game
