#pragma once

#include <map>
#include <vector>

#include "engine/PointerEventData.h"
#include "engine/RaycastResult.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace engine {

class GameObject;
class World;

// Turns each frame's touches into pointer events, in the frame's input phase, before any
// Update. A touch hits, top-most first, the UI graphics under it that take touches (in
// reverse drawing order, each asked through its raycast filters), then the world's
// colliders seen through the cameras (top camera first, then by sorting order); only the
// first hit takes the events. A finger down gives down to the first handler up from the
// hit; moving off gives exit; lifting gives up to what took the down and click when the
// finger is still over it; moving the drag threshold away gives begin-drag, drag and
// end-drag to the first drag handler, which cancels the click.
class EventSystem {
 public:
  explicit EventSystem(World& world);
  // The current world's event system.
  static EventSystem& Current();

  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  // Whether the pointer (any pointer for -1) is over a UI graphic, through the frame
  // after its finger lifted.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The tracked pointer; null when that finger is not down.
  const PointerEventData* Pointer(int pointerId) const;
  // What the fingers that are down hold pressed, one entry a finger (no repeats): the
  // objects a renderer shows pressed.
  std::vector<GameObject*> PressedObjects() const;

  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

  // One pass over this frame's touches; the input phase runs it.
  void Process(const std::vector<Touch>& touches);

 private:
  struct Tracked {
    PointerEventData data;
    bool lifted = false;
    // Objects may go between frames: their pointers are only trusted while these hold.
    Ref<GameObject> enter, press, rawPress, drag;
  };
  void Handle(const Touch& touch);
  void Press(PointerEventData& data);
  void Move(PointerEventData& data);
  void Release(PointerEventData& data, bool canceled);
  void EnterExit(PointerEventData& data, GameObject* target);

  World& world_;
  std::map<int, Tracked> pointers_;
  float dragThreshold_ = 10;
  bool enabled_ = true;
};

}  // namespace engine
