#pragma once

#include <string>
#include <string_view>

namespace Pallomir::Common {

class MD5Extensions {
 public:
  // 32 lowercase hex characters of the MD5 of the text's UTF-8 bytes; an absent
  // text hashes as the empty one.
  static std::string GetHash(std::string_view input);
  // True when the digests of both texts are equal.
  static bool VerifyHash(std::string_view left, std::string_view right);
};

}  // namespace Pallomir::Common
