#include "engine/LocalAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
namespace {

std::string UtcStamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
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
