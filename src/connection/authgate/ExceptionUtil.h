#pragma once

#include <string>

#include "connection/authgate/UserInfo.h"

namespace AuthGate {

class IGate;

// Guards that raise the library's typed failures at once.
class ExceptionUtil {
 public:
  // A user is already signed in: SignInFailedException(CreatedUser).
  static void ThrowIfCreatedUser(const UserInfo& user);
  static void ThrowIfNotSupportedProvider(bool isSupported, const std::string& providerId);
  static void ThrowIfInvalidUser(const UserInfo& user);
  static void ThrowIfNotInitialized(const IGate* gate);
};

}  // namespace AuthGate
