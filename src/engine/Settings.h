#pragma once

#include <string>
#include <string_view>

namespace engine {

// The small key-value store of stored settings. Values keep their kind: a getter of
// another kind than was stored answers its default, like a missing key.
class Settings {
 public:
  virtual ~Settings() = default;

  virtual std::string GetString(std::string_view key, std::string_view def) const = 0;
  std::string GetString(std::string_view key) const { return GetString(key, ""); }
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual int GetInt(std::string_view key, int def) const = 0;
  int GetInt(std::string_view key) const { return GetInt(key, 0); }
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual float GetFloat(std::string_view key, float def) const = 0;
  float GetFloat(std::string_view key) const { return GetFloat(key, 0.0f); }
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Writes the settings out; until then a change lives only in memory.
  virtual void Save() = 0;
};

}  // namespace engine
