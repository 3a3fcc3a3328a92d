#pragma once

#include <string>

namespace engine {

// A material asset by name; the rendering records keep their own per-graphic state.
struct Material {
  std::string name;
};

}  // namespace engine
