#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/SigningKey.h"

namespace server {

// What an identity token must carry to be accepted.
struct TokenRules {
  std::string issuer;
  std::string audience;
  // Clock difference tolerated between the signer and the checker.
  int64_t leewaySeconds = 60;
};

// The verdict on one token: accepted with its claims, or refused with a reason that
// names what was wrong (never the token itself).
struct TokenCheck {
  bool accepted = false;
  std::string reason;
  nlohmann::json claims;

  static TokenCheck Refused(std::string why) { return TokenCheck{false, std::move(why), {}}; }
};

// Compact signed identity tokens: base64url of a JSON header, of the JSON claims and of
// an Ed25519 signature over the first two, joined by ".". The header names "EdDSA"; a
// token naming anything else is refused before its signature is looked at.
class IdToken {
 public:
  static constexpr size_t kMaxTokenBytes = 8192;

  static std::string Issue(const nlohmann::json& claims, const SigningKey& key);

  // Checks form, signature, "iss", "aud" (a text or a list holding it), "exp", "iat"
  // and "nbf" against `nowUnix`, and that "sub" is a non-empty text.
  static TokenCheck Verify(std::string_view token, const SigningKey& key, const TokenRules& rules,
                           int64_t nowUnix);

  static std::string Base64UrlEncode(std::string_view bytes);
  // Throws std::invalid_argument for anything outside the unpadded base64url alphabet.
  static std::string Base64UrlDecode(std::string_view text);

  static int64_t UnixNow();
};

}  // namespace server
