#include "engine/Canvas.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {

namespace {

// Fits the root canvases to the screen once a frame after LateUpdate, as a renderer would
// find them; the event system fits them again before it hit-tests. It keeps what the last
// whole pass saw, so that a pass over unchanged inputs is skipped.
struct CanvasFitter {
  explicit CanvasFitter(World& world) {
    world.AddSystem(FramePhase::Animation, [&world] { Canvas::RefreshAll(world); });
  }
  bool passed = false;
  // Some canvas of the last pass cannot be watched: every pass is a whole one.
  bool always = false;
  int width = 0;
  int height = 0;
  uint64_t population = 0;
  uint64_t revision = 0;
};

// Only a real change counts as one: the pass after it is a whole one.
template <typename T>
bool Assign(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void Canvas::OnEnable() {
  GetWorld().Extension<CanvasFitter>();
  GetWorld().Extension<ComponentRegistry<Canvas>>().Add(this);
  Refresh();
}

void Canvas::OnDisable() {
  StopWatchingRect();
  GetWorld().Extension<ComponentRegistry<Canvas>>().Remove(this);
}

void Canvas::SettingsChanged() {
  GetWorld().Extension<ComponentRegistry<Canvas>>().Touch();
}

void Canvas::StopWatchingRect() {
  if (!watching_) return;
  rect_->StopCountingMovesIn(GetWorld().Extension<ComponentRegistry<Canvas>>().RevisionCounter());
  watching_ = false;
}

void Canvas::SetRenderMode(RenderMode mode) {
  if (Assign(renderMode_, mode)) SettingsChanged();
}

void Canvas::SetPlaneDistance(float d) {
  if (Assign(planeDistance_, d)) SettingsChanged();
}

void Canvas::SetScaleFactor(float f) {
  if (Assign(scaleFactor_, f > 0 ? f : 1)) SettingsChanged();
}

void Canvas::SetReferenceResolution(Vector2 size) {
  if (Assign(referenceResolution_, size)) SettingsChanged();
}

Camera* Canvas::WorldCamera() const {
  return worldCamera_.Get();
}
void Canvas::SetWorldCamera(Camera* camera) {
  if (camera == worldCamera_.Get()) return;
  worldCamera_ = camera;
  SettingsChanged();
}

Canvas* Canvas::ParentCanvas() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
}

Canvas& Canvas::RootCanvas() {
  Canvas* c = this;
  while (Canvas* up = c->ParentCanvas()) c = up;
  return *c;
}

Canvas& Canvas::SortingCanvas() {
  Canvas* c = this;
  while (!c->overrideSorting_) {
    Canvas* up = c->ParentCanvas();
    if (!up) break;
    c = up;
  }
  return *c;
}

Camera* Canvas::EventCamera() {
  Canvas& root = RootCanvas();
  switch (root.renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root.WorldCamera();
    case RenderMode::WorldSpace:
      return root.WorldCamera() ? root.WorldCamera() : Camera::Main();
  }
  return nullptr;
}

void Canvas::RefreshAll(World& world) {
  auto& canvases = world.Extension<ComponentRegistry<Canvas>>();
  CanvasFitter& fitter = world.Extension<CanvasFitter>();
  const Screen::State& shown = world.Extension<Screen::State>();
  if (fitter.passed && !fitter.always && fitter.width == shown.width &&
      fitter.height == shown.height && fitter.population == world.PopulationRevision() &&
      fitter.revision == canvases.Revision()) {
    return;
  }
  fitter.always = false;
  // A copy of the list, since a refresh may switch canvases on or off; kept between frames
  // so that the frame allocates nothing.
  static thread_local std::vector<Canvas*> live;
  live = canvases.Items();
  for (Canvas* c : live) {
    c->Refresh();
    if (c->renderMode_ == RenderMode::WorldSpace || c->rect_ == nullptr || !c->RootNow()) {
      continue;
    }
    // A camera moves without telling the canvases that it shows, and a rectangle that could
    // not be watched may move unseen.
    const bool camera = c->renderMode_ == RenderMode::ScreenSpaceCamera && c->WorldCamera();
    if (camera || !c->watching_) fitter.always = true;
  }
  // Taken after the pass: the fits it made are its own changes.
  fitter.passed = true;
  fitter.width = shown.width;
  fitter.height = shown.height;
  fitter.population = world.PopulationRevision();
  fitter.revision = canvases.Revision();
}

bool Canvas::RootNow() {
  if (!IsActiveAndEnabled()) return IsRootCanvas();
  const uint64_t now = GetWorld().PopulationRevision();
  if (!rootKnown_ || rootAt_ != now) {
    root_ = IsRootCanvas();
    rootAt_ = now;
    rootKnown_ = true;
  }
  return root_;
}

void Canvas::Refresh() {
  if (renderMode_ == RenderMode::WorldSpace || !RootNow()) {
    StopWatchingRect();
    return;
  }
  if (!rectKnown_) {
    rect_ = ComponentAs<RectTransform>(&GetTransform());
    rectKnown_ = true;
  }
  RectTransform* rt = rect_;
  if (!rt) return;
  const Screen::State& shown = GetWorld().Extension<Screen::State>();
  Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
  Vector2 size;
  Vector3 position;
  if (camera == nullptr && fit_.width == shown.width && fit_.height == shown.height &&
      fit_.reference == referenceResolution_ && fit_.scaleBefore == scaleFactor_) {
    scaleFactor_ = fit_.scaleAfter;
    size = fit_.size;
    position = fit_.position;
  } else {
    const float scaleBefore = scaleFactor_;
    Vector2 screen{static_cast<float>(shown.width), static_cast<float>(shown.height)};
    if (referenceResolution_.x > 0 && referenceResolution_.y > 0 && screen.x > 0 && screen.y > 0) {
      SetScaleFactor(
          std::min(screen.x / referenceResolution_.x, screen.y / referenceResolution_.y));
    }
    size = screen / scaleFactor_;
    position = {screen.x / 2, screen.y / 2, 0};
    if (camera == nullptr) {
      fit_ = {shown.width, shown.height, referenceResolution_, scaleBefore, scaleFactor_,
              size,        position};
    }
  }
  float unit = scaleFactor_;
  if (camera) {
    Rect px = camera->PixelRect();
    position =
        camera->ScreenToWorldPoint({px.x + px.width / 2, px.y + px.height / 2, planeDistance_});
    float worldHeight = 2 * camera->OrthographicSize();
    unit = px.height > 0 ? worldHeight / px.height * scaleFactor_ : scaleFactor_;
  }
  // Only real changes go through: each setter lays the whole tree out again.
  if (rt->AnchorMin() != Vector2::Zero() || rt->AnchorMax() != Vector2::Zero()) {
    rt->SetAnchors(Vector2::Zero(), Vector2::Zero());
  }
  if (rt->Pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
  if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->LocalScale() != Vector3{unit, unit, unit}) rt->SetLocalScale({unit, unit, unit});
  if (rt->Position() != position) rt->SetPosition(position);
  if (rt->LocalRotation() != 0) rt->SetLocalRotation(0);
  if (IsActiveAndEnabled()) {
    if (!watching_) {
      watching_ =
          rt->CountMovesIn(GetWorld().Extension<ComponentRegistry<Canvas>>().RevisionCounter());
    }
    // Read, so that the next move of the rectangle, or of one above it, is counted.
    (void)rt->Position();
  }
}

}  // namespace engine
