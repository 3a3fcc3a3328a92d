#pragma once

#include <string>
#include <string_view>

namespace server {

// Secrets the server and the identity service hand out, and what they keep of them.
class Tokens {
 public:
  // 32 bytes from the system's random source, unpadded base64url.
  static std::string NewSessionToken();
  // SHA-256 of the text, unpadded base64url: a token is stored by this only, so the
  // database never holds one that works.
  static std::string Sha256(std::string_view text);
};

}  // namespace server
