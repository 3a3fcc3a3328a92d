#pragma once

#include <string>
#include <vector>

#include "engine/Analytics.h"

namespace engine {

// Records every event in order, for tests.
class FakeAnalytics : public Analytics {
 public:
  struct Entry {
    std::string name;
    std::string itemName;
    bool attribution = false;
    bool operator==(const Entry&) const = default;
  };

  void LogEvent(std::string_view name, std::string_view itemName) override {
    events.push_back({std::string(name), std::string(itemName), false});
  }
  void LogAttributionEvent(std::string_view name) override {
    events.push_back({std::string(name), "", true});
  }

  // How many events of `name` were logged.
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& e : events) n += e.name == name ? 1 : 0;
    return n;
  }

  std::vector<Entry> events;
};

}  // namespace engine
