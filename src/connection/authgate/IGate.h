#pragma once

#include <string>
#include <vector>

#include "connection/authgate/UserInfo.h"
#include "engine/Task.h"

namespace AuthGate {

// A sign-in backend. Operations that talk to it return tasks; each says whether a
// failure is raised at the call or carried by the task.
class IGate {
 public:
  virtual ~IGate() = default;

  // The signed-in user, or an all-empty one.
  virtual UserInfo CurrentUser() const = 0;
  // Restores a signed-in user the backend kept, or yields UserInfo::Invalid.
  virtual engine::Task<UserInfo> InitializeAsync() = 0;
  virtual engine::Task<UserInfo> SignInAnonymous() = 0;
  virtual engine::Task<UserInfo> SignInAsync(std::string providerId) = 0;
  // Yields the linked provider's id.
  virtual engine::Task<std::string> LinkAsync(std::string providerId) = 0;
  virtual engine::Task<> UnlinkAsync(std::string providerId) = 0;
  virtual engine::Task<> SignOutAsync() = 0;
  virtual engine::Task<> DeleteAsync() = 0;
  // The gate has a provider for that id.
  virtual bool IsSupportCredential(const std::string& providerId) const = 0;
  // The signed-in account is connected to that provider.
  virtual bool IsConnectedProvider(const std::string& providerId) const = 0;
  virtual std::vector<std::string> GetConnectedProviders() const = 0;
};

// An already finished task, for operations that answer from memory.
template <typename T>
engine::Task<T> Completed(T value) {
  co_return value;
}
inline engine::Task<> Completed() {
  co_return;
}

}  // namespace AuthGate
