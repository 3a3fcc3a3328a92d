/*
 * Turns a failed precondition into the matching typed exception, so a caller states its guard in
 * one line and simply continues when it holds.
 */
#include "connection/authgate/ExceptionUtil.h"

#include "connection/authgate/Exceptions.h"

namespace AuthGate {

void ExceptionUtil::ThrowIfCreatedUser(const UserInfo& user) {
  if (!IsBlank(user.UserId)) throw SignInFailedException(SignInFailReason::CreatedUser);
}

void ExceptionUtil::ThrowIfNotSupportedProvider(bool isSupported, const std::string& providerId) {
  if (!isSupported) {
    throw InvalidCredentialException(InvalidCredentialReason::NotSupportedProvider, providerId);
  }
}

// The opposite of ThrowIfCreatedUser over the same test: a blank UserId stands for nobody signed
// in.
void ExceptionUtil::ThrowIfInvalidUser(const UserInfo& user) {
  if (IsBlank(user.UserId)) throw InvalidUserException();
}

void ExceptionUtil::ThrowIfNotInitialized(const IGate* gate) {
  if (gate == nullptr) throw NotInitializedException();
}

}  // namespace AuthGate
