#include "engine/UIFinder.h"

#include <functional>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/ExecuteEvents.h"
#include "engine/GameObject.h"
#include "engine/PointerHandlers.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace engine {

namespace {

// Every object of the world, roots in order and each subtree depth-first; `visit` returns
// false to stop.
void Walk(World& world, const std::function<bool(GameObject&)>& visit) {
  std::function<bool(Transform&)> down = [&](Transform& t) {
    if (!visit(t.GetGameObject())) return false;
    for (Transform* child : t.Children()) {
      if (!down(*child)) return false;
    }
    return true;
  };
  for (Transform* root : std::vector<Transform*>(world.Roots())) {
    if (!down(*root)) return;
  }
}

bool Destroying(const GameObject& go) {
  return go.IsDestroying();
}

}  // namespace

GameObject* UIFinder::FindPath(World& world, std::string_view path) {
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  GameObject* hidden = nullptr;
  GameObject* shown = nullptr;
  Walk(world, [&](GameObject& go) {
    if (go.Name() != first || Destroying(go)) return true;
    Transform* at = rest.empty() ? &go.GetTransform() : go.GetTransform().Find(rest);
    if (at == nullptr) return true;
    GameObject& found = at->GetGameObject();
    if (found.ActiveInHierarchy()) {
      shown = &found;
      return false;
    }
    if (hidden == nullptr) hidden = &found;
    return true;
  });
  return shown != nullptr ? shown : hidden;
}

GameObject* UIFinder::FindText(World& world, std::string_view text) {
  GameObject* found = nullptr;
  Walk(world, [&](GameObject& go) {
    if (!go.ActiveInHierarchy() || Destroying(go)) return true;
    for (Text* label : go.GetComponents<Text>()) {
      if (label->IsActiveAndEnabled() && label->GetText() == text) {
        found = &go;
        return false;
      }
    }
    return true;
  });
  return found;
}

std::vector<std::string> UIFinder::ShownTexts(World& world) {
  std::vector<std::string> out;
  Walk(world, [&](GameObject& go) {
    if (!go.ActiveInHierarchy() || Destroying(go)) return true;
    for (Text* label : go.GetComponents<Text>()) {
      if (label->IsActiveAndEnabled() && !label->GetText().empty()) {
        out.push_back(label->GetText());
      }
    }
    return true;
  });
  return out;
}

std::optional<Vector2> UIFinder::ScreenPoint(const GameObject& node) {
  if (auto* rt = dynamic_cast<const RectTransform*>(&node.GetTransform())) {
    Canvas* canvas = node.GetComponentInParent<Canvas>();
    if (canvas != nullptr) {
      Vector3 centre = rt->TransformPoint(Vector3(rt->GetRect().Center()));
      return RectTransform::WorldToScreenPoint(canvas->EventCamera(), centre);
    }
    // A rectangle under no canvas at all is a world object (a cover the tutorial points at).
    if (node.GetComponentInParent<Canvas>(true) != nullptr) return std::nullopt;
  }
  Camera* camera = Camera::Main();
  if (camera == nullptr) return std::nullopt;
  return Vector2(camera->WorldToScreenPoint(node.GetTransform().Position()));
}

GameObject* UIFinder::TapReceiver(GameObject* node) {
  if (GameObject* click = ExecuteEvents::GetEventHandler<PointerClickHandler>(node)) return click;
  return ExecuteEvents::GetEventHandler<PointerDownHandler>(node);
}

std::string UIFinder::WhyNotTappable(const GameObject& node) {
  const std::string name = "'" + PathOf(node) + "'";
  if (!node.ActiveInHierarchy()) return name + " is hidden";
  GameObject* receiver = TapReceiver(const_cast<GameObject*>(&node));
  if (receiver == nullptr) return "nothing on or above " + name + " takes taps";
  std::optional<Vector2> at = ScreenPoint(node);
  if (!at) return name + " is not on a live canvas or under a camera";
  std::vector<RaycastResult> hits = node.GetWorld().Extension<EventSystem>().RaycastAll(*at);
  if (hits.empty()) return "a tap on " + name + " hits nothing (it takes no touches there)";
  GameObject* top = hits.front().gameObject;
  if (TapReceiver(top) != receiver) return name + " is covered by '" + PathOf(*top) + "'";
  return {};
}

std::optional<Vector2> UIFinder::ReachablePoint(const GameObject& node) {
  if (WhyNotTappable(node).empty()) return ScreenPoint(node);
  auto* box = node.GetComponent<BoxCollider2D>();
  Camera* camera = Camera::Main();
  GameObject* receiver = TapReceiver(const_cast<GameObject*>(&node));
  if (box == nullptr || camera == nullptr || receiver == nullptr || !node.ActiveInHierarchy()) {
    return std::nullopt;
  }
  constexpr int kSteps = 8;
  // Inside the box's edge, where a finger is sure to land on it.
  constexpr float kInside = 0.9f;
  const Vector3 at = node.GetTransform().Position();
  const Vector2 size = box->Size();
  const EventSystem& events = node.GetWorld().Extension<EventSystem>();
  for (int j = 0; j <= kSteps; ++j) {
    for (int i = 0; i <= kSteps; ++i) {
      const float u = (static_cast<float>(i) / kSteps - 0.5f) * kInside;
      const float v = (static_cast<float>(j) / kSteps - 0.5f) * kInside;
      const Vector3 s = camera->WorldToScreenPoint({at.x + size.x * u, at.y + size.y * v, at.z});
      std::vector<RaycastResult> hits = events.RaycastAll({s.x, s.y});
      if (!hits.empty() && TapReceiver(hits.front().gameObject) == receiver) {
        return Vector2{s.x, s.y};
      }
    }
  }
  return std::nullopt;
}

std::string UIFinder::PathOf(const GameObject& node) {
  std::string path = node.Name();
  for (const Transform* t = node.GetTransform().Parent(); t; t = t->Parent()) {
    path = t->GetGameObject().Name() + "/" + path;
  }
  return path;
}

}  // namespace engine
