#include "engine/LocalAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

// The world's clock when one runs, so tests that set "now" see it in the records.
std::string UtcStamp() {
  if (World* world = World::CurrentOrNull()) return world->GetClock().UtcNow().ToIsoString();
  return DateTime::FromSystemClockUtc().ToIsoString();
}

}  // namespace

LocalAnalytics::LocalAnalytics(const DataDirectory& data) : path_(data.Resolve(kFileName)) {}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view itemName) {
  nlohmann::json line = {{"time", UtcStamp()},
                         {"kind", "event"},
                         {"name", std::string(name)},
                         {"item_name", std::string(itemName)}};
  Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::LogAttributionEvent(std::string_view name) {
  nlohmann::json line = {
      {"time", UtcStamp()}, {"kind", "attribution"}, {"name", std::string(name)}};
  Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::Append(std::string line) {
  line += '\n';
  std::lock_guard lock(mutex_);
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  // One write of a whole line in append mode: a crash loses at most that line and never
  // tears an earlier one.
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Warning("Analytics event not recorded: {} ({})", path_.string(), std::strerror(errno));
    return;
  }
  ssize_t n = ::write(fd, line.data(), line.size());
  if (n != static_cast<ssize_t>(line.size())) {
    Log::Warning("Analytics event not recorded in full: {}", path_.string());
  }
  ::close(fd);
}

}  // namespace engine
