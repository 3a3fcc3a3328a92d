#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "auth/AccountStore.h"
#include "server/IdToken.h"
#include "server/SigningKey.h"

namespace auth {

struct IdentityOptions {
  // The "iss" and "aud" of the id tokens the game server checks.
  std::string issuer;
  std::string audience;
  // The client id the provider stand-in issues its sign-in tokens for; the game's
  // built-in web client id.
  std::string clientId = "orvessa-local-client";
  int64_t tokenLifetimeSeconds = 3600;
  // Largest request body accepted.
  size_t maxBodyBytes = 16 * 1024;

  IdentityOptions();
};

// An answer of the service: an HTTP status and a JSON body. Failures carry
// {"error": {"code": ..., "message": ...}}.
struct ServiceAnswer {
  int status = 200;
  std::string body;
};

// The identity service's operations, independent of the transport: accounts with
// provider links, anonymous sign-in, sign-in with a provider credential, link, unlink,
// delete, token refresh and sign-out, and a stand-in for the sign-in provider's own
// account picker. Every path is under "/v1/"; requests are JSON, the caller's id token
// (for account operations) comes as the bearer.
//
// Thread-safe: the HTTP layer calls Handle from many threads.
class IdentityService {
 public:
  // The provider the service stands in for, and its own entry on every account.
  static constexpr std::string_view kGoogleProviderId = "google.com";
  static constexpr std::string_view kServiceProviderId = "firebase";

  IdentityService(std::shared_ptr<AccountStore> store, server::SigningKey key,
                  IdentityOptions options);

  // Never throws: every failure becomes an error answer.
  ServiceAnswer Handle(std::string_view path, std::string_view body, std::string_view bearer) const;

  // The issuer of the provider stand-in's sign-in tokens.
  std::string ProviderIssuer() const { return options_.issuer + "/google"; }
  const IdentityOptions& Options() const { return options_; }

  // Seconds since the epoch; tests move it.
  std::function<int64_t()> clock = server::IdToken::UnixNow;

 private:
  nlohmann::json Route(std::string_view path, const nlohmann::json& request,
                       std::string_view bearer) const;

  nlohmann::json ProviderSignIn(const nlohmann::json& request) const;
  nlohmann::json ProviderSignInSilently(const nlohmann::json& request) const;
  nlohmann::json SignInAnonymously() const;
  nlohmann::json SignInWithCredential(const nlohmann::json& request) const;
  nlohmann::json LinkCredential(const Account& account, const nlohmann::json& request) const;
  nlohmann::json UnlinkProvider(const Account& account, const nlohmann::json& request) const;
  nlohmann::json RefreshSession(const nlohmann::json& request) const;
  nlohmann::json EndSession(const nlohmann::json& request) const;

  // The account named by the bearer id token; throws a 401 error when there is none.
  Account Caller(std::string_view bearer) const;
  // The provider person a provider credential names; throws a 400 error otherwise.
  ProviderLink CredentialLink(const nlohmann::json& request) const;

  std::string IssueIdToken(const Account& account) const;
  nlohmann::json ProviderUser(const ProviderAccount& person) const;
  // The account after a link or unlink, with an id token that says so.
  nlohmann::json ChangedAccount(const Account& account, const std::string& providerId) const;
  // A new refresh session with a fresh id token.
  nlohmann::json NewSession(const Account& account) const;
  static nlohmann::json UserJson(const Account& account);

  std::shared_ptr<AccountStore> store_;
  server::SigningKey key_;
  IdentityOptions options_;
};

}  // namespace auth
