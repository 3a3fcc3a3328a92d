#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "connection/authgate/IGate.h"
#include "connection/authgate/ProviderIds.h"

namespace AuthGate {

// The user a VirtualGate signs in.
struct VirtualUser {
  std::string userId;
  std::string email;
  bool isAnonymous = false;

  UserInfo ToUserInfo() const { return UserInfo(userId, email, isAnonymous); }
};

// A gate without a backend, for trying the sign-in flow by hand: it signs in the one
// configured user and answers everything from memory, each task finished at once. The
// game never makes one.
class VirtualGate : public IGate {
 public:
  // Set before use, as a settings asset would hold them.
  VirtualUser user;
  bool useCachedLogin = false;
  std::vector<std::string> providers{std::string(ProviderIds::kGoogle),
                                     std::string(ProviderIds::kApple)};

  UserInfo CurrentUser() const override;
  engine::Task<UserInfo> InitializeAsync() override;
  engine::Task<UserInfo> SignInAnonymous() override;
  engine::Task<UserInfo> SignInAsync(std::string providerId) override;
  engine::Task<std::string> LinkAsync(std::string providerId) override;
  engine::Task<> UnlinkAsync(std::string providerId) override;
  engine::Task<> SignOutAsync() override;
  engine::Task<> DeleteAsync() override;
  bool IsSupportCredential(const std::string& providerId) const override;
  bool IsConnectedProvider(const std::string& providerId) const override;
  std::vector<std::string> GetConnectedProviders() const override;

 private:
  VirtualUser CreateUser() const { return user; }

  std::optional<VirtualUser> _currentUser;
  std::set<std::string> _connectedProviders;
};

}  // namespace AuthGate
