#pragma once

#include <string>

#include "engine/Settings.h"
#include "engine/SettingsValues.h"

namespace engine {

// In-memory stored settings for tests. It records each Save, and what was saved, so a
// test can tell a flushed value from one only set in memory.
class FakeSettings : public Settings {
 public:
  std::string GetString(std::string_view key, std::string_view def) const override {
    return values_.GetString(key, def);
  }
  void SetString(std::string_view key, std::string_view value) override {
    values_.Set(key, std::string(value));
  }
  int GetInt(std::string_view key, int def) const override { return values_.GetInt(key, def); }
  void SetInt(std::string_view key, int value) override { values_.Set(key, value); }
  float GetFloat(std::string_view key, float def) const override {
    return values_.GetFloat(key, def);
  }
  void SetFloat(std::string_view key, float value) override {
    values_.Set(key, static_cast<double>(value));
  }
  bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
  void DeleteKey(std::string_view key) override { values_.Delete(key); }
  void DeleteAll() override { values_.Clear(); }
  void Save() override {
    ++saveCount_;
    saved_ = values_.Json().dump();
  }

  int SaveCount() const { return saveCount_; }
  // The JSON text of the last Save ("" before any).
  const std::string& SavedJson() const { return saved_; }

  using Settings::GetFloat;
  using Settings::GetInt;
  using Settings::GetString;

 private:
  SettingsValues values_;
  int saveCount_ = 0;
  std::string saved_;
};

}  // namespace engine
