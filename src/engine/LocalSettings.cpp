/*
 * Holds the settings in memory and writes them to one JSON file. The constructor loads the file,
 * setters change only memory and mark it dirty, and Save or the destructor writes it out. A file
 * that could not be read or moved aside blocks saving for the life of the object, so its contents
 * survive.
 */
#include "engine/LocalSettings.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

LocalSettings::LocalSettings(DataDirectory data) : data_(std::move(data)) {
  Load();
}

LocalSettings::~LocalSettings() {
  if (!dirty_) return;
  // Read before Save, which updates the flag itself.
  const bool told = writeFailed_;
  try {
    Save();
  } catch (const std::exception& e) {
    // Exceptions must not leave a destructor, so the failure ends in the log, at a lower level if
    // an earlier Save already threw for a failed write.
    if (told) {
      Log::Debug("Stored settings still not saved: {}", e.what());
    } else {
      Log::Error("Stored settings not saved: {}", e.what());
    }
  }
}

void LocalSettings::Load() {
  std::optional<std::string> text;
  try {
    text = data_.ReadText(kFileName);
  } catch (const std::exception& e) {
    // Unreadable is not the same as corrupt: leave the file alone and keep running.
    Log::Error("Stored settings not read: {}", e.what());
    saveBlocked_ = "the settings file could not be read";
    return;
  }
  // With no stored text the values simply start empty.
  if (!text) return;
  // Parsing without exceptions: bad input comes back as a discarded value, checked next.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    SetAside("not valid JSON");
  } else if (!json.is_object()) {
    SetAside("not a JSON object");
  } else {
    values_.Replace(std::move(json));
  }
}

void LocalSettings::SetAside(const std::string& reason) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::filesystem::path from = data_.Resolve(kFileName);
  std::filesystem::path to;
  // Looks for a free name so that an earlier set-aside file is not overwritten: the plain stamp
  // first, then the stamp with "-1", "-2" and so on for files set aside within the same second.
  for (int n = 0;; ++n) {
    to = data_.Resolve(n == 0 ? fmt::format("{}.corrupt-{}", kFileName, stamp)
                              : fmt::format("{}.corrupt-{}-{}", kFileName, stamp, n));
    std::error_code ec;
    if (!std::filesystem::exists(to, ec)) break;
  }
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    // It cannot be moved, so it must not be replaced either: keep this run in memory only.
    Log::Error(
        "Stored settings file {} is {} and could not be set aside ({}); changes will not "
        "be saved",
        from.string(), reason, ec.message());
    saveBlocked_ = "the corrupt settings file could not be set aside";
    return;
  }
  setAside_ = to;
  Log::Error("Stored settings file {} is {}; set aside as {} and starting empty", from.string(),
             reason, to.string());
}

std::string LocalSettings::GetString(std::string_view key, std::string_view def) const {
  return values_.GetString(key, def);
}
void LocalSettings::SetString(std::string_view key, std::string_view value) {
  // Or-ing keeps the mark from earlier changes when this call reports none.
  dirty_ |= values_.Set(key, std::string(value));
}
int LocalSettings::GetInt(std::string_view key, int def) const {
  return values_.GetInt(key, def);
}
void LocalSettings::SetInt(std::string_view key, int value) {
  dirty_ |= values_.Set(key, value);
}
float LocalSettings::GetFloat(std::string_view key, float def) const {
  return values_.GetFloat(key, def);
}
void LocalSettings::SetFloat(std::string_view key, float value) {
  dirty_ |= values_.Set(key, static_cast<double>(value));
}
bool LocalSettings::HasKey(std::string_view key) const {
  return values_.HasKey(key);
}
void LocalSettings::DeleteKey(std::string_view key) {
  dirty_ |= values_.Delete(key);
}
void LocalSettings::DeleteAll() {
  dirty_ |= values_.Clear();
}

void LocalSettings::Save() {
  // Nothing changed and the file is there, so this returns quietly even when saving is blocked. If
  // the file is absent it is written even without changes.
  if (!dirty_ && data_.Exists(kFileName)) return;
  if (saveBlocked_) throw std::runtime_error("Stored settings not saved: " + *saveBlocked_);
  // Invalid UTF-8 in a value must not make every later save fail.
  std::string text =
      values_.Json().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  try {
    data_.WriteText(kFileName, text);
  } catch (...) {
    // Rethrown so the caller learns of it; the values stay dirty, and a later Save or the
    // destructor tries again.
    writeFailed_ = true;
    throw;
  }
  writeFailed_ = false;
  // Cleared only once the write has succeeded.
  dirty_ = false;
}

}  // namespace engine
