#pragma once

#include <string>
#include <string_view>

#include "netlib/common/ProtocolKeys.h"

namespace Pallomir::Common {

// AES-CBC with PKCS#7 over the UTF-8 bytes of a text, carried as Base64 text.
// The key length picks the variant (16, 24 or 32 bytes); the IV is 16 bytes.
class AES {
 public:
  // The library's pair (see ProtocolKeys).
  static const std::string& TableCacheKey() { return ProtocolKeys::TableCacheKey(); }
  static const std::string& Protocol_Iv() { return ProtocolKeys::Protocol_Iv(); }

  // Empty arguments fail with std::invalid_argument naming "plainText", "Key" or
  // "IV", checked in that order.
  static std::string EncryptString(std::string_view plainText, std::string_view key,
                                   std::string_view iv);

  // Spaces count as "+" (a Base64 text that went through form encoding). Empty
  // arguments fail as above naming "cipherText"; bad Base64, a length that is not
  // whole blocks or wrong padding fail with std::runtime_error. Invalid UTF-8 in
  // the plain bytes becomes U+FFFD.
  static std::string DecryptString(std::string_view cipherText, std::string_view key,
                                   std::string_view iv);

  // The plain bytes without text decoding (same checks and errors).
  static std::string DecryptToBytes(std::string_view cipherText, std::string_view key,
                                    std::string_view iv);

  // The same with the library's pair.
  static std::string Encrypt(std::string_view plainText) {
    return EncryptString(plainText, TableCacheKey(), Protocol_Iv());
  }
  static std::string Decrypt(std::string_view cipherText) {
    return DecryptString(cipherText, TableCacheKey(), Protocol_Iv());
  }
};

}  // namespace Pallomir::Common
