#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "netlib/common/Bytes.h"

namespace Pallomir::Common {

// Standard alphabet with "+" and "/", "=" padding, never line breaks.
class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  static std::string Encode(const Bytes& bytes) { return Encode(AsText(bytes)); }

  // White space between characters is skipped; anything else outside the alphabet,
  // misplaced padding or a length that is not a whole number of quads throws
  // std::invalid_argument("Invalid Base64 text").
  static Bytes Decode(std::string_view text);
};

}  // namespace Pallomir::Common
