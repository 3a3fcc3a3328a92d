/*
 * Turns touches into pointer events on game objects. Process drops the pointers lifted earlier,
 * refreshes the canvases and hands each touch to Handle, which raycasts at its position and goes
 * to Press, Move or Release by phase. What must last between touches sits in pointers_, keyed by
 * finger id, and the query methods read it there. RaycastAll decides which object is hit, since
 * Handle uses only its first result.
 */
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/ExecuteEvents.h"
#include "engine/Graphic.h"
#include "engine/Physics2D.h"
#include "engine/PointerHandlers.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace engine {

namespace {

// Sibling indices from the root down: later in this order draws on top.
std::vector<int> TreePath(const Transform& t) {
  std::vector<int> path;
  for (const Transform* at = &t; at; at = at->Parent()) path.push_back(at->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// A higher rank is hit first, whatever the sorting orders of the two canvases are.
int ModeRank(RenderMode mode) {
  switch (mode) {
    case RenderMode::ScreenSpaceOverlay:
      return 2;
    case RenderMode::ScreenSpaceCamera:
      return 1;
    case RenderMode::WorldSpace:
      return 0;
  }
  return 0;
}

// A SortingGroup found in the parents overrides the renderer's own order; an object with neither
// counts as 0.
int WorldSortingOrder(const GameObject& go) {
  if (auto* group = go.GetComponentInParent<SortingGroup>()) return group->SortingOrder();
  if (auto* r = go.GetComponent<Renderer>()) return r->SortingOrder();
  return 0;
}

bool Contains(const std::vector<GameObject*>& chain, GameObject* go) {
  return std::find(chain.begin(), chain.end(), go) != chain.end();
}

// Lists the object first and its root last. Null gives an empty chain, which EnterExit relies on
// when a pointer enters from or leaves to nothing.
std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent()) {
    out.push_back(&t->GetGameObject());
  }
  return out;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

EventSystem& EventSystem::Current() {
  return World::Current().Extension<EventSystem>();
}

// Returns hits front to back: UI before world objects, however high a world object's sorting order
// is.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  struct Candidate {
    RaycastResult result;
    int rank;
    int order;
    std::vector<int> path;
  };
  std::vector<Candidate> ui;
  for (Graphic* g : world_.Extension<ComponentRegistry<Graphic>>().Items()) {
    if (!g->RaycastTarget()) continue;
    Canvas* canvas = g->GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    Camera* camera = canvas->EventCamera();
    if (!g->Raycast(screenPoint, camera)) continue;
    Canvas& sorting = canvas->SortingCanvas();
    RaycastResult r;
    r.gameObject = &g->GetGameObject();
    r.isUI = true;
    r.sortingOrder = sorting.SortingOrder();
    r.screenPosition = screenPoint;
    // With no event camera, the screen point itself serves as the world position.
    r.worldPosition = camera ? camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0})
                             : Vector3{screenPoint.x, screenPoint.y, 0};
    ui.push_back({r, ModeRank(canvas->RootCanvas().GetRenderMode()), r.sortingOrder,
                  TreePath(g->GetTransform())});
  }
  std::stable_sort(ui.begin(), ui.end(), [](const Candidate& a, const Candidate& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    if (a.order != b.order) return a.order > b.order;
    // Paths compare lexicographically, so the graphic drawn later wins: {0,2} beats {0,1}, and a
    // child {0,2,0} beats its parent {0,2} because the longer path is greater.
    return a.path > b.path;
  });
  std::vector<RaycastResult> out;
  for (auto& c : ui) out.push_back(c.result);

  auto cameras = Camera::AllCameras();
  std::vector<GameObject*> seen;
  // Cameras are visited from the last in the list to the first. An object goes into seen at its
  // first hit, so several colliders or a second camera don't report it again.
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    Camera* camera = *it;
    if (!camera->PixelRect().Contains(screenPoint)) continue;
    Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    std::vector<RaycastResult> hits;
    for (Collider2D* c : Physics2D::OverlapPointAll(world, camera->CullingMask())) {
      GameObject* go = &c->GetGameObject();
      if (Contains(seen, go)) continue;
      seen.push_back(go);
      RaycastResult r;
      r.gameObject = go;
      r.sortingOrder = WorldSortingOrder(*go);
      r.screenPosition = screenPoint;
      r.worldPosition = {world.x, world.y, go->GetTransform().Position().z};
      hits.push_back(r);
    }
    // Sorting within one camera keeps camera order dominant: order 0 from a camera visited earlier
    // stays ahead of order 5 from a later one.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
      return a.sortingOrder > b.sortingOrder;
    });
    out.insert(out.end(), hits.begin(), hits.end());
  }
  return out;
}

// An id of -1 asks about every pointer. Unlike Pointer, this still counts a finger that has
// lifted, until the next Process erases its entry.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& [id, tracked] : pointers_) {
    if (pointerId != -1 && id != pointerId) continue;
    const RaycastResult& r = tracked.data.pointerCurrentRaycast;
    if (r.IsValid() && r.isUI) return true;
  }
  return false;
}

// The result points into pointers_, so don't keep it past the next Process, which may erase or
// reset the entry.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() || it->second.lifted ? nullptr : &it->second.data;
}

std::vector<GameObject*> EventSystem::PressedObjects() const {
  std::vector<GameObject*> out;
  for (auto& [id, tracked] : pointers_) {
    GameObject* pressed = tracked.lifted ? nullptr : tracked.press.Get();
    if (pressed != nullptr && !Contains(out, pressed)) out.push_back(pressed);
  }
  return out;
}

