#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UIPackageInfo;

// The package info host under the HUD's screens: one hidden page per page kind, the
// purchase result and alert and the reward info panel, all hidden.
UIPackageInfo* BuildUIPackageInfo(engine::Transform& screens);

}  // namespace game
