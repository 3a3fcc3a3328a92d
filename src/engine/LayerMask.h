#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A set of layers by name, for physics queries, cameras and event raycasts. The default
// mask takes every layer.
class LayerMask {
 public:
  LayerMask() = default;
  static LayerMask Everything() { return {}; }
  static LayerMask Nothing() {
    LayerMask m;
    m.all_ = false;
    return m;
  }
  static LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m = Nothing();
    for (auto n : names) m.names_.emplace_back(n);
    return m;
  }

  bool Contains(std::string_view layer) const {
    return all_ || std::find(names_.begin(), names_.end(), layer) != names_.end();
  }
  bool IsEverything() const { return all_; }

 private:
  bool all_ = true;
  std::vector<std::string> names_;
};

}  // namespace engine
