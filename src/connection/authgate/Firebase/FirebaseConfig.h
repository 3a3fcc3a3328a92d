#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "connection/authgate/Firebase/IFirebaseProvider.h"

namespace AuthGate::Firebase {

// How InitializeAsync checks a cached user: through the provider signed in with last,
// or through every provider of the user (unlinking those that fail).
enum class LoginCredentialValidateMode { Latest = 0, All = 1 };

class FirebaseConfig {
 public:
  LoginCredentialValidateMode CredentialValidationOnLogin = LoginCredentialValidateMode::Latest;
  std::map<std::string, std::shared_ptr<IFirebaseProvider>> Providers;

  // A second provider under the same id throws std::invalid_argument.
  void AddCredentialProvider(std::shared_ptr<IFirebaseProvider> provider) {
    std::string id = provider->ProviderId();
    if (!Providers.emplace(id, std::move(provider)).second) {
      throw std::invalid_argument("a provider with the id " + id + " has already been added");
    }
  }
};

}  // namespace AuthGate::Firebase