void EventSystem::Process(const std::vector<Touch>& touches) {
  // This comes before the enabled_ check, so lifted pointers are dropped even while the system is
  // disabled.
  std::erase_if(pointers_, [](auto& entry) { return entry.second.lifted; });
  Canvas::RefreshAll(world_);
  if (!enabled_) return;
  for (const Touch& t : touches) Handle(t);
}

void EventSystem::Handle(const Touch& touch) {
  // A new touch starts from fresh state, even if its finger id is still in the map.
  if (touch.phase == TouchPhase::Began) pointers_[touch.fingerId] = Tracked{};
  auto it = pointers_.find(touch.fingerId);
  // A touch whose Began was never handled is ignored, whatever its phase.
  if (it == pointers_.end() || it->second.lifted) return;
  Tracked& tracked = it->second;
  PointerEventData& data = tracked.data;
  // The object pointers in data are refilled from the tracked handles before any handler runs, and
  // the handles are updated from data at the end.
  data.pointerEnter = tracked.enter.Get();
  data.pointerPress = tracked.press.Get();
  data.rawPointerPress = tracked.rawPress.Get();
  data.pointerDrag = tracked.drag.Get();
  data.pointerId = touch.fingerId;
  data.position = touch.position;
  data.delta = touch.deltaPosition;
  auto hits = RaycastAll(touch.position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  switch (touch.phase) {
    case TouchPhase::Began:
      Press(data);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      Move(data);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // The last movement is delivered before the release, so a final step past the drag threshold
      // still starts a drag and rules out the click.
      if (data.delta != Vector2::Zero()) Move(data);
      Release(data, touch.phase == TouchPhase::Canceled);
      tracked.lifted = true;
      break;
  }
  tracked.enter = data.pointerEnter;
  tracked.press = data.pointerPress;
  tracked.rawPress = data.rawPointerPress;
  tracked.drag = data.pointerDrag;
}

void EventSystem::Press(PointerEventData& data) {
  GameObject* hit = data.pointerCurrentRaycast.gameObject;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.eligibleForClick = true;
  data.dragging = false;
  data.delta = {};
  EnterExit(data, hit);
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<PointerDownHandler>(
      hit, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
  // With no down handler in the hierarchy, the click handler becomes the pressed object, so one
  // that only handles clicks can still pass Release's check.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<PointerClickHandler>(hit);
  data.pointerPress = pressed;
  data.rawPointerPress = hit;
  data.pointerDrag = ExecuteEvents::GetEventHandler<DragHandler>(hit);
}

void EventSystem::Move(PointerEventData& data) {
  EnterExit(data, data.pointerCurrentRaycast.gameObject);
  if (!data.pointerDrag) return;
  // Distance is measured from the press position, not per touch: with a threshold of 10, straight
  // moves of 4 reach 4, 8 and 12, and the third begins the drag. OnBeginDrag still sees dragging
  // as false, and OnDrag can follow in the same call.
  if (!data.dragging && Vector2::Distance(data.position, data.pressPosition) >= dragThreshold_) {
    ExecuteEvents::Execute<BeginDragHandler>(data.pointerDrag,
                                             [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    // A drag takes the touch over: no click comes of it, and what else was pressed is
    // released now (the drag handler itself keeps its press until the finger lifts).
    data.eligibleForClick = false;
    if (data.pointerPress != data.pointerDrag) {
      ExecuteEvents::Execute<PointerUpHandler>(data.pointerPress,
                                               [&](PointerUpHandler& h) { h.OnPointerUp(data); });
      data.pointerPress = nullptr;
      data.rawPointerPress = nullptr;
    }
  }
  if (data.dragging && data.delta != Vector2::Zero()) {
    ExecuteEvents::Execute<DragHandler>(data.pointerDrag, [&](DragHandler& h) { h.OnDrag(data); });
  }
}

// Handlers run in the order up, click, end drag, exit. A canceled touch gets all of these but the
// click.
void EventSystem::Release(PointerEventData& data, bool canceled) {
  GameObject* hit = data.pointerCurrentRaycast.gameObject;
  if (data.pointerPress) {
    ExecuteEvents::Execute<PointerUpHandler>(data.pointerPress,
                                             [&](PointerUpHandler& h) { h.OnPointerUp(data); });
  }
  GameObject* clickTarget = ExecuteEvents::GetEventHandler<PointerClickHandler>(hit);
  // The pressed object must itself be the click handler found under the finger now, so sliding off
  // a button before lifting gives no click.
  if (!canceled && data.eligibleForClick && data.pointerPress && data.pointerPress == clickTarget) {
    ++data.clickCount;
    ExecuteEvents::Execute<PointerClickHandler>(
        clickTarget, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.dragging && data.pointerDrag) {
    ExecuteEvents::Execute<EndDragHandler>(data.pointerDrag,
                                           [&](EndDragHandler& h) { h.OnEndDrag(data); });
  }
  // Cleared only after the handlers above have read these fields; the exit handlers below see the
  // press already over.
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  // A lifted finger is over nothing any more.
  EnterExit(data, nullptr);
}

// Objects in both chains get no event. Going from C in A/B/C to D in A/D, C and B exit, D enters,
// and A hears nothing.
void EventSystem::EnterExit(PointerEventData& data, GameObject* target) {
  if (data.pointerEnter == target) return;
  auto oldChain = Chain(data.pointerEnter), newChain = Chain(target);
  for (GameObject* go : oldChain) {
    if (Contains(newChain, go)) break;
    ExecuteEvents::Execute<PointerExitHandler>(
        go, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
  }
  // Set between the two loops, so exit handlers still see the old object in pointerEnter and enter
  // handlers see the new one.
  data.pointerEnter = target;
  for (GameObject* go : newChain) {
    if (Contains(oldChain, go)) break;
    ExecuteEvents::Execute<PointerEnterHandler>(
        go, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

}  // namespace engine
