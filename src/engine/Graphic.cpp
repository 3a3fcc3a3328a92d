#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/CanvasRaycastFilter.h"
#include "engine/ComponentRegistry.h"
#include "engine/Mask.h"
#include "engine/MaterialModifier.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {

namespace {

bool Live(const Component* c) {
  auto* b = dynamic_cast<const Behaviour*>(c);
  return !b || b->IsActiveAndEnabled();
}

}  // namespace

void Graphic::OnEnable() {
  GetWorld().Extension<ComponentRegistry<Graphic>>().Add(this);
  SetMaterialDirty();
}

void Graphic::OnDisable() {
  GetWorld().Extension<ComponentRegistry<Graphic>>().Remove(this);
  SetMaterialDirty();
}

const std::shared_ptr<const Material>& Graphic::DefaultMaterial() {
  static const std::shared_ptr<const Material> material =
      std::make_shared<const Material>(Material{"Default UI Material"});
  return material;
}

void Graphic::SetMaterial(std::shared_ptr<const Material> material) {
  material_ = std::move(material);
  SetMaterialDirty();
}

std::shared_ptr<const Material> Graphic::MaterialForRendering() {
  if (!materialDirty_ && forRendering_) return forRendering_;
  materialDirty_ = false;
  std::shared_ptr<const Material> m = material_ ? material_ : DefaultMaterial();
  for (MaterialModifier* modifier : GetComponents<MaterialModifier>()) {
    if (!Live(dynamic_cast<const Component*>(modifier))) continue;
    m = modifier->GetModifiedMaterial(m);
  }
  forRendering_ = m;
  return m;
}

RectTransform* Graphic::GetRectTransform() const {
  return dynamic_cast<RectTransform*>(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
  return GetComponentInParent<Canvas>();
}

int Graphic::StencilDepth() const {
  Canvas* canvas = GetCanvas();
  const Transform* stop = canvas ? &canvas->RootCanvas().SortingCanvas().GetTransform() : nullptr;
  int depth = 0;
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    for (Mask* m : t->GetGameObject().GetComponents<Mask>()) {
      if (m->IsActiveAndEnabled()) ++depth;
    }
    if (t == stop) break;
  }
  return depth;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  RectTransform* rt = GetRectTransform();
  if (!rt || !RectTransform::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera)) {
    return false;
  }
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (CanvasRaycastFilter* f : t->GetGameObject().GetComponents<CanvasRaycastFilter>()) {
      if (!Live(dynamic_cast<const Component*>(f))) continue;
      if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
  }
  return true;
}

}  // namespace engine
