#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pallomir::Common {

class Utf8 {
 public:
  // Every ill-formed sequence (its maximal valid prefix) becomes one U+FFFD, so
  // text from a peer or a damaged file always comes back as well-formed UTF-8.
  static std::string Sanitize(std::string_view bytes);
  // The same, handing well-formed text back without a copy.
  static std::string Sanitize(std::string&& bytes);

  // How many leading bytes are well-formed UTF-8 (all of them for valid text).
  static size_t ValidPrefix(std::string_view bytes);
  // The number of characters (code points) of well-formed text; the sizes the table
  // commands announce are counted this way.
  static int64_t Length(std::string_view text);
};

}  // namespace Pallomir::Common
