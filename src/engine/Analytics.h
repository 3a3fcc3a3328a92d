#pragma once

#include <string_view>

namespace engine {

// The analytics services: named events with one item-name parameter, and the one
// attribution event of the install-tracking service.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void LogEvent(std::string_view name, std::string_view itemName) = 0;
  virtual void LogAttributionEvent(std::string_view name) = 0;
};

}  // namespace engine
