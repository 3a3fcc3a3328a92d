#include "tutorial/CustomUnmask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/StencilMaterial.h"
#include "engine/World.h"
#include "tutorial/TutorialManager.h"

namespace game {

namespace {

constexpr int kRevertBit = 128;

engine::Vector3 Rotate(engine::Vector3 v, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float Ratio(float a, float b) {
  return b != 0 ? a / b : a;
}

// Screens here do not mark their elements with layers, so an element on a screen canvas
// counts as a screen element whatever its layer; the world branch is for objects that the
// main camera shows.
bool OnScreenCanvas(const engine::Transform& target) {
  const engine::Canvas* canvas = target.GetGameObject().GetComponentInParent<engine::Canvas>();
  return canvas != nullptr && const_cast<engine::Canvas*>(canvas)->RootCanvas().GetRenderMode() !=
                                  engine::RenderMode::WorldSpace;
}

}  // namespace

void CustomUnmask::Awake() {
  _currentCanvas =
      engine::Ref<engine::Canvas>(GetGameObject().GetComponentInParent<engine::Canvas>());
  if (engine::Canvas* canvas = _currentCanvas.Get()) {
    _uiCamera = engine::Ref<engine::Camera>(canvas->WorldCamera());
  }
}

engine::Graphic* CustomUnmask::graphic() {
  if (!_graphic) _graphic = engine::Ref<engine::Graphic>(GetComponent<engine::Graphic>());
  return _graphic.Get();
}

engine::RectTransform* CustomUnmask::Rect() const {
  return dynamic_cast<engine::RectTransform*>(&GetTransform());
}

void CustomUnmask::showUnmaskGraphic(bool on) {
  m_ShowUnmaskGraphic = on;
  SetDirty();
}

void CustomUnmask::onlyForChildren(bool on) {
  m_OnlyForChildren = on;
  SetDirty();
}

void CustomUnmask::SetDirty() {
  if (engine::Graphic* g = graphic()) g->SetMaterialDirty();
}

void CustomUnmask::OnEnable() {
  SetDirty();
}

void CustomUnmask::OnDisable() {
  ReleaseMaterials();
  if (engine::Graphic* g = graphic()) {
    g->SetPopMaterials({});
    g->SetMaterialDirty();
  }
  SetDirty();
}

void CustomUnmask::ReleaseMaterials() {
  engine::StencilMaterial::Remove(_unmaskMaterial);
  _unmaskMaterial = nullptr;
  engine::StencilMaterial::Remove(_revertUnmaskMaterial);
  _revertUnmaskMaterial = nullptr;
}

std::shared_ptr<const engine::Material> CustomUnmask::GetModifiedMaterial(
    std::shared_ptr<const engine::Material> baseMaterial) {
  if (!IsActiveAndEnabled()) return baseMaterial;
  engine::Graphic* g = graphic();
  const int depth = g != nullptr ? g->StencilDepth() : 0;
  const int bits = static_cast<int>((1u << (depth % 32)) - 1u);

  engine::StencilMaterial::Remove(_unmaskMaterial);
  _unmaskMaterial = engine::StencilMaterial::Add(
      baseMaterial, {.reference = bits,
                     .operation = engine::StencilOp::Invert,
                     .comparison = engine::CompareFunction::Equal,
                     .readMask = bits,
                     .writeMask = 255,
                     .colorWriteMask = m_ShowUnmaskGraphic ? engine::ColorWriteMask::All
                                                           : engine::ColorWriteMask::None});
  if (m_OnlyForChildren) {
    engine::StencilMaterial::Remove(_revertUnmaskMaterial);
    _revertUnmaskMaterial = engine::StencilMaterial::Add(
        baseMaterial, {.reference = kRevertBit,
                       .operation = engine::StencilOp::Invert,
                       .comparison = engine::CompareFunction::Equal,
                       .readMask = kRevertBit,
                       .writeMask = 255,
                       .colorWriteMask = engine::ColorWriteMask::None});
    if (g != nullptr) g->SetPopMaterials({_revertUnmaskMaterial});
  } else if (g != nullptr) {
    g->SetPopMaterials({});
  }
  return _unmaskMaterial;
}

void CustomUnmask::FitToTarget(engine::Transform* target) {
  engine::RectTransform* r = Rect();
  isWorld = false;
  if (target == nullptr || r == nullptr) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(target);
  const std::string& layer = target->GetGameObject().Layer();
  if (layer == kMainUiLayer) {
    if (rect == nullptr) return;
    const engine::Vector2 size = rect->Size();
    const engine::Vector2 pivot = rect->Pivot();
    const engine::Vector2 p = engine::RectTransform::WorldToScreenPoint(
        cameraForScreenSpaceCamera.Get(), target->Position());
    r->SetPosition(
        {p.x + (0.5f - pivot.x) * size.x, p.y + (0.5f - pivot.y) * size.y, target->Position().z});
    engine::Vector3 scale{1, 1, 1};
    if (engine::Transform* scaler = scaleScaler.Get()) scale = scaler->LocalScale();
    r->SetSizeDelta({size.x * scale.x, size.y * scale.y});
    r->SetPivot({0.5f, 0.5f});
    r->SetRotation(target->Rotation());
    return;
  }
  if (layer == kUiLayer || OnScreenCanvas(*target)) {
    if (rect == nullptr) return;
    r->SetRotation(target->Rotation());
    const engine::Vector3 lossy = target->LossyScale();
    engine::Vector3 parentLossy{1, 1, 1};
    if (engine::Transform* parent = r->Parent()) parentLossy = parent->LossyScale();
    const engine::Vector2 size = rect->Size();
    r->SetAnchors(s_Center, s_Center);
    r->SetSizeDelta(
        {Ratio(lossy.x, parentLossy.x) * size.x, Ratio(lossy.y, parentLossy.y) * size.y});
    const engine::Vector2 pivot = rect->Pivot();
    const engine::Vector3 offset{(0.5f - pivot.x) * size.x * lossy.x,
                                 (0.5f - pivot.y) * size.y * lossy.y, 0};
    r->SetPosition(target->Position() + Rotate(offset, target->Rotation()));
    return;
  }
  isWorld = true;
  const engine::Camera* cam = engine::Camera::Main();
  if (cam == nullptr) return;
  std::array<engine::Vector3, 4> corners{};
  if (rect != nullptr) {
    corners = rect->GetWorldCorners();
  } else if (const auto* box = target->GetGameObject().GetComponent<engine::BoxCollider2D>()) {
    // A floor object with no rectangle (a station's furniture) is lit where a tap takes it.
    const engine::Vector3 lossy = target->LossyScale();
    const engine::Vector3 at = target->Position() + engine::Vector3{box->Offset().x * lossy.x,
                                                                    box->Offset().y * lossy.y, 0};
    const engine::Vector2 half{box->Size().x * 0.5f * lossy.x, box->Size().y * 0.5f * lossy.y};
    corners[0] = {at.x - half.x, at.y - half.y, at.z};
    corners[2] = {at.x + half.x, at.y + half.y, at.z};
  } else {
    return;
  }
  const engine::Vector3 a = cam->WorldToScreenPoint(corners[0]);
  const engine::Vector3 b = cam->WorldToScreenPoint(corners[2]);
  r->SetAnchors({0, 0}, {0, 0});
  r->SetPivot({0.5f, 0.5f});
  r->SetSizeDelta({b.x - a.x, b.y - a.y});
  r->SetAnchoredPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f});
}

