#pragma once

#include <filesystem>
#include <mutex>

#include "engine/Analytics.h"
#include "engine/DataDirectory.h"

namespace engine {

// Appends one JSON object a line to "analytics.jsonl" in the data directory:
// {"time": UTC ISO text of the world clock, "kind": "event" or "attribution", "name": ...,
// "item_name": ...}.
class LocalAnalytics : public Analytics {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  explicit LocalAnalytics(const DataDirectory& data);

  void LogEvent(std::string_view name, std::string_view itemName) override;
  void LogAttributionEvent(std::string_view name) override;

 private:
  void Append(std::string line);

  std::filesystem::path path_;
  std::mutex mutex_;
};

}  // namespace engine
