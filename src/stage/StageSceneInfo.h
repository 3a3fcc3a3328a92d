#pragma once

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "stage/StageLayout.h"

namespace game {

// On the root of a built stage scene: the layout it was built from and the scene objects
// the stage's managers are wired to (start and exit points, slot parents, fixture groups).
class StageSceneInfo : public engine::Behaviour {
 public:
  // One menu station's group as built: the station, its bench slots (child 0 of each is
  // where the cook stands) and its furniture, indexed like the benches.
  struct Station {
    int foodNum = 0;
    engine::Ref<engine::Transform> group;
    engine::Ref<engine::Transform> station;
    std::vector<engine::Ref<engine::Transform>> benches;
    std::vector<engine::Ref<engine::Transform>> furniture;
    // The new-dish and level-up pop-ups.
    engine::Ref<engine::GameObject> learn;
    engine::Ref<engine::GameObject> menuInfo;
  };

  std::shared_ptr<const StageLayout> layout;

  engine::Ref<engine::Transform> Cust_Start_Position;
  engine::Ref<engine::Transform> Cust_End_Position;
  engine::Ref<engine::Transform> Serv_Start_Position;
  engine::Ref<engine::Transform> Chef_Start_Position;
  engine::Ref<engine::Transform> Characters;
  engine::Ref<engine::Transform> Tables;
  // Empty on a floor without a kitchen counter.
  engine::Ref<engine::Transform> Kitchen;
  engine::Ref<engine::Transform> InterObject;
  engine::Ref<engine::Transform> effects;
  engine::Ref<engine::Transform> camera;
  std::vector<Station> stations;
};

}  // namespace game
