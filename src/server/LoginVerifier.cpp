#include "server/LoginVerifier.h"

#include <utility>

namespace server {

LoginVerifier::LoginVerifier(SigningKey publicKey, TokenRules rules)
    : key_(std::move(publicKey)), rules_(std::move(rules)) {}

LoginVerifier LoginVerifier::FromPublicKeyFile(const std::filesystem::path& file,
                                               TokenRules rules) {
  return LoginVerifier(SigningKey::LoadPublic(file), std::move(rules));
}

LoginVerifier LoginVerifier::WithoutChecks() {
  LoginVerifier v;
  v.unchecked_ = true;
  return v;
}

LoginCheck LoginVerifier::Verify(const App::LoginData& login, std::string_view uniqueId) const {
  return Verify(login.IdToken.value_or(""), uniqueId, IdToken::UnixNow());
}

LoginCheck LoginVerifier::Verify(std::string_view idToken, std::string_view uniqueId,
                                 int64_t nowUnix) const {
  if (unchecked_) return LoginCheck{true, ""};
  if (!key_) return LoginCheck{false, "sign-in tokens cannot be checked: no public key"};
  if (uniqueId.empty()) return LoginCheck{false, "no unique id"};
  TokenCheck check = IdToken::Verify(idToken, *key_, rules_, nowUnix);
  if (!check.accepted) return LoginCheck{false, check.reason};
  if (check.claims["sub"].get<std::string>() != uniqueId) {
    return LoginCheck{false, "token is for another account"};
  }
  return LoginCheck{true, ""};
}

}  // namespace server
