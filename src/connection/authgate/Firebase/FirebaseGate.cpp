/*
 * Implements the gate by joining two steps: a configured provider yields a credential, and the
 * service client trades it for an account or links it to the current one. CurrentUser and the
 * provider lists are read from the client on each call, so no copy here can go stale. On start
 * InitializeAsync checks the restored user through its providers before handing it out. The latest
 * provider id is written after a successful sign-in and chooses which provider the Latest mode
 * checks.
 */
#include "connection/authgate/Firebase/FirebaseGate.h"

#include <utility>

#include "connection/authgate/ExceptionUtil.h"
#include "connection/authgate/Exceptions.h"
#include "connection/authgate/Firebase/UserInfoExtensions.h"
#include "connection/authgate/ProviderIds.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"

namespace AuthGate::Firebase {

FirebaseGate::FirebaseGate(std::shared_ptr<AuthClient> auth, FirebaseConfig config)
    : _auth(std::move(auth)), _config(std::move(config)) {}

std::string FirebaseGate::LatestProviderId() const {
  return engine::Services::GetSettings().GetString(KeyLatestProviderId, "");
}

void FirebaseGate::SetLatestProviderId(const std::string& providerId) {
  auto& settings = engine::Services::GetSettings();
  if (IsBlank(providerId)) {
    settings.DeleteKey(KeyLatestProviderId);
  } else {
    settings.SetString(KeyLatestProviderId, providerId);
  }
  settings.Save();
}

// Null means that no provider is configured under the id; each caller decides whether that is a
// failure or an entry to skip.
std::shared_ptr<IFirebaseProvider> FirebaseGate::ProviderFor(const std::string& providerId) const {
  auto it = _config.Providers.find(providerId);
  return it == _config.Providers.end() ? nullptr : it->second;
}

UserInfo FirebaseGate::CurrentUser() const {
  const auto& user = _auth->CurrentUser();
  return user ? UserInfoExtensions::ToUserInfo(*user) : UserInfo::Invalid;
}

engine::Task<UserInfo> FirebaseGate::InitializeAsync() {
  if (!_auth->CurrentUser()) co_return UserInfo::Invalid;
  // A copy, because the checks suspend and may sign out or unlink, which changes the client's own
  // user.
  AuthUser user = *_auth->CurrentUser();
  switch (_config.CredentialValidationOnLogin) {
    case LoginCredentialValidateMode::Latest:
      co_return co_await ValidateLatestProvider(std::move(user));
    case LoginCredentialValidateMode::All:
      co_return co_await ValidateAllProvider(std::move(user));
  }
  co_return UserInfoExtensions::ToUserInfo(user);
}

// Checks one linked provider and signs the user out when it answers false. A check that throws
// instead goes straight to the caller and leaves the session in place.
engine::Task<UserInfo> FirebaseGate::ValidateLatestProvider(AuthUser user) {
  std::vector<SafeUserInfo> entries;
  for (const auto& e : user.ProviderData) {
    if (e.ProviderId != ProviderIds::kService) entries.emplace_back(e);
  }
  // Only the service's own entry (an anonymous account): nothing to check it with.
  if (entries.empty()) co_return UserInfoExtensions::ToUserInfo(user);

  std::string latest = LatestProviderId();
  // Falls back to the first linked provider: with A and B linked, a stored "B" picks B, while ""
  // or an id no longer linked picks A. The pointer stays valid across the wait because entries is
  // not changed after it is filled.
  const SafeUserInfo* entry = &entries.front();
  for (const auto& e : entries) {
    if (e.ProviderId == latest) {
      entry = &e;
      break;
    }
  }
  auto provider = ProviderFor(entry->ProviderId);
  // Without a configured provider the account cannot be checked, so it is signed out like one that
  // failed its check.
  if (!provider) {
    _auth->SignOut();
    throw InvalidCredentialException(InvalidCredentialReason::NotSupportedProvider);
  }
  bool valid = co_await provider->ValidateAsync(*entry);
  if (valid) co_return UserInfoExtensions::ToUserInfo(user);
  _auth->SignOut();
  throw InvalidCredentialException(InvalidCredentialReason::InvalidCredential);
}

engine::Task<UserInfo> FirebaseGate::ValidateAllProvider(AuthUser user) {
  std::vector<SafeUserInfo> entries;
  for (const auto& e : user.ProviderData) entries.emplace_back(e);
  for (const auto& entry : entries) {
    auto provider = ProviderFor(entry.ProviderId);
    // Entries without a configured provider are skipped, not unlinked. This differs from
    // ValidateLatestProvider, where the same case ends the session.
    if (!provider) continue;
    bool valid = co_await provider->ValidateAsync(entry);
    if (valid) continue;
    // A failed unlink is logged and the loop goes on, so one provider cannot stop the checks of
    // the others.
    try {
      co_await _auth->UnlinkAsync(entry.ProviderId);
    } catch (const std::exception& e) {
      engine::Log::Warning("Unlinking {} after its failed check failed: {}", entry.ProviderId,
                           e.what());
    }
  }
  co_return UserInfoExtensions::ToUserInfo(user);
}

engine::Task<UserInfo> FirebaseGate::SignInAnonymous() {
  // Tested before any request, so an account that is already signed in is not replaced by a new
  // anonymous one.
  ExceptionUtil::ThrowIfCreatedUser(CurrentUser());
  AuthUser user = co_await _auth->SignInAnonymouslyAsync();
  for (const auto& e : user.ProviderData) engine::Log::Info("{}", e.ProviderId);
  co_return UserInfoExtensions::ToUserInfo(user);
}

engine::Task<Credential> FirebaseGate::ProviderSignIn(std::string providerId) {
  auto provider = ProviderFor(providerId);
  if (!provider) throw SignInFailedException(SignInFailReason::NotSupportProvider, providerId);
  co_return co_await provider->SignInAsync();
}

// Runs the provider's sign-in, then the service's. Only a failure of the second is wrapped here;
// one from ProviderSignIn passes through unchanged, outside the try block.
engine::Task<UserInfo> FirebaseGate::SignInAsync(std::string providerId) {
  ExceptionUtil::ThrowIfCreatedUser(CurrentUser());
  Credential credential = co_await ProviderSignIn(providerId);
  AuthUser user;
  try {
    user = co_await _auth->SignInWithCredentialAsync(std::move(credential));
  } catch (...) {
    throw SignInFailedException(SignInFailReason::PlatformCredentialFailed, providerId,
                                std::current_exception());
  }
  // Stored only after the service has accepted the credential, so a failed attempt keeps the
  // earlier provider for the next start's check.
  SetLatestProviderId(providerId);
  co_return UserInfoExtensions::ToUserInfo(user);
}

// The client's failures are wrapped, including its NO_CURRENT_USER when nobody is signed in.
// Linking leaves the latest provider id as it was.
engine::Task<std::string> FirebaseGate::LinkAsync(std::string providerId) {
  Credential credential = co_await ProviderSignIn(providerId);
  LinkResult result;
  try {
    result = co_await _auth->LinkWithCredentialAsync(std::move(credential));
  } catch (...) {
    throw LinkFailedException(providerId, std::current_exception());
  }
  co_return result.ProviderId;
}

engine::Task<> FirebaseGate::UnlinkAsync(std::string providerId) {
  ExceptionUtil::ThrowIfInvalidUser(CurrentUser());
  co_await _auth->UnlinkAsync(std::move(providerId));
}

// A plain function, not a coroutine, which is why the guard throws at the call. Adding a co_await
// would move that failure into the task. The latest provider id stays stored.
engine::Task<> FirebaseGate::SignOutAsync() {
  ExceptionUtil::ThrowIfInvalidUser(CurrentUser());
  _auth->SignOut();
  return Completed();
}

engine::Task<> FirebaseGate::DeleteAsync() {
  ExceptionUtil::ThrowIfInvalidUser(CurrentUser());
  // The service deletes first: if that fails, the exception skips the sign-out and the user keeps
  // the session.
  co_await _auth->DeleteUserAsync();
  _auth->SignOut();
}

// Unlike UnlinkAsync, this reports a failed unlink as false and keeps the stored provider id in
// step.
engine::Task<bool> FirebaseGate::SignOutAsync(std::string providerId) {
  UnlinkResult result;
  bool unlinked = false;
  try {
    result = co_await _auth->UnlinkAsync(std::move(providerId));
    unlinked = true;
  } catch (const std::exception& e) {
    engine::Log::Warning("Unlink failed: {}", e.what());
  }
  if (!unlinked) co_return false;
  // Compares with the id the service reported, since providerId was moved into the call.
  if (LatestProviderId() == result.Credential.ProviderId) SetLatestProviderId("");
  co_return true;
}

// Asks the configuration, whoever is signed in, whereas IsConnectedProvider asks the current
// user's entries.
bool FirebaseGate::IsSupportCredential(const std::string& providerId) const {
  return _config.Providers.count(providerId) != 0;
}

bool FirebaseGate::IsConnectedProvider(const std::string& providerId) const {
  const auto& user = _auth->CurrentUser();
  if (!user) return false;
  for (const auto& e : user->ProviderData) {
    if (e.ProviderId == providerId) return true;
  }
  return false;
}

// Keeps the order of the user's entries and does not filter out the service's own; empty when
// nobody is signed in.
std::vector<std::string> FirebaseGate::GetConnectedProviders() const {
  std::vector<std::string> ids;
  if (const auto& user = _auth->CurrentUser()) {
    for (const auto& e : user->ProviderData) ids.push_back(e.ProviderId);
  }
  return ids;
}

}  // namespace AuthGate::Firebase
