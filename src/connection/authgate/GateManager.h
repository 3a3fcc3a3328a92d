#pragma once

#include <memory>
#include <string>
#include <vector>

#include "connection/authgate/IGate.h"

namespace AuthGate {

// The one gate of the program and the sign-in operations over it. Before
// InitializeAsync the queries answer empty and the backend operations fail with
// NotInitializedException. Sign-out is the gate's own (IGate::SignOutAsync).
// Main thread only.
class GateManager {
 public:
  // Keeps `gate` (replacing an earlier one) and starts its initialisation. A null
  // gate throws std::invalid_argument.
  static engine::Task<UserInfo> InitializeAsync(std::shared_ptr<IGate> gate);

  static UserInfo GetUser();
  static bool IsSupportCredential(const std::string& providerId);
  static bool IsConnectedProvider(const std::string& providerId);
  static std::vector<std::string> GetConnectedProviders();

  // Raises NotInitializedException at the call without a gate.
  static engine::Task<UserInfo> SignInAnonymousAsync();
  // Without a gate the returned task fails with NotInitializedException.
  static engine::Task<UserInfo> SignInAsync(std::string providerId);
  static engine::Task<std::string> LinkAsync(std::string providerId);
  // Raise NotInitializedException at the call without a gate.
  static engine::Task<> UnlinkAsync(std::string providerId);
  static engine::Task<> DeleteAsync();

  // A user is signed in and not connected to the provider.
  static bool CanLink(const std::string& providerId);
  // A user is signed in and connected to the provider.
  static bool CanSignOut(const std::string& providerId);
  // Nobody is signed in (and so no provider is connected).
  static bool CanSignIn(const std::string& providerId);

  // Nothing in the game clears the gate; tests start each case without one.
  static void ResetForTests();

 private:
  static std::shared_ptr<IGate> _gate;
};

}  // namespace AuthGate
