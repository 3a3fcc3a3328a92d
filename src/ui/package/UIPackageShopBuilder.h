#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::ui {
struct Place;
}  // namespace game::ui

namespace game {

class UIPackageShop;

// The shop under the HUD's screens, hidden, and the package info host beside it; both are
// handed to the stage manager.
UIPackageShop* BuildUIPackageShop(engine::Transform& screens);
// A reward cell (UIPackageRewardDP) under `parent`: frame, picture, caption and the
// costume's badges; a tap opens the reward's info.
engine::GameObject* BuildUIPackageRewardDP(engine::Transform& parent, std::string name,
                                           const ui::Place& place);

}  // namespace game
