#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "netlib/app/Messages/SyncCommandMessages.h"
#include "server/IdToken.h"
#include "server/SigningKey.h"

namespace server {

// The identity service's issuer and the audience of its tokens, shared by the service
// and the game server so the two agree unless told otherwise.
namespace TokenDefaults {
inline constexpr std::string_view kIssuer = "orvessa-auth";
inline constexpr std::string_view kAudience = "orvessa";
}  // namespace TokenDefaults

struct LoginCheck {
  bool accepted = false;
  // Why a login was refused; for the log and the client's error text.
  std::string reason;
};

// Decides whether a login may act for a unique id: the login data must carry an
// identity token signed with the identity service's key, for this server's audience,
// not expired, whose subject is that unique id. Thread-safe once made.
//
// The default one refuses every login (no key configured); only a development run
// turns checking off.
class LoginVerifier {
 public:
  LoginVerifier() = default;
  LoginVerifier(SigningKey publicKey, TokenRules rules);
  // Throws std::runtime_error naming the file when it holds no usable public key.
  static LoginVerifier FromPublicKeyFile(const std::filesystem::path& file, TokenRules rules);
  // Accepts every login; the server warns loudly at start when it runs like this.
  static LoginVerifier WithoutChecks();

  bool ChecksTokens() const { return !unchecked_; }

  LoginCheck Verify(const App::LoginData& login, std::string_view uniqueId) const;
  LoginCheck Verify(std::string_view idToken, std::string_view uniqueId, int64_t nowUnix) const;

 private:
  std::optional<SigningKey> key_;
  TokenRules rules_;
  bool unchecked_ = false;
};

}  // namespace server
