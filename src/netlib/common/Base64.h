#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "netlib/common/Bytes.h"

namespace Pallomir::Common {

// Standard alphabet with "+" and "/", "=" padding, never line breaks.
class Base64 {
 public:
  // What a space in the text stands for: white space to skip, or a "+" that went
  // through form encoding on its way (the cipher text of the wire protocol).
  enum class Spaces { Skip, Plus };

  static std::string Encode(std::string_view bytes);
  static std::string Encode(const Bytes& bytes) { return Encode(AsText(bytes)); }

  // White space between characters is skipped; anything else outside the alphabet,
  // misplaced padding or a length that is not a whole number of quads throws
  // std::invalid_argument("Invalid Base64 text").
  static Bytes Decode(std::string_view text, Spaces spaces = Spaces::Skip);
  // The same bytes held in a string, for callers that go on with text views.
  static std::string DecodeText(std::string_view text, Spaces spaces = Spaces::Skip);
};

}  // namespace Pallomir::Common
