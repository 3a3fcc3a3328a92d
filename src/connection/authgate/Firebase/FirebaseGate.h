#pragma once

#include <memory>
#include <string>
#include <vector>

#include "connection/authgate/Firebase/AuthClient.h"
#include "connection/authgate/Firebase/FirebaseConfig.h"
#include "connection/authgate/IGate.h"

namespace AuthGate::Firebase {

// The gate over the authentication service. The signed-in account lives in the
// service's client, which keeps it across runs; the gate keeps only the provider of the
// latest successful sign-in, in the stored settings.
class FirebaseGate : public IGate {
 public:
  static constexpr const char* KeyLatestProviderId = "AUTHGATE_LATEST_PROVIDER_ID";

  FirebaseGate(std::shared_ptr<AuthClient> auth, FirebaseConfig config);

  // "" when none is stored. Writing a blank value deletes the key; either write saves
  // the stored settings at once.
  std::string LatestProviderId() const;
  void SetLatestProviderId(const std::string& providerId);

  UserInfo CurrentUser() const override;
  engine::Task<UserInfo> InitializeAsync() override;
  engine::Task<UserInfo> SignInAnonymous() override;
  engine::Task<UserInfo> SignInAsync(std::string providerId) override;
  engine::Task<std::string> LinkAsync(std::string providerId) override;
  // Fails its task with InvalidUserException when nobody is signed in.
  engine::Task<> UnlinkAsync(std::string providerId) override;
  // Raises InvalidUserException at the call when nobody is signed in.
  engine::Task<> SignOutAsync() override;
  engine::Task<> DeleteAsync() override;
  bool IsSupportCredential(const std::string& providerId) const override;
  bool IsConnectedProvider(const std::string& providerId) const override;
  std::vector<std::string> GetConnectedProviders() const override;

  // Unlinks the provider; false when that fails. Forgets it as the latest provider
  // when it was.
  engine::Task<bool> SignOutAsync(std::string providerId);

  engine::Task<UserInfo> ValidateLatestProvider(AuthUser user);
  engine::Task<UserInfo> ValidateAllProvider(AuthUser user);

 private:
  std::shared_ptr<IFirebaseProvider> ProviderFor(const std::string& providerId) const;
  // The configured provider's own sign-in; NotSupportProvider without one.
  engine::Task<Credential> ProviderSignIn(std::string providerId);

  std::shared_ptr<AuthClient> _auth;
  FirebaseConfig _config;
};

}  // namespace AuthGate::Firebase
