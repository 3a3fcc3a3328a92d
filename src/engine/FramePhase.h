#pragma once

namespace engine {

// Steps of the frame that systems outside the component world plug into; they
// run at fixed places in the frame order (see World::Tick).
enum class FramePhase {
  Input,      // first: touches and keys of this frame
  Animation,  // after LateUpdate: animators advance and raise their events
};

}  // namespace engine
