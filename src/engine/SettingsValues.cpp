/*
 * Stores settings in one JSON object and reads them back by kind, giving the caller's default when
 * the key is missing or holds another kind. Changes stay in memory, and their results tell the
 * owner whether there is anything new to write.
 */
#include "engine/SettingsValues.h"

#include <limits>

namespace engine {

const nlohmann::json* SettingsValues::Find(std::string_view key) const {
  auto it = json_.find(key);
  return it == json_.end() ? nullptr : &*it;
}

std::string SettingsValues::GetString(std::string_view key, std::string_view def) const {
  const auto* v = Find(key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(def);
}

int SettingsValues::GetInt(std::string_view key, int def) const {
  const auto* v = Find(key);
  if (v == nullptr || !v->is_number_integer()) return def;
  auto value = v->get<std::int64_t>();
  // Checked at 64 bits before narrowing: a stored 3000000000 gives the default, not a wrapped int.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return def;
  }
  return static_cast<int>(value);
}

float SettingsValues::GetFloat(std::string_view key, float def) const {
  const auto* v = Find(key);
  return v != nullptr && v->is_number_float() ? v->get<float>() : def;
}

bool SettingsValues::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

bool SettingsValues::Set(std::string_view key, nlohmann::json value) {
  auto it = json_.find(key);
  // JSON equality treats 1 and 1.0 as equal, so the type is compared too; otherwise storing a
  // float over an equal integer would be dropped and GetFloat would keep answering its default.
  if (it != json_.end() && *it == value && it->type() == value.type()) return false;
  json_[std::string(key)] = std::move(value);
  return true;
}

bool SettingsValues::Delete(std::string_view key) {
  auto it = json_.find(key);
  if (it == json_.end()) return false;
  json_.erase(it);
  return true;
}

bool SettingsValues::Clear() {
  if (json_.empty()) return false;
  json_ = nlohmann::json::object();
  return true;
}

}  // namespace engine
