#pragma once

#include <memory>
#include <string>

#include "connection/authgate/Firebase/Google/GoogleSignIn.h"
#include "connection/authgate/Firebase/IFirebaseProvider.h"

namespace AuthGate::Firebase::Google {

// Google accounts as a provider of the authentication service's gate, over the Google
// sign-in's default instance.
class GoogleProvider : public IFirebaseProvider {
 public:
  static constexpr const char* Id = "google.com";

  // Configures the sign-in for every instance of the process (the last one made wins):
  // no game sign-in, e-mail and id token requested, that web client id. An empty id
  // throws std::invalid_argument("require google webClientId").
  explicit GoogleProvider(const std::string& webClientId);
  // Leaves the sign-in's configuration as it is.
  GoogleProvider() = default;

  std::string ProviderId() const override { return Id; }
  bool IsSupported() const { return true; }
  std::shared_ptr<GoogleSignIn> Google() const { return GoogleSignIn::DefaultInstance(); }

  // The silent sign-in found a user. The entry is not read.
  engine::Task<bool> ValidateAsync(SafeUserInfo entry) override;
  // A failed or cancelled sign-in is SignInFailedException(PlatformCredentialFailed)
  // with the sign-in's failure inside.
  engine::Task<Credential> SignInAsync() override;
};

}  // namespace AuthGate::Firebase::Google
