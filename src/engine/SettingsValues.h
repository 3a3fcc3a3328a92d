#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The settings as one JSON object, shared by the file-backed and the in-memory store.
class SettingsValues {
 public:
  std::string GetString(std::string_view key, std::string_view def) const;
  int GetInt(std::string_view key, int def) const;
  float GetFloat(std::string_view key, float def) const;
  bool HasKey(std::string_view key) const;
  // Each setter answers whether anything changed.
  bool Set(std::string_view key, nlohmann::json value);
  bool Delete(std::string_view key);
  bool Clear();

  const nlohmann::json& Json() const { return json_; }
  void Replace(nlohmann::json json) { json_ = std::move(json); }

 private:
  const nlohmann::json* Find(std::string_view key) const;

  nlohmann::json json_ = nlohmann::json::object();
};

}  // namespace engine
