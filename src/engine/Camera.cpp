#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ComponentRegistry.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {

namespace {

ComponentRegistry<Camera>& Cameras(World& world) {
  return world.Extension<ComponentRegistry<Camera>>();
}

}  // namespace

void Camera::OnEnable() {
  Cameras(GetWorld()).Add(this);
}
void Camera::OnDisable() {
  Cameras(GetWorld()).Remove(this);
}

Rect Camera::PixelRect() const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

float Camera::Aspect() const {
  if (aspect_ > 0) return aspect_;
  Rect r = PixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtents(float distance) const {
  float halfHeight = orthographic_
                         ? orthographicSize_
                         : distance * std::tan(fieldOfView_ * std::numbers::pi_v<float> / 360.0f);
  return {halfHeight * Aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 eye = GetTransform().Position();
  float distance = world.z - eye.z;
  Vector2 half = HalfExtents(distance);
  float vx = half.x != 0 ? (world.x - eye.x) / (2 * half.x) + 0.5f : 0.5f;
  float vy = half.y != 0 ? (world.y - eye.y) / (2 * half.y) + 0.5f : 0.5f;
  return {vx, vy, distance};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector3 eye = GetTransform().Position();
  Vector2 half = HalfExtents(viewport.z);
  return {eye.x + (viewport.x - 0.5f) * 2 * half.x, eye.y + (viewport.y - 0.5f) * 2 * half.y,
          eye.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  Rect r = PixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Rect r = PixelRect();
  return {r.width != 0 ? (screen.x - r.x) / r.width : 0,
          r.height != 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera* Camera::Main() {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  for (Camera* c : Cameras(*world).Items()) {
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  World* world = World::CurrentOrNull();
  if (!world) return {};
  std::vector<Camera*> out = Cameras(*world).Items();
  std::stable_sort(out.begin(), out.end(),
                   [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
  return out;
}

}  // namespace engine
