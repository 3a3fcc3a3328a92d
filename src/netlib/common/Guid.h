#pragma once

#include <string>

namespace Pallomir::Common {

// Random identifiers in the standard 36-character text form: 32 lower-case hexadecimal
// digits in groups of 8, 4, 4, 4 and 12 joined by hyphens (version 4, random).
class Guid {
 public:
  // Throws std::runtime_error when the system has no random bytes to give.
  static std::string NewGuid();
};

}  // namespace Pallomir::Common
