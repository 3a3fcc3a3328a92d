/*
 * Plays a sign-in backend from memory: an optional current user and a set of connected provider
 * ids are its whole state. The sign-in methods copy the configured user into _currentUser, and
 * SignOutAsync clears both parts. Since none of the methods is a coroutine, a failed check throws
 * at the call, while success returns a finished task.
 */
#include "connection/authgate/VirtualGate.h"

#include <algorithm>

#include "connection/authgate/ExceptionUtil.h"

namespace AuthGate {

UserInfo VirtualGate::CurrentUser() const {
  return _currentUser ? _currentUser->ToUserInfo() : UserInfo::Invalid;
}

engine::Task<UserInfo> VirtualGate::InitializeAsync() {
  // Without the cached login the current user is left as it was, not cleared.
  if (useCachedLogin) _currentUser = CreateUser();
  return Completed(CurrentUser());
}

engine::Task<UserInfo> VirtualGate::SignInAnonymous() {
  ExceptionUtil::ThrowIfCreatedUser(CurrentUser());
  VirtualUser made = CreateUser();
  // Only the copy is marked, so a later SignInAsync still starts from the configured flag.
  made.isAnonymous = true;
  _currentUser = made;
  return Completed(made.ToUserInfo());
}

engine::Task<UserInfo> VirtualGate::SignInAsync(std::string providerId) {
  // Both checks run before any change, so a throw leaves the user and the connections as they
  // were.
  ExceptionUtil::ThrowIfCreatedUser(CurrentUser());
  ExceptionUtil::ThrowIfNotSupportedProvider(IsSupportCredential(providerId), providerId);
  _currentUser = CreateUser();
  _connectedProviders.insert(providerId);
  return Completed(CurrentUser());
}

engine::Task<std::string> VirtualGate::LinkAsync(std::string providerId) {
  // A set, so linking the same provider twice keeps one entry; unlinking an absent one likewise
  // changes nothing.
  _connectedProviders.insert(providerId);
  return Completed(providerId);
}

engine::Task<> VirtualGate::UnlinkAsync(std::string providerId) {
  _connectedProviders.erase(providerId);
  return Completed();
}

engine::Task<> VirtualGate::SignOutAsync() {
  ExceptionUtil::ThrowIfInvalidUser(CurrentUser());
  _currentUser.reset();
  _connectedProviders.clear();
  return Completed();
}

engine::Task<> VirtualGate::DeleteAsync() {
  // Deleting equals signing out here: the configured user remains and can sign in again.
  return SignOutAsync();
}

bool VirtualGate::IsSupportCredential(const std::string& providerId) const {
  return std::find(providers.begin(), providers.end(), providerId) != providers.end();
}

bool VirtualGate::IsConnectedProvider(const std::string& providerId) const {
  return _connectedProviders.count(providerId) != 0;
}

std::vector<std::string> VirtualGate::GetConnectedProviders() const {
  // Comes out in the set's sorted order, apple.com before google.com, whatever the order of
  // linking.
  return {_connectedProviders.begin(), _connectedProviders.end()};
}

}  // namespace AuthGate
