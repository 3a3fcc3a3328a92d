#pragma once

#include <stdexcept>
#include <string>

namespace game {

// An argument that cannot be used (text that does not parse, a malformed list); the message
// is the short text callers and saved-data checks match on.
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game
