#pragma once

#include <string>
#include <string_view>

namespace server {

// Secrets the server hands out, and what it keeps of them.
class Tokens {
 public:
  // 32 bytes from the system's random source as 64 hex characters.
  static std::string NewSessionToken();
  // Lowercase hex SHA-256 of the text: storage keeps a token only as this, so the
  // database never holds one that works.
  static std::string Sha256(std::string_view text);
};

}  // namespace server
