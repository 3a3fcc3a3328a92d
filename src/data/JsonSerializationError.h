#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A save text that does not fit the save format.
class JsonSerializationError : public std::runtime_error {
 public:
  explicit JsonSerializationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
