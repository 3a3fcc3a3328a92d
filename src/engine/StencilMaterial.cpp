/*
 * Shares stencil copies of materials within the current world, counting uses. Add finds or makes
 * the entry for a base and stencil, and Remove finds it again by the variant, so each Add needs a
 * matching Remove under the same world.
 */
#include "engine/StencilMaterial.h"

#include <algorithm>
#include <vector>

#include "engine/World.h"

namespace engine {

namespace {

struct StencilStore {
  explicit StencilStore(World&) {}
  struct Entry {
    std::shared_ptr<const Material> base;
    StencilState stencil;
    std::shared_ptr<const Material> variant;
    int uses = 0;
  };
  std::vector<Entry> entries;
};

StencilStore& Store() {
  return World::Current().Extension<StencilStore>();
}

}  // namespace

std::shared_ptr<const Material> StencilMaterial::Add(const std::shared_ptr<const Material>& base,
                                                     const StencilState& stencil) {
  if (!base) return nullptr;
  auto& entries = Store().entries;
  for (auto& e : entries) {
    // Bases match by pointer, so two separate materials with equal contents get separate variants.
    if (e.base == base && e.stencil == stencil) {
      ++e.uses;
      return e.variant;
    }
  }
  auto variant = std::make_shared<Material>(*base);
  variant->name = "Stencil Id:" + std::to_string(stencil.reference) + " " + base->name;
  // An instance passes on its source's name instead of its own.
  variant->sourceName = base->IsInstance() ? base->sourceName : base->name;
  variant->stencil = stencil;
  entries.push_back({base, stencil, variant, 1});
  return variant;
}

void StencilMaterial::Remove(const std::shared_ptr<const Material>& variant) {
  if (!variant) return;
  auto& entries = Store().entries;
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const StencilStore::Entry& e) { return e.variant == variant; });
  if (it == entries.end()) return;
  // Two Adds and one Remove leave one use. Erasing drops only the store's shares; a holder's
  // pointer stays valid, but the next Add makes a new variant.
  if (--it->uses <= 0) entries.erase(it);
}

int StencilMaterial::Count() {
  return static_cast<int>(Store().entries.size());
}

int StencilMaterial::UseCount(const std::shared_ptr<const Material>& variant) {
  for (auto& e : Store().entries) {
    if (e.variant == variant) return e.uses;
  }
  return 0;
}

}  // namespace engine
