#pragma once

#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a tree of UI graphics. A root canvas in screen space covers the screen: its
// RectTransform is fitted to the screen size (over the overlay in pixels, or in front of its
// camera). Graphics draw in tree order inside the block of their sorting canvas, the
// nearest canvas above them that is a root or overrides sorting; blocks draw by sorting
// order, overlay canvases above all others.
class Canvas : public Behaviour {
 public:
  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* camera);
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d);
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f);
  // A root canvas laid out for this size keeps it on any screen: at each fit its scale factor
  // becomes the largest that shows the whole reference size with its aspect kept, so one
  // axis spans exactly the reference and the other at least it. Zero (the default) leaves
  // the scale factor as set.
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 size);

  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  // Its own order; a nested canvas that does not override draws at its parent's.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& SortingLayerName() const { return sortingLayer_; }
  void SetSortingLayerName(std::string name) { sortingLayer_ = std::move(name); }

  // The nearest live canvas above this one's object, or null for a root canvas.
  Canvas* ParentCanvas() const;
  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  Canvas& RootCanvas();
  Canvas& SortingCanvas();
  int EffectiveSortingOrder() { return SortingCanvas().SortingOrder(); }
  // The camera touches on this canvas are seen through; null when screen pixels are its
  // units (overlay, or a screen-space canvas with no camera).
  Camera* EventCamera();

  // Fits a root screen-space canvas to the screen; the event system does it every frame.
  void Refresh();
  // Refresh for every live canvas of the world, in their order, as each frame does twice.
  // The pass is skipped while nothing it reads has changed since the last one: the screen
  // size, the objects above the canvases, the live canvases and their settings, and the
  // rectangles of the root canvases (moved, resized or re-anchored, by themselves or through
  // a parent). Canvases seen through a camera follow the camera and are fitted every pass.
  static void RefreshAll(World& world);

  uint64_t Sequence() const { return sequence_.Value(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The fit worked out from the screen and the canvas's settings, for an overlay canvas
  // without a camera: it is asked twice a frame and its inputs rarely change, and the same
  // inputs give the very same fit.
  struct Fit {
    int width = -1;
    int height = -1;
    Vector2 reference;
    float scaleBefore = 0;
    float scaleAfter = 0;
    Vector2 size;
    Vector3 position;
  };

  // Whether it is a root, as found at that population revision of the world (for a live
  // canvas, whose objects above are all active, only made, gone or moved objects and
  // components change it).
  bool RootNow();
  // Tells the world's pass that a fit may have changed.
  void SettingsChanged();
  void StopWatchingRect();

  CreationOrder sequence_;
  Fit fit_;
  // Its object's transform as a rectangle, or null; a transform keeps its kind for the life
  // of its object, which the canvas does not outlive.
  RectTransform* rect_ = nullptr;
  bool rectKnown_ = false;
  // Its rectangle's moves are counted in the canvases' revision while it is a live root.
  bool watching_ = false;
  uint64_t rootAt_ = 0;
  bool rootKnown_ = false;
  bool root_ = false;
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
  float scaleFactor_ = 1;
  Vector2 referenceResolution_;
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
  std::string sortingLayer_ = "Default";
};

}  // namespace engine
