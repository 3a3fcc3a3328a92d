#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/ComponentRegistry.h"
#include "engine/Material.h"
#include "engine/Vector2.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// Base of the UI elements drawn on a canvas: a colour, a material, whether it takes
// touches, and what its canvas renderer records. Its object should carry a RectTransform;
// without one it neither draws nor takes touches.
class Graphic : public Behaviour {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  // The assigned material; null means the default UI material.
  const std::shared_ptr<const Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<const Material> material);
  static const std::shared_ptr<const Material>& DefaultMaterial();
  // The material after every material modifier on the object had its say; rebuilt when
  // marked dirty (changing the material, enabling the graphic).
  std::shared_ptr<const Material> MaterialForRendering();
  void SetMaterialDirty() { materialDirty_ = true; }
  bool IsMaterialDirty() const { return materialDirty_; }

  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // Whether a touch at the screen point lands on this graphic: inside its rectangle and
  // let in by every raycast filter on its object and above it.
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  // What the canvas renderer draws after the graphic's children (materials that undo
  // stencil writes). Empty: no pop instruction.
  const std::vector<std::shared_ptr<const Material>>& PopMaterials() const { return pop_; }
  void SetPopMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    pop_ = std::move(materials);
  }
  bool HasPopInstruction() const { return !pop_.empty(); }

  RectTransform* GetRectTransform() const;
  // The nearest live canvas at or above the object.
  Canvas* GetCanvas() const;
  // Live masks above the object (not its own), up to the root sorting canvas.
  int StencilDepth() const;

  uint64_t Sequence() const { return sequence_.Value(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  CreationOrder sequence_;
  Color color_;
  std::shared_ptr<const Material> material_;
  std::shared_ptr<const Material> forRendering_;
  bool materialDirty_ = true;
  bool raycastTarget_ = true;
  std::vector<std::shared_ptr<const Material>> pop_;
};

}  // namespace engine
