#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "connection/authgate/SignInFailReason.h"

namespace AuthGate {

// The typed failures of the sign-in library. Each may carry the failure that caused it
// (`Inner`), for a caller that must tell a cancelled platform sign-in from a refused
// credential.
class GateException : public std::runtime_error {
 public:
  explicit GateException(const std::string& message, std::exception_ptr inner = nullptr)
      : std::runtime_error(message), inner_(std::move(inner)) {}
  const std::exception_ptr& Inner() const { return inner_; }
  // The inner failure's message, "" without one.
  std::string InnerMessage() const;

 private:
  std::exception_ptr inner_;
};

class SignInFailedException : public GateException {
 public:
  explicit SignInFailedException(SignInFailReason reason);
  SignInFailedException(SignInFailReason reason, std::string providerId,
                        std::exception_ptr inner = nullptr);

  SignInFailReason Reason;
  // Unset by the one-argument form.
  std::optional<std::string> ProviderId;
};

class InvalidCredentialException : public GateException {
 public:
  explicit InvalidCredentialException(InvalidCredentialReason reason);
  // The provider id is named in the message only.
  InvalidCredentialException(InvalidCredentialReason reason, const std::string& providerId);

  InvalidCredentialReason Reason;
};

// An operation that needs a signed-in user found none.
class InvalidUserException : public GateException {
 public:
  InvalidUserException() : GateException("no user is signed in") {}
};

// A backend operation was asked of GateManager before InitializeAsync gave it a gate.
class NotInitializedException : public GateException {
 public:
  NotInitializedException() : GateException("the sign-in gate is not initialized") {}
};

class LinkFailedException : public GateException {
 public:
  LinkFailedException(std::string providerId, std::exception_ptr inner);

  std::string ProviderId;
};

}  // namespace AuthGate
