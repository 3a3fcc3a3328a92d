#pragma once

#include <string>

#include "connection/authgate/Firebase/AuthClient.h"

namespace AuthGate::Firebase {

// A copy of one provider entry of a service user, handed to a provider's validation.
class SafeUserInfo {
 public:
  explicit SafeUserInfo(const ProviderEntry& entry)
      : DisplayName(entry.DisplayName),
        Email(entry.Email),
        PhotoUrl(entry.PhotoUrl),
        ProviderId(entry.ProviderId),
        UserId(entry.UserId) {}

  const std::string DisplayName;
  const std::string Email;
  const std::string PhotoUrl;
  const std::string ProviderId;
  const std::string UserId;
};

}  // namespace AuthGate::Firebase
