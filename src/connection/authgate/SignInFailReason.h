#pragma once

#include <string_view>

namespace AuthGate {

enum class SignInFailReason {
  NotSupportProvider = 0,
  PlatformCredentialFailed = 1,
  // Defined for callers that tell a cancel apart; the gates report a cancelled
  // platform sign-in as PlatformCredentialFailed with the cancel as inner failure.
  PlatformCredentialCanceled = 2,
  CreatedUser = 3,
};

enum class InvalidCredentialReason {
  InvalidCredential = 0,
  NotSupportedProvider = 1,
};

// The value's name as the messages (and the player's message box) show it.
std::string_view NameOf(SignInFailReason reason);
std::string_view NameOf(InvalidCredentialReason reason);

}  // namespace AuthGate
