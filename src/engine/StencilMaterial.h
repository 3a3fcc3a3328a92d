#pragma once

#include <memory>

#include "engine/Material.h"

namespace engine {

// The UI toolkit's shared store of stencil variants: asking twice for the same variant of
// the same base gives the same material, counted, and Remove gives one use back. Variants
// live per world, so tests never share them.
class StencilMaterial {
 public:
  // Null base: null. The variant is named after its base.
  static std::shared_ptr<const Material> Add(const std::shared_ptr<const Material>& base,
                                             const StencilState& stencil);
  // Releases one use; the variant leaves the store when nothing uses it. Null or unknown
  // materials are ignored.
  static void Remove(const std::shared_ptr<const Material>& variant);
  // Variants held in the store of the current world.
  static int Count();
  static int UseCount(const std::shared_ptr<const Material>& variant);
};

}  // namespace engine
