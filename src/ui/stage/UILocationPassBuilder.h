#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UILocationPass;

// The pass list with its track, hidden, under the stage map's root: its alerts are the
// map's, which stands over it.
UILocationPass* BuildUILocationPass(engine::Transform& map);

}  // namespace game
