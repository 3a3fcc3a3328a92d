#pragma once

#include "connection/authgate/Firebase/AuthClient.h"
#include "connection/authgate/Firebase/SafeUserInfo.h"
#include "connection/authgate/ICredentialProvider.h"
#include "engine/Task.h"

namespace AuthGate::Firebase {

// A sign-in provider of the authentication service's gate.
class IFirebaseProvider : public ICredentialProvider {
 public:
  // Whether this provider's stored credential is still good.
  virtual engine::Task<bool> ValidateAsync(SafeUserInfo entry) = 0;
  // Runs the provider's own sign-in and yields a credential of the service.
  virtual engine::Task<Credential> SignInAsync() = 0;
};

}  // namespace AuthGate::Firebase
