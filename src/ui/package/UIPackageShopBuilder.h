#pragma once

#include <string>

#include "ui/common/UIBuild.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class UIPackageShop;

// The shop under the HUD's screens, hidden, and the package info host beside it; both are
// handed to the stage manager.
UIPackageShop* BuildUIPackageShop(engine::Transform& screens);
// A package reward cell (`UIPackageRewardDP` with its info button), for the other screens
// that show a reward the package way.
engine::GameObject* BuildPackageRewardCell(engine::Transform& parent, std::string name,
                                           const ui::Place& place);

}  // namespace game
