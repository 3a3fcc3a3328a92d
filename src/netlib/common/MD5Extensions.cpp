#include "netlib/common/MD5Extensions.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace Pallomir::Common {

std::string MD5Extensions::GetHash(std::string_view input) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 digest failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

bool MD5Extensions::VerifyHash(std::string_view left, std::string_view right) {
  // Both digests come out in lowercase, so plain equality is the case-blind test.
  return GetHash(left) == GetHash(right);
}

}  // namespace Pallomir::Common
