#pragma once

#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Material.h"

namespace engine {

// What every world renderer records: its place in the drawing order (sorting layer, then
// order, lower first) and its material. A renderer draws only while enabled on an active
// object.
class Renderer : public Behaviour {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& SortingLayerName() const { return sortingLayer_; }
  void SetSortingLayerName(std::string name) { sortingLayer_ = std::move(name); }

  // The material as assigned, shared with whoever else uses it; null draws the default.
  const std::shared_ptr<const Material>& SharedMaterial() const { return shared_; }
  void SetSharedMaterial(std::shared_ptr<const Material> material) {
    shared_ = std::move(material);
    instance_.reset();
  }
  // This renderer's own copy of its material, made on first use and named after it, so
  // changing it leaves the asset alone.
  Material& MaterialInstance() {
    if (!instance_) {
      instance_ = Material::Instantiate(shared_ ? *shared_ : Material{"Default"});
      shared_ = instance_;
    }
    return *instance_;
  }

 private:
  int sortingOrder_ = 0;
  std::string sortingLayer_ = "Default";
  std::shared_ptr<const Material> shared_;
  std::shared_ptr<Material> instance_;
};

}  // namespace engine
