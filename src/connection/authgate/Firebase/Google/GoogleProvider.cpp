/*
 * Obtains Google credentials for the gate by running the default sign-in instance, silently to
 * check a restored user and interactively to sign in.
 */
#include "connection/authgate/Firebase/Google/GoogleProvider.h"

#include <stdexcept>

#include "connection/authgate/Exceptions.h"

namespace AuthGate::Firebase::Google {

// The id is tested first, so an empty one throws before the shared configuration is touched.
GoogleProvider::GoogleProvider(const std::string& webClientId) {
  if (webClientId.empty()) throw std::invalid_argument("require google webClientId");
  auto& config = GoogleSignIn::Configuration;
  config.UseGameSignIn = false;
  config.RequestEmail = true;
  config.RequestIdToken = true;
  config.WebClientId = webClientId;
}

// Finding no user gives false, while a sign-in that throws passes its exception on to the gate.
engine::Task<bool> GoogleProvider::ValidateAsync(SafeUserInfo) {
  auto google = Google();
  auto user = co_await google->SignInSilently();
  co_return user.has_value();
}

engine::Task<Credential> GoogleProvider::SignInAsync() {
  auto google = Google();
  GoogleSignInUser user;
  try {
    user = co_await google->SignIn();
  } catch (...) {
    throw SignInFailedException(SignInFailReason::PlatformCredentialFailed, Id,
                                std::current_exception());
  }
  // Only the id token proves the account; the access token is left empty.
  co_return Credential{Id, user.IdToken, ""};
}

}  // namespace AuthGate::Firebase::Google
