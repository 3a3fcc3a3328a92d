#pragma once

#include <filesystem>
#include <optional>

#include "engine/DataDirectory.h"
#include "engine/Settings.h"
#include "engine/SettingsValues.h"

namespace engine {

// Stored settings kept in "settings.json" of the data directory, replaced atomically at
// every Save. A file that does not parse is renamed aside (reported in the log and by
// SetAsidePath) instead of being overwritten by the next Save; one that cannot be read at
// all is left alone, and Save then fails rather than replace it. Main thread only.
class LocalSettings : public Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";

  explicit LocalSettings(DataDirectory data);
  // Unsaved changes are written out, as a player quitting expects.
  ~LocalSettings() override;

  std::string GetString(std::string_view key, std::string_view def) const override;
  void SetString(std::string_view key, std::string_view value) override;
  int GetInt(std::string_view key, int def) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float def) const override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override;

  // Where a corrupt settings file was moved at start, if one was.
  const std::optional<std::filesystem::path>& SetAsidePath() const { return setAside_; }

  using Settings::GetFloat;
  using Settings::GetInt;
  using Settings::GetString;

 private:
  void Load();
  void SetAside(const std::string& reason);

  DataDirectory data_;
  SettingsValues values_;
  bool dirty_ = false;
  // The last write failed and its caller was told; the closing retry need not say it again.
  bool writeFailed_ = false;
  std::optional<std::filesystem::path> setAside_;
  // Set when the file on disk must not be replaced (it could not be read or moved away).
  std::optional<std::string> saveBlocked_;
};

}  // namespace engine
