#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/LayerMask.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

namespace engine {

// A camera looking along +z at the 2D world. Orthographic by default: it sees a box of
// half-height OrthographicSize() and half-width that times the aspect. Screen points are
// pixels from the lower-left corner of the screen; their z is the distance in front of
// the camera. The camera's rotation is not taken into account.
class Camera : public Behaviour {
 public:
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // Vertical field of view in degrees, for a perspective camera.
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

  // Width over height of the camera's pixel rectangle unless set.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }

  // Part of the screen drawn into, 0..1 of its size.
  Rect ViewportRect() const { return viewport_; }
  void SetViewportRect(Rect r) { viewport_ = r; }
  Rect PixelRect() const;
  int PixelWidth() const { return static_cast<int>(PixelRect().width); }
  int PixelHeight() const { return static_cast<int>(PixelRect().height); }

  // Cameras draw in rising depth; the last drawn is on top.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  const LayerMask& CullingMask() const { return cullingMask_; }
  void SetCullingMask(LayerMask mask) { cullingMask_ = std::move(mask); }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // The first live camera tagged "MainCamera", in creation order; null when none.
  static Camera* Main();
  // Live cameras of the current world in drawing order (depth, then creation).
  static std::vector<Camera*> AllCameras();

  uint64_t Sequence() const { return sequence_.Value(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half-extents of the view at a distance in front of the camera.
  Vector2 HalfExtents(float distance) const;

  CreationOrder sequence_;
  bool orthographic_ = true;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float aspect_ = 0;
  Rect viewport_{0, 0, 1, 1};
  float depth_ = 0;
  LayerMask cullingMask_;
  float near_ = 0.3f;
  float far_ = 1000;
};

}  // namespace engine