void CustomUnmask::SetGate(bool open) {
  if (TutorialManager* tutorial = TutorialManager::CheckInstance()) tutorial->isTouchEnabled = open;
}

void CustomUnmask::FitToTargetStart(engine::Transform* target, float endSize, float waitTime,
                                    bool isTouch) {
  isMoveEnd = false;
  SetGate(false);
  if (animation_.IsRunning()) StopCoroutine(animation_);
  animation_ = {};
  target_ = target;
  sizeFactor_ = 1;
  FitToTarget(target);
  GetGameObject().SetActive(true);
  animation_ = StartCoroutine(Animate(endSize, waitTime, isTouch));
}

void CustomUnmask::Refit() {
  engine::Transform* target = target_.Get();
  engine::RectTransform* r = Rect();
  if (target == nullptr || r == nullptr) return;
  FitToTarget(target);
  r->SetSizeDelta(r->SizeDelta() * sizeFactor_);
}

engine::Routine CustomUnmask::Animate(float endSize, float time, bool isTouch) {
  float elapsed = 0;
  // Fitted again each frame while it closes in: a target laid out after the fit (a HUD button
  // that a step shows in the scene's first frame) would otherwise be left outside the hole,
  // which takes no tap anywhere else.
  auto size = [this](float factor) {
    sizeFactor_ = factor;
    Refit();
  };
  size(kStartSize);
  if (time > 0) {
    co_await engine::WaitForSeconds(time);
  } else {
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  while (elapsed < kDuration) {
    const float t = std::clamp(elapsed / kDuration, 0.0f, 1.0f);
    size(kStartSize + t * (endSize - kStartSize));
    elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
    co_await engine::NextFrame{};
  }
  size(endSize);
  co_await engine::NextFrame{};
  animation_ = {};
  SetGate(isTouch);
  isMoveEnd = true;
}

}  // namespace game
