#include "server/IdToken.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "netlib/common/Base64.h"

namespace server {

namespace {

bool IsUrlChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// A JSON object from a segment, or null when it is not one.
nlohmann::json ObjectOf(std::string_view segment) {
  try {
    auto json = nlohmann::json::parse(IdToken::Base64UrlDecode(segment));
    return json.is_object() ? json : nlohmann::json();
  } catch (const std::exception&) {
    return nlohmann::json();
  }
}

bool IsInteger(const nlohmann::json& v) {
  return v.is_number_integer() || v.is_number_unsigned();
}

}  // namespace

std::string IdToken::Base64UrlEncode(std::string_view bytes) {
  std::string text = Pallomir::Common::Base64::Encode(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  return text;
}

std::string IdToken::Base64UrlDecode(std::string_view text) {
  if (text.size() % 4 == 1 || !std::all_of(text.begin(), text.end(), IsUrlChar)) {
    throw std::invalid_argument("not base64url");
  }
  std::string standard(text);
  std::replace(standard.begin(), standard.end(), '-', '+');
  std::replace(standard.begin(), standard.end(), '_', '/');
  standard.append((4 - standard.size() % 4) % 4, '=');
  auto bytes = Pallomir::Common::Base64::Decode(standard);
  return std::string(bytes.begin(), bytes.end());
}

int64_t IdToken::UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string IdToken::Issue(const nlohmann::json& claims, const SigningKey& key) {
  static const std::string header = Base64UrlEncode(R"({"alg":"EdDSA","typ":"JWT"})");
  std::string signingInput = header + "." + Base64UrlEncode(claims.dump());
  return signingInput + "." + Base64UrlEncode(key.Sign(signingInput));
}

TokenCheck IdToken::Verify(std::string_view token, const SigningKey& key, const TokenRules& rules,
                           int64_t nowUnix) {
  if (token.empty()) return TokenCheck::Refused("no token");
  if (token.size() > kMaxTokenBytes) return TokenCheck::Refused("token too large");
  size_t first = token.find('.');
  size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return TokenCheck::Refused("malformed token");
  }
  std::string_view headerText = token.substr(0, first);
  std::string_view claimsText = token.substr(first + 1, second - first - 1);
  std::string_view signatureText = token.substr(second + 1);

  auto header = ObjectOf(headerText);
  if (header.is_null()) return TokenCheck::Refused("malformed token");
  if (header.value("alg", nlohmann::json()) != "EdDSA" || header.contains("crit")) {
    return TokenCheck::Refused("unsupported token algorithm");
  }
  std::string signature;
  try {
    signature = Base64UrlDecode(signatureText);
  } catch (const std::exception&) {
    return TokenCheck::Refused("malformed token");
  }
  if (!key.Verify(token.substr(0, second), signature)) {
    return TokenCheck::Refused("bad token signature");
  }
  auto claims = ObjectOf(claimsText);
  if (claims.is_null()) return TokenCheck::Refused("malformed token");

  auto iss = claims.value("iss", nlohmann::json());
  if (!iss.is_string() || iss.get<std::string>() != rules.issuer) {
    return TokenCheck::Refused("wrong token issuer");
  }
  auto aud = claims.value("aud", nlohmann::json());
  bool audienceOk = aud.is_string() ? aud.get<std::string>() == rules.audience
                    : aud.is_array()
                        ? std::any_of(aud.begin(), aud.end(),
                                      [&](const nlohmann::json& a) { return a == rules.audience; })
                        : false;
  if (!audienceOk) return TokenCheck::Refused("wrong token audience");
  auto exp = claims.value("exp", nlohmann::json());
  if (!IsInteger(exp)) return TokenCheck::Refused("token without expiry");
  if (exp.get<int64_t>() + rules.leewaySeconds <= nowUnix) {
    return TokenCheck::Refused("token expired");
  }
  for (const char* name : {"iat", "nbf"}) {
    auto v = claims.value(name, nlohmann::json());
    if (v.is_null()) continue;
    if (!IsInteger(v)) return TokenCheck::Refused("malformed token");
    if (v.get<int64_t>() - rules.leewaySeconds > nowUnix) {
      return TokenCheck::Refused("token not valid yet");
    }
  }
  auto sub = claims.value("sub", nlohmann::json());
  if (!sub.is_string() || sub.get<std::string>().empty()) {
    return TokenCheck::Refused("token without subject");
  }
  return TokenCheck{true, "", std::move(claims)};
}

}  // namespace server
