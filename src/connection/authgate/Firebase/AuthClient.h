#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/authgate/Firebase/ServiceChannel.h"
#include "engine/Task.h"

namespace AuthGate::Firebase {

// One provider entry of a service user: how one provider (or the service itself) names
// the person.
struct ProviderEntry {
  std::string DisplayName;
  std::string Email;
  std::string PhotoUrl;
  std::string ProviderId;
  std::string UserId;
};

// A user of the authentication service.
struct AuthUser {
  std::string UserId;
  std::string Email;
  bool IsAnonymous = false;
  // The service's own entry first, then one per linked provider.
  std::vector<ProviderEntry> ProviderData;

  static AuthUser FromJson(const nlohmann::json& user);
  nlohmann::json ToJson() const;
};

// A provider's proof of a person, to sign in or link with.
struct Credential {
  std::string ProviderId;
  std::string IdToken;
  std::string AccessToken;
};

struct LinkResult {
  AuthUser User;
  // The provider the link reports.
  std::string ProviderId;
};

struct UnlinkResult {
  AuthUser User;
  // Names the provider that was unlinked.
  ::AuthGate::Firebase::Credential Credential;
};

enum class DependencyStatus { Available = 0, UnavailableOther = 1 };

// The client's side of the authentication service: the signed-in user (kept across
// runs in a session file of the data directory), sign-in anonymously or with a provider
// credential, link, unlink, delete, sign-out, and the id token that proves the user to
// the game server. Main thread only; the service is reached through a ServiceChannel.
class AuthClient {
 public:
  // Restores the user of `sessionFile` when it holds one.
  AuthClient(std::shared_ptr<IServiceTransport> transport, std::filesystem::path sessionFile);

  static constexpr const char* kSessionFile = "authgate/session.json";

  // The service at the configured URL with its session in the data directory.
  static std::shared_ptr<AuthClient> DefaultInstance();
  static void SetDefaultInstance(std::shared_ptr<AuthClient> instance);

  const std::optional<AuthUser>& CurrentUser() const { return user_; }

  // Available when the service answers.
  engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();
  engine::Task<AuthUser> SignInAnonymouslyAsync();
  engine::Task<AuthUser> SignInWithCredentialAsync(Credential credential);
  // The following need a signed-in user (AuthServiceException "NO_CURRENT_USER").
  engine::Task<LinkResult> LinkWithCredentialAsync(Credential credential);
  engine::Task<UnlinkResult> UnlinkAsync(std::string providerId);
  engine::Task<> DeleteUserAsync();
  // Forgets the user here and ends its session at the service.
  void SignOut();

  // A current id token of the signed-in user, refreshed when it is near its expiry or
  // `forceRefresh`. A session the service has ended signs the user out here.
  engine::Task<std::string> GetIdTokenAsync(bool forceRefresh = false);

 private:
  engine::Task<AuthUser> TakeSession(std::string path, nlohmann::json body);
  void Adopt(const nlohmann::json& reply);
  void Save() const;

  std::shared_ptr<ServiceChannel> channel_;
  std::filesystem::path sessionFile_;
  std::optional<AuthUser> user_;
  std::string refreshToken_;
  std::string idToken_;
  int64_t idTokenExpiry_ = 0;
};

}  // namespace AuthGate::Firebase
