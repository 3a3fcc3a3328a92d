#pragma once

#include <string>

namespace engine {

// A sound by name and length; the samples themselves are the renderer's business.
struct AudioClip {
  std::string name;
  double lengthSeconds = 0;
};

}  // namespace engine
