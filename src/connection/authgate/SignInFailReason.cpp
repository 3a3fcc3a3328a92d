/*
 * Turns the failure reasons into fixed texts; the views point at string literals, so they stay
 * valid for the whole run.
 */
#include "connection/authgate/SignInFailReason.h"

namespace AuthGate {

std::string_view NameOf(SignInFailReason reason) {
  switch (reason) {
    case SignInFailReason::NotSupportProvider:
      return "NotSupportProvider";
    case SignInFailReason::PlatformCredentialFailed:
      return "PlatformCredentialFailed";
    case SignInFailReason::PlatformCredentialCanceled:
      return "PlatformCredentialCanceled";
    case SignInFailReason::CreatedUser:
      return "CreatedUser";
  }
  // Reached only by a number outside the enumeration, such as a cast 4. Leaving out a default case
  // lets compilers warn when a new reason has no name.
  return "Unknown";
}

std::string_view NameOf(InvalidCredentialReason reason) {
  switch (reason) {
    case InvalidCredentialReason::InvalidCredential:
      return "InvalidCredential";
    case InvalidCredentialReason::NotSupportedProvider:
      return "NotSupportedProvider";
  }
  return "Unknown";
}

}  // namespace AuthGate
