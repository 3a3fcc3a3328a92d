#pragma once

#include "engine/Vector2.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A menu station's two pop-ups, standing in the world over its group, each hidden until the
// station shows it: the new-dish one and the level-up one.
struct StationPopups {
  engine::GameObject* learn = nullptr;
  engine::GameObject* menuInfo = nullptr;
};

// `group` is the station's group (the station, its benches and furniture); the pop-ups are
// centred on `centre`, a world position.
StationPopups BuildStationPopups(engine::Transform& group, engine::Vector2 centre);

}  // namespace game
