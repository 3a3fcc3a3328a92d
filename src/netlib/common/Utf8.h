#pragma once

#include <string>
#include <string_view>

namespace Pallomir::Common {

class Utf8 {
 public:
  // Every ill-formed sequence (its maximal valid prefix) becomes one U+FFFD, so
  // text from a peer or a damaged file always comes back as well-formed UTF-8.
  static std::string Sanitize(std::string_view bytes);
};

}  // namespace Pallomir::Common
