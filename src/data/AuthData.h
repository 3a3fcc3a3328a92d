#pragma once

#include <optional>
#include <string>

namespace game {

// The sign-in record, kept in the stored setting "authData" rather than in the save tree.
struct AuthData {
  int os = 0;                      // platform number
  std::optional<std::string> key;  // signed-in user id; "" when signed out
};

}  // namespace game
