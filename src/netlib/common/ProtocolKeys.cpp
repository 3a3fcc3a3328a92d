#include "netlib/common/ProtocolKeys.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace Pallomir::Common {

namespace {

// Built-in defaults; existing files and the existing server need the same pair.
constexpr std::string_view kDefaultKey = "7c1e9a4f03b85d26e4a17f90c3d6b25e";
constexpr std::string_view kDefaultIv = "5a0f3c8e91d2b746";

struct KeyState {
  std::mutex mutex;
  std::optional<std::string> configuredKey;
  std::optional<std::string> configuredIv;
  bool inUse = false;
};

KeyState& State() {
  static KeyState state;
  return state;
}

using Resolved = ProtocolKeys::Pair;

std::string ReadVariable(const char* variable, std::string_view fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && *value != '\0') return value;
  return std::string(fallback);
}

const Resolved& Current() {
  static const Resolved resolved = [] {
    KeyState& state = State();
    std::lock_guard lock(state.mutex);
    state.inUse = true;
    if (!state.configuredKey) return ProtocolKeys::FromEnvironment();
    return Resolved{*state.configuredKey, *state.configuredIv};
  }();
  return resolved;
}

}  // namespace

ProtocolKeys::Pair ProtocolKeys::FromEnvironment() {
  Pair pair{ReadVariable(kKeyVariable, kDefaultKey), ReadVariable(kIvVariable, kDefaultIv)};
  CheckLengths(pair.key, pair.iv);
  return pair;
}

void ProtocolKeys::CheckLengths(std::string_view key, std::string_view iv) {
  if (key.size() != kKeyLength) {
    throw std::runtime_error(std::string(kKeyVariable) + " must be 32 characters");
  }
  if (iv.size() != kIvLength) {
    throw std::runtime_error(std::string(kIvVariable) + " must be 16 characters");
  }
}

const std::string& ProtocolKeys::TableCacheKey() {
  return Current().key;
}

const std::string& ProtocolKeys::Protocol_Iv() {
  return Current().iv;
}

void ProtocolKeys::Configure(std::string_view key, std::string_view iv) {
  CheckLengths(key, iv);
  KeyState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.inUse) throw std::runtime_error("AES settings are already in use");
  state.configuredKey = std::string(key);
  state.configuredIv = std::string(iv);
}

}  // namespace Pallomir::Common
