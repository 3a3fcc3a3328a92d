#pragma once

#include <memory>

#include "engine/Material.h"

namespace engine {

// Implemented by a behaviour on a UI graphic's object to change the material the graphic
// draws with, each time the graphic rebuilds its material.
class MaterialModifier {
 public:
  virtual ~MaterialModifier() = default;
  virtual std::shared_ptr<const Material> GetModifiedMaterial(
      std::shared_ptr<const Material> baseMaterial) = 0;
};

}  // namespace engine
