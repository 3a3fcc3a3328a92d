#pragma once

#include <string>

namespace AuthGate {

// A way of signing in, kept by a gate under its provider id.
class ICredentialProvider {
 public:
  virtual ~ICredentialProvider() = default;
  virtual std::string ProviderId() const = 0;
};

}  // namespace AuthGate
