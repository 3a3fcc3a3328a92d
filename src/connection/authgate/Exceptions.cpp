/*
 * Builds the messages of the typed failures at construction, from the reason's name, the provider
 * id or both. The Reason and ProviderId fields, where a type has them, keep the same values, so
 * callers can branch without parsing text.
 */
#include "connection/authgate/Exceptions.h"

#include <utility>

#include "netlib/common/Log.h"

namespace AuthGate {

std::string GateException::InnerMessage() const {
  return Pallomir::Common::ExceptionText(inner_);
}

SignInFailedException::SignInFailedException(SignInFailReason reason)
    : GateException("signin process failed: " + std::string(NameOf(reason))), Reason(reason) {}

// The base class is constructed before the members, so the message reads providerId while it is
// still whole, and only then does ProviderId move it away.
SignInFailedException::SignInFailedException(SignInFailReason reason, std::string providerId,
                                             std::exception_ptr inner)
    : GateException(providerId + " signin process failed: " + std::string(NameOf(reason)),
                    std::move(inner)),
      Reason(reason),
      ProviderId(std::move(providerId)) {}

InvalidCredentialException::InvalidCredentialException(InvalidCredentialReason reason)
    : GateException("validate credential failed: " + std::string(NameOf(reason))), Reason(reason) {}

InvalidCredentialException::InvalidCredentialException(InvalidCredentialReason reason,
                                                       const std::string& providerId)
    : GateException("validate credential failed: " + std::string(NameOf(reason)) + ", " +
                    providerId),
      Reason(reason) {}

// The same order holds here: the message takes its copy of providerId before the member empties
// it.
LinkFailedException::LinkFailedException(std::string providerId, std::exception_ptr inner)
    : GateException("link failed: " + providerId, std::move(inner)),
      ProviderId(std::move(providerId)) {}

}  // namespace AuthGate
