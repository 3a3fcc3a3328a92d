#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <tuple>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "render/Placeholder.h"

namespace render {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = std::numbers::pi_v<float>;
// A particle placeholder, in world units: dots of this radius on a ring that grows from
// kParticleRing by kParticleSpread over one run of the effect.
constexpr int kParticleDots = 8;
constexpr float kParticleDot = 0.08f;
constexpr float kParticleRing = 0.2f;
constexpr float kParticleSpread = 0.4f;

engine::Color Multiply(engine::Color a, engine::Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Engine screen points to window pixels, through a camera or (null) as overlay pixels.
struct Projection {
  const engine::Camera* camera = nullptr;
  float screenHeight = 0;

  Point operator()(Vector3 world) const {
    Vector3 s = camera ? camera->WorldToScreenPoint(world) : world;
    return {s.x, screenHeight - s.y};
  }
};

Box Bounds(const Fan& fan) {
  float x0 = fan.centre.x, y0 = fan.centre.y, x1 = x0, y1 = y0;
  for (const Point& p : fan.rim) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Box> Intersect(std::optional<Box> a, Box b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->Right(), b.Right()), y1 = std::min(a->Bottom(), b.Bottom());
  return Box{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(Box a, Box b) {
  return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// Outlines in an object's local space, counter-clockwise from the lower left.
std::vector<Vector2> RectOutline(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<Vector2> RoundedRectOutline(float x0, float y0, float x1, float y1, float r) {
  r = std::clamp(r, 0.0f, 0.5f * std::min(x1 - x0, y1 - y0));
  constexpr int kSteps = 6;
  const Vector2 centres[4] = {
      {x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  std::vector<Vector2> out;
  for (int corner = 0; corner < 4; ++corner) {
    float start = -kPi / 2 + static_cast<float>(corner) * kPi / 2;
    for (int i = 0; i <= kSteps; ++i) {
      float a = start + static_cast<float>(i) / kSteps * (kPi / 2);
      out.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
    }
  }
  return out;
}

// A placeholder's corners: a fifth of its shorter side.
std::vector<Vector2> RoundedRectOutline(float x0, float y0, float x1, float y1) {
  return RoundedRectOutline(x0, y0, x1, y1, 0.2f * std::min(x1 - x0, y1 - y0));
}

std::vector<Vector2> DiamondOutline(float x0, float y0, float x1, float y1) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  return {{cx, y0}, {x1, cy}, {cx, y1}, {x0, cy}};
}

std::vector<Vector2> EllipseOutline(float x0, float y0, float x1, float y1) {
  constexpr int kSteps = 40;
  Vector2 c{(x0 + x1) / 2, (y0 + y1) / 2};
  float rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
  std::vector<Vector2> out;
  for (int i = 0; i < kSteps; ++i) {
    float a = static_cast<float>(i) / kSteps * 2 * kPi;
    out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return out;
}

struct Outline {
  Vector2 centre;
  std::vector<Vector2> points;
  // A pie slice is open between its last and first rim points.
  bool closed = true;
};

// A shape sprite's outline over a rectangle, grown or shrunk by `grow` on every side.
std::vector<Vector2> ShapeOutline(const engine::SpriteShape& shape, engine::Rect r, float grow) {
  float x0 = r.x - grow, y0 = r.y - grow, x1 = r.x + r.width + grow, y1 = r.y + r.height + grow;
  if (x1 <= x0 || y1 <= y0) return {};
  switch (shape.kind) {
    case engine::SpriteShape::Kind::Circle:
      return EllipseOutline(x0, y0, x1, y1);
    case engine::SpriteShape::Kind::Diamond:
      return DiamondOutline(x0, y0, x1, y1);
    case engine::SpriteShape::Kind::RoundedRect:
    case engine::SpriteShape::Kind::Picture:
      break;
  }
  return RoundedRectOutline(x0, y0, x1, y1, shape.cornerRadius + grow);
}

// The gray look of a switched-off button: the colour drained to a light gray that keeps a
// trace of its hue, so a dimmed label still reads on it.
engine::Color Desaturate(engine::Color c) {
  float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  float gray = 0.5f + 0.35f * luma;
  auto mix = [gray](float v) { return gray + (v - gray) * 0.12f; };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

engine::Color Darker(engine::Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// Held under a finger: what a press looks like.
constexpr float kPressedShade = 0.82f;
// A shape's border against its fill.
constexpr float kBorderShade = 0.7f;

// Where a ray from `c` at `angle` leaves the rectangle; c lies inside or on its border.
Vector2 RayToBorder(Vector2 c, float angle, const engine::Rect& r) {
  constexpr float kEps = 1e-5f;
  float dx = std::cos(angle), dy = std::sin(angle);
  float t = 1e30f;
  if (dx > kEps) t = std::min(t, (r.x + r.width - c.x) / dx);
  if (dx < -kEps) t = std::min(t, (r.x - c.x) / dx);
  if (dy > kEps) t = std::min(t, (r.y + r.height - c.y) / dy);
  if (dy < -kEps) t = std::min(t, (r.y - c.y) / dy);
  t = std::max(0.0f, t);
  return {c.x + t * dx, c.y + t * dy};
}

// A radial fill: the part of the rectangle swept from `start` by `sweep` radians around
// `c`, as the centre and rim of a fan. The rectangle's corners inside the sweep are rim
// points too, so the edges stay straight.
Outline RadialFill(const engine::Rect& r, Vector2 c, float start, float sweep) {
  std::vector<float> steps{0, std::fabs(sweep)};
  float sign = sweep < 0 ? -1.0f : 1.0f;
  for (Vector2 corner :
       {r.Min(), Vector2{r.x + r.width, r.y}, r.Max(), Vector2{r.x, r.y + r.height}}) {
    Vector2 d = corner - c;
    if (d.SqrMagnitude() < 1e-8f) continue;
    float along = (std::atan2(d.y, d.x) - start) * sign;
    along = std::fmod(along, 2 * kPi);
    if (along < 0) along += 2 * kPi;
    if (along > 0 && along < std::fabs(sweep)) steps.push_back(along);
  }
  std::sort(steps.begin(), steps.end());
  std::vector<Vector2> rim;
  for (float s : steps) rim.push_back(RayToBorder(c, start + sign * s, r));
  return {c, rim, false};
}

// The image's shape in its rectangle's space: the whole rectangle, or the part its fill
// amount shows.
Outline ImageShape(const engine::Image& image, engine::Rect r) {
  if (image.PreserveAspect() && image.GetSprite() && image.GetSprite()->height > 0 &&
      r.height > 0) {
    float want = static_cast<float>(image.GetSprite()->width) /
                 static_cast<float>(image.GetSprite()->height);
    if (r.width / r.height > want) {
      float w = r.height * want;
      r = {r.x + (r.width - w) / 2, r.y, w, r.height};
    } else if (want > 0) {
      float h = r.width / want;
      r = {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
  }
  using Method = engine::Image::FillMethod;
  float amount = image.FillAmount();
  int origin = image.FillOrigin();
  if (image.GetType() != engine::Image::Type::Filled || amount >= 1) {
    return {r.Center(), RectOutline(r.x, r.y, r.x + r.width, r.y + r.height)};
  }
  if (amount <= 0) return {r.Center(), {}};
  switch (image.GetFillMethod()) {
    case Method::Horizontal: {
      float w = r.width * amount;
      float x0 = origin == 1 ? r.x + r.width - w : r.x;
      return {{x0 + w / 2, r.y + r.height / 2}, RectOutline(x0, r.y, x0 + w, r.y + r.height)};
    }
    case Method::Vertical: {
      float h = r.height * amount;
      float y0 = origin == 1 ? r.y + r.height - h : r.y;
      return {{r.x + r.width / 2, y0 + h / 2}, RectOutline(r.x, y0, r.x + r.width, y0 + h)};
    }
    case Method::Radial90: {
      // Origins: lower left, upper left, upper right, lower right.
      const Vector2 corners[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
      float cw = kPi / 2 - static_cast<float>(origin & 3) * kPi / 2;
      float quarter = kPi / 2 * amount;
      return image.FillClockwise() ? RadialFill(r, corners[origin & 3], cw, -quarter)
                                   : RadialFill(r, corners[origin & 3], cw - kPi / 2, quarter);
    }
    case Method::Radial180: {
      // Origins: bottom, left, top, right; the pivot is that edge's middle.
      const Vector2 mids[4] = {{r.x + r.width / 2, r.y},
                               {r.x, r.y + r.height / 2},
                               {r.x + r.width / 2, r.y + r.height},
                               {r.x + r.width, r.y + r.height / 2}};
      float cw = kPi - static_cast<float>(origin & 3) * kPi / 2;
      float half = kPi * amount;
      return image.FillClockwise() ? RadialFill(r, mids[origin & 3], cw, -half)
                                   : RadialFill(r, mids[origin & 3], cw - kPi, half);
    }
    case Method::Radial360: {
      // Origins: bottom, right, top, left.
      float start = -kPi / 2 + static_cast<float>(origin & 3) * kPi / 2;
      float sweep = 2 * kPi * amount;
      return RadialFill(r, r.Center(), start, image.FillClockwise() ? -sweep : sweep);
    }
  }
  return {r.Center(), {}};
}

// The largest label size up to `cap` that fits the box, going by the engine's estimate
// of a character's width; 0 when it would be too small to read.
float LabelPixels(const Box& box, const std::string& label, float cap) {
  float chars = static_cast<float>(std::max<size_t>(1, label.size()));
  float pixels = std::min({cap, box.h * 0.3f, box.w * 0.9f / (chars * 0.6f)});
  return pixels >= 8 ? pixels : 0;
}

Fan Project(const engine::Transform& t, Vector2 centre, const std::vector<Vector2>& outline,
            const Projection& project, bool closed) {
  Fan fan;
  fan.closed = closed;
  fan.centre = project(t.TransformPoint(centre));
  fan.rim.reserve(outline.size());
  for (Vector2 p : outline) fan.rim.push_back(project(t.TransformPoint(p)));
  return fan;
}

// A shape sprite drawn as its record says: the border as a darker copy of the shape behind
// the fill, the glyph in its middle. `unit` turns the record's lengths into the rectangle's.
void AddShape(const engine::SpriteShape& shape, const engine::Transform& t, engine::Rect area,
              float unit, engine::Color fill, bool withGlyph, const Projection& project,
              std::optional<Box> clip, const engine::Component* source,
              std::vector<DrawItem>& out) {
  if (fill.a <= 0 || area.width <= 0 || area.height <= 0) return;
  engine::SpriteShape scaled = shape;
  scaled.cornerRadius *= unit;
  float border = std::min(shape.outline * unit, 0.25f * std::min(area.width, area.height));
  auto push = [&](const std::vector<Vector2>& outline, engine::Color color) -> DrawItem* {
    if (outline.size() < 2) return nullptr;
    DrawItem item;
    item.shape = Project(t, area.Center(), outline, project, true);
    item.fill = color;
    item.clip = clip;
    item.source = source;
    out.push_back(std::move(item));
    return &out.back();
  };
  if (border > 0) push(ShapeOutline(scaled, area, 0), Darker(fill, kBorderShade));
  DrawItem* inner = push(ShapeOutline(scaled, area, -border), fill);
  if (inner == nullptr || !withGlyph || shape.glyph.empty()) return;
  Box b = Bounds(inner->shape);
  inner->text = shape.glyph;
  inner->textPixels = 0.62f * std::min(b.w, b.h);
  inner->textBox = b;
  inner->textColor = Placeholder::LabelColorOn(fill);
  inner->textColor.a = fill.a;
  inner->textBold = true;
  inner->textIsLabel = true;
}

// ---- World sprites ----

struct SortStep {
  int layer;
  int order;
  float farness;
  int treeIndex;
  auto operator<=>(const SortStep&) const = default;
};

// A world renderer in the drawing order: a sprite, or a playing particle system.
struct SpriteEntry {
  std::vector<SortStep> key;
  engine::SpriteRenderer* renderer = nullptr;
  engine::ParticleSystem* particles = nullptr;
};

class SpriteWalker {
 public:
  SpriteWalker(const RenderSettings& settings, const engine::Camera& camera)
      : settings_(settings), camera_(camera) {}

  void Walk(engine::Transform& t) {
    engine::GameObject& go = t.GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    int index = next_++;
    float farness = -t.Position().z;
    auto* group = go.GetComponent<engine::SortingGroup>();
    bool grouped = group && group->IsActiveAndEnabled();
    if (grouped) {
      groups_.push_back(
          {LayerRank(group->SortingLayerName()), group->SortingOrder(), farness, index});
    }
    if (camera_.CullingMask().Contains(go.Layer())) {
      for (auto* sr : go.GetComponents<engine::SpriteRenderer>()) {
        if (!sr->IsActiveAndEnabled() || !sr->GetSprite()) continue;
        SpriteEntry e{groups_, sr};
        e.key.push_back({LayerRank(sr->SortingLayerName()), sr->SortingOrder(), farness, index});
        entries_.push_back(std::move(e));
      }
      for (auto* ps : go.GetComponents<engine::ParticleSystem>()) {
        if (!ps->IsActiveAndEnabled() || !ps->IsPlaying()) continue;
        // Its renderer says where it draws; a system without one draws at the defaults,
        // one whose renderer is switched off not at all.
        auto* psr = go.GetComponent<engine::ParticleSystemRenderer>();
        if (psr && !psr->IsActiveAndEnabled()) continue;
        SpriteEntry e{groups_, nullptr, ps};
        e.key.push_back({LayerRank(psr ? psr->SortingLayerName() : "Default"),
                         psr ? psr->SortingOrder() : 0, farness, index});
        entries_.push_back(std::move(e));
      }
    }
    for (engine::Transform* child : t.Children()) Walk(*child);
    if (grouped) groups_.pop_back();
  }

  std::vector<SpriteEntry>& Entries() { return entries_; }

 private:
  int LayerRank(const std::string& name) const {
    const auto& layers = settings_.sortingLayers;
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
  }

  const RenderSettings& settings_;
  const engine::Camera& camera_;
  std::vector<SortStep> groups_;
  std::vector<SpriteEntry> entries_;
  int next_ = 0;
};

void AddSprite(const engine::SpriteRenderer& sr, const Projection& project, Box view,
               std::vector<DrawItem>& out) {
  const engine::Sprite& sprite = *sr.GetSprite();
  Vector2 size = sr.Size();
  if (size.x <= 0 || size.y <= 0) return;
  Vector2 pivot = sprite.pivot;
  if (sr.FlipX()) pivot.x = 1 - pivot.x;
  if (sr.FlipY()) pivot.y = 1 - pivot.y;
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  if (sprite.shape.IsShape()) {
    float unit = sprite.pixelsPerUnit > 0 ? 1 / sprite.pixelsPerUnit : 1;
    AddShape(sprite.shape, sr.GetTransform(), {x0, y0, size.x, size.y}, unit,
             Multiply(sprite.shape.fill, sr.GetColor()), true, project, view, &sr, out);
    return;
  }
  bool circle = Placeholder::ShapeFor(size) == Placeholder::Shape::Circle;
  auto outline = circle ? EllipseOutline(x0, y0, x1, y1) : RoundedRectOutline(x0, y0, x1, y1);

  DrawItem item;
  item.shape = Project(sr.GetTransform(), {(x0 + x1) / 2, (y0 + y1) / 2}, outline, project, true);
  Box bounds = Bounds(item.shape);
  if (!Overlaps(bounds, view)) return;
  item.fill = Multiply(Placeholder::ColorFor(sprite.path), sr.GetColor());
  if (item.fill.a <= 0) return;
  item.outline = true;
  item.clip = view;
  item.source = &sr;
  // A label only where it can be read.
  std::string label = Placeholder::LabelFor(sprite.path);
  if (float labelPixels = LabelPixels(bounds, label, 16); labelPixels > 0) {
    item.text = std::move(label);
    item.textPixels = labelPixels;
    item.textBox = bounds;
    item.textColor = Placeholder::LabelColorOn(item.fill);
    item.textColor.a = item.fill.a;
    item.textIsLabel = true;
  }
  out.push_back(std::move(item));
}

// Particles have no art either: a ring of small dots around the system's place that
// spreads as the effect plays (and starts over each loop), in a colour that follows from
// the object's name, so a sparkle reads as a sparkle and not as a sprite.
void AddParticles(const engine::ParticleSystem& ps, const Projection& project, Box view,
                  std::vector<DrawItem>& out) {
  const float duration = static_cast<float>(ps.Duration());
  float t = 0;
  if (duration > 0) {
    t = static_cast<float>(ps.Time()) / duration;
    t = ps.Loop() ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
  }
  const float ring = kParticleRing + kParticleSpread * t;
  const float turn = t * kPi / kParticleDots;
  const engine::Color fill = Placeholder::ColorFor(ps.GetGameObject().Name());
  for (int i = 0; i < kParticleDots; ++i) {
    float a = turn + static_cast<float>(i) * 2 * kPi / kParticleDots;
    Vector2 c{ring * std::cos(a), ring * std::sin(a)};
    DrawItem item;
    item.shape = Project(ps.GetTransform(), c,
                         EllipseOutline(c.x - kParticleDot, c.y - kParticleDot, c.x + kParticleDot,
                                        c.y + kParticleDot),
                         project, true);
    if (!Overlaps(Bounds(item.shape), view)) continue;
    item.fill = fill;
    item.clip = view;
    item.source = &ps;
    out.push_back(std::move(item));
  }
}

void CollectSprites(engine::World& world, const RenderSettings& settings, float screenH,
                    std::vector<DrawItem>& out) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  SpriteWalker walker(settings, *camera);
  for (engine::Transform* root : std::vector<engine::Transform*>(world.Roots())) walker.Walk(*root);
  auto& entries = walker.Entries();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SpriteEntry& a, const SpriteEntry& b) { return a.key < b.key; });
  engine::Rect px = camera->PixelRect();
  Box view{px.x, screenH - px.y - px.height, px.width, px.height};
  Projection project{camera, screenH};
  for (auto& e : entries) {
    if (e.renderer) AddSprite(*e.renderer, project, view, out);
    if (e.particles) AddParticles(*e.particles, project, view, out);
  }
}

// ---- UI ----

int ModeRank(engine::RenderMode mode) {
  switch (mode) {
    case engine::RenderMode::ScreenSpaceOverlay:
      return 2;
    case engine::RenderMode::ScreenSpaceCamera:
      return 1;
    case engine::RenderMode::WorldSpace:
      return 0;
  }
  return 0;
}

std::vector<int> TreePath(const engine::Transform& t) {
  std::vector<int> path;
  for (const engine::Transform* at = &t; at; at = at->Parent())
    path.push_back(at->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

Box ScreenBox(const engine::RectTransform& rt, const Projection& project) {
  Fan f;
  auto corners = rt.GetWorldCorners();
  f.centre = project(corners[0]);
  for (const Vector3& c : corners) f.rim.push_back(project(c));
  return Bounds(f);
}

// The masks above a graphic clip it to their graphics' rectangles (their screen bounds:
// scroll views and panels are upright).
std::optional<Box> MaskClip(const engine::Graphic& g, engine::Canvas& canvas,
                            const Projection& project) {
  std::optional<Box> clip;
  const engine::Transform* stop = &canvas.RootCanvas().GetTransform();
  for (const engine::Transform* t = g.GetTransform().Parent(); t; t = t->Parent()) {
    const engine::GameObject& go = t->GetGameObject();
    for (engine::Mask* m : go.GetComponents<engine::Mask>()) {
      if (!m->IsActiveAndEnabled()) continue;
      auto* rt = dynamic_cast<const engine::RectTransform*>(t);
      if (rt) clip = Intersect(clip, ScreenBox(*rt, project));
    }
    if (t == stop) break;
  }
  return clip;
}

bool HidesItsGraphic(const engine::Graphic& g) {
  for (engine::Mask* m : g.GetComponents<engine::Mask>()) {
    if (m->IsActiveAndEnabled() && !m->ShowMaskGraphic()) return true;
  }
  return false;
}

bool IsGray(const std::shared_ptr<const engine::Material>& material) {
  return material && material->grayscale;
}

// The part of an image's rectangle a horizontal or vertical fill shows; none when nothing.
std::optional<engine::Rect> FilledArea(const engine::Image& image, engine::Rect r) {
  using Method = engine::Image::FillMethod;
  float amount = image.FillAmount();
  if (image.GetType() != engine::Image::Type::Filled || amount >= 1) return r;
  if (amount <= 0) return std::nullopt;
  bool far = image.FillOrigin() == 1;
  if (image.GetFillMethod() == Method::Horizontal) {
    float w = r.width * amount;
    return engine::Rect{far ? r.x + r.width - w : r.x, r.y, w, r.height};
  }
  float h = r.height * amount;
  return engine::Rect{r.x, far ? r.y + r.height - h : r.y, r.width, h};
}

void AddGraphic(engine::Graphic& g, engine::Canvas& canvas, float screenH, bool pressed,
                std::vector<DrawItem>& out) {
  engine::RectTransform* rt = g.GetRectTransform();
  if (!rt || HidesItsGraphic(g)) return;
  Projection project{canvas.EventCamera(), screenH};
  std::optional<Box> clip = MaskClip(g, canvas, project);
  if (clip && (clip->w <= 0 || clip->h <= 0)) return;
  engine::Rect r = rt->GetRect();
  const bool gray = IsGray(g.GetMaterial());
  auto look = [&](engine::Color c) {
    if (gray) c = Desaturate(c);
    return pressed ? Darker(c, kPressedShade) : c;
  };

  if (auto* image = dynamic_cast<engine::Image*>(&g)) {
    const auto& sprite = image->GetSprite();
    using Method = engine::Image::FillMethod;
    const bool radial = image->GetType() == engine::Image::Type::Filled &&
                        image->GetFillMethod() != Method::Horizontal &&
                        image->GetFillMethod() != Method::Vertical;
    if (sprite && sprite->shape.IsShape() && !radial) {
      std::optional<engine::Rect> area = FilledArea(*image, r);
      if (!area) return;
      AddShape(sprite->shape, *rt, *area, 1, look(Multiply(sprite->shape.fill, image->GetColor())),
               *area == r, project, clip, image, out);
      return;
    }
    engine::Color fill = image->GetColor();
    if (sprite)
      fill = Multiply(
          sprite->shape.IsShape() ? sprite->shape.fill : Placeholder::ColorFor(sprite->path), fill);
    fill = look(fill);
    if (fill.a <= 0) return;
    Outline shape = ImageShape(*image, r);
    if (shape.points.empty()) return;
    bool full = image->GetType() != engine::Image::Type::Filled || image->FillAmount() >= 1;
    DrawItem item;
    item.shape = Project(*rt, shape.centre, shape.points, project, shape.closed);
    item.fill = fill;
    item.clip = clip;
    item.source = image;
    // An icon says what it is; a button or panel with its own text needs no label.
    if (sprite && !sprite->shape.IsShape() && full &&
        !image->GetComponentInChildren<engine::Text>()) {
      Box b = Bounds(item.shape);
      std::string label = Placeholder::LabelFor(sprite->path);
      if (float labelPixels = LabelPixels(b, label, 14); labelPixels > 0) {
        item.text = std::move(label);
        item.textPixels = labelPixels;
        item.textBox = b;
        item.textColor = Placeholder::LabelColorOn(fill);
        item.textIsLabel = true;
      }
    }
    out.push_back(std::move(item));
    return;
  }
  if (auto* text = dynamic_cast<engine::Text*>(&g)) {
    if (text->GetText().empty() || text->GetColor().a <= 0) return;
    Point o = project(rt->TransformPoint({0, 0, 0}));
    Point up = project(rt->TransformPoint({0, 1, 0}));
    float perUnit = std::hypot(up.x - o.x, up.y - o.y);
    DrawItem item;
    item.text = text->GetText();
    item.textPixels = text->FontSize() * perUnit;
    item.textBox = ScreenBox(*rt, project);
    engine::Color color = text->GetColor();
    if (gray || IsGray(text->FontMaterial())) color = Desaturate(color);
    item.textColor = color;
    item.textBold = text->Bold();
    switch (text->GetAlignment()) {
      case engine::Text::Alignment::Left:
        item.textAlign = DrawItem::Align::Left;
        break;
      case engine::Text::Alignment::Center:
        item.textAlign = DrawItem::Align::Center;
        break;
      case engine::Text::Alignment::Right:
        item.textAlign = DrawItem::Align::Right;
        break;
    }
    item.clip = clip;
    item.source = text;
    if (item.textPixels >= 1) out.push_back(std::move(item));
  }
}

// What a finger holds pressed darkens with everything drawn on its object.
bool Pressed(const std::vector<engine::GameObject*>& pressed, const engine::Graphic& g) {
  return std::find(pressed.begin(), pressed.end(), &g.GetGameObject()) != pressed.end();
}

// A graphic whose material inverts the stencil without showing (the tutorial spotlight's
// hole) clears its rectangle from the stencil mark of the mask above it: the graphics drawn
// after it under that mask leave the rectangle out, until its pop material restores the mark
// after its own children (without one, for the rest of the mask's children).
struct StencilCut {
  Box box;
  const engine::Transform* scope = nullptr;
};

constexpr int kStencilRestoreBit = 128;

std::optional<StencilCut> CutOf(engine::Graphic& g, engine::Canvas& canvas, float screenH) {
  const std::shared_ptr<const engine::Material> m = g.MaterialForRendering();
  if (!m || m->stencil.operation != engine::StencilOp::Invert ||
      m->stencil.comparison != engine::CompareFunction::Equal ||
      m->stencil.colorWriteMask != engine::ColorWriteMask::None ||
      m->stencil.reference == kStencilRestoreBit) {
    return std::nullopt;
  }
  const engine::RectTransform* rt = g.GetRectTransform();
  if (!rt) return std::nullopt;
  const engine::Transform* scope = nullptr;
  if (g.HasPopInstruction()) {
    scope = &g.GetTransform();
  } else {
    for (const engine::Transform* t = g.GetTransform().Parent(); t && !scope; t = t->Parent()) {
      for (engine::Mask* mask : t->GetGameObject().GetComponents<engine::Mask>()) {
        if (mask->IsActiveAndEnabled()) scope = t;
      }
    }
  }
  if (!scope) return std::nullopt;
  Projection project{canvas.EventCamera(), screenH};
  return StencilCut{ScreenBox(*rt, project), scope};
}

// The parts of `area` outside `hole`: the bands above and below it across the whole area,
// and beside it at its height.
std::vector<Box> Around(Box area, Box hole) {
  std::vector<Box> parts{
      {area.x, area.y, area.w, hole.y - area.y},
      {area.x, hole.Bottom(), area.w, area.Bottom() - hole.Bottom()},
      {area.x, hole.y, hole.x - area.x, hole.h},
      {hole.Right(), hole.y, area.Right() - hole.Right(), hole.h},
  };
  std::vector<Box> kept;
  for (const Box& b : parts) {
    std::optional<Box> in = Intersect(area, b);
    if (in && in->w > 0 && in->h > 0) kept.push_back(*in);
  }
  return kept;
}

Box Shrunk(Box b, float by) {
  float dx = std::min(by, b.w / 2), dy = std::min(by, b.h / 2);
  return {b.x + dx, b.y + dy, b.w - 2 * dx, b.h - 2 * dy};
}

// On whole pixels: the pieces around the hole meet on its edges, and a clip takes every pixel
// it touches, so a piece edge inside a pixel would dim that row or column twice.
Box Snapped(Box b) {
  const float x = std::round(b.x), y = std::round(b.y);
  return {x, y, std::round(b.Right()) - x, std::round(b.Bottom()) - y};
}

// Steps of the soft edge inside the hole, each lighter toward the middle.
constexpr int kSoftSteps = 4;
constexpr float kSoftStepPixels = 5;

// Redraws one item without the hole: clipped to the parts around it, and the hole's rim in
// fading steps.
void CutOut(const DrawItem& item, Box cut, std::vector<DrawItem>& out) {
  const Box hole = Snapped(cut);
  const Box area = item.clip ? *Intersect(item.clip, Bounds(item.shape)) : Bounds(item.shape);
  auto piece = [&](Box b, float alpha) {
    std::optional<Box> clip = Intersect(item.clip, b);
    if (!clip || clip->w <= 0 || clip->h <= 0) return;
    DrawItem copy = item;
    copy.clip = clip;
    copy.fill.a *= alpha;
    if (alpha < 1) copy.text.clear();
    out.push_back(std::move(copy));
  };
  for (const Box& b : Around(area, hole)) piece(b, 1);
  const float step =
      std::floor(std::min(kSoftStepPixels, std::min(hole.w, hole.h) / (4 * kSoftSteps)));
  if (step < 1) return;
  for (int k = 1; k <= kSoftSteps; ++k) {
    const Box outer = Shrunk(hole, static_cast<float>(k - 1) * step);
    const Box inner = Shrunk(hole, static_cast<float>(k) * step);
    const float alpha = 1 - static_cast<float>(k) / (kSoftSteps + 1);
    for (const Box& b : Around(outer, inner)) piece(b, alpha);
  }
}

void CollectGraphics(engine::World& world, float screenH, std::vector<DrawItem>& out) {
  struct Entry {
    int rank;
    int order;
    std::vector<int> path;
    engine::Graphic* graphic;
    engine::Canvas* canvas;
  };
  std::vector<Entry> entries;
  for (engine::Graphic* g : world.Extension<engine::ComponentRegistry<engine::Graphic>>().Items()) {
    engine::Canvas* canvas = g->GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    entries.push_back({ModeRank(canvas->RootCanvas().GetRenderMode()),
                       canvas->SortingCanvas().SortingOrder(), TreePath(g->GetTransform()), g,
                       canvas});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.rank, a.order, a.path) < std::tie(b.rank, b.order, b.path);
  });
  const std::vector<engine::GameObject*> pressed =
      world.Extension<engine::EventSystem>().PressedObjects();
  std::vector<StencilCut> cuts;
  for (auto& e : entries) {
    const size_t first = out.size();
    // A material that writes no colour only marks the stencil.
    const std::shared_ptr<const engine::Material> material = e.graphic->MaterialForRendering();
    if (!material || material->stencil.colorWriteMask != engine::ColorWriteMask::None) {
      AddGraphic(*e.graphic, *e.canvas, screenH, Pressed(pressed, *e.graphic), out);
    }
    for (const StencilCut& cut : cuts) {
      if (!e.graphic->GetTransform().IsChildOf(*cut.scope)) continue;
      std::vector<DrawItem> mine(std::make_move_iterator(out.begin() + first),
                                 std::make_move_iterator(out.end()));
      out.resize(first);
      for (const DrawItem& item : mine) CutOut(item, cut.box, out);
    }
    if (std::optional<StencilCut> cut = CutOf(*e.graphic, *e.canvas, screenH)) cuts.push_back(*cut);
  }
}

}  // namespace

std::vector<DrawItem> DrawList::Collect(engine::World& world, const RenderSettings& settings) {
  if (engine::World::CurrentOrNull() != &world) {
    throw std::logic_error("render: the world is not the current one");
  }
  float screenH = static_cast<float>(engine::Screen::Height());
  std::vector<DrawItem> out;
  CollectSprites(world, settings, screenH, out);
  CollectGraphics(world, screenH, out);
  return out;
}

}  // namespace render
