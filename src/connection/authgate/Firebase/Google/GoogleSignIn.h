#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "connection/authgate/Firebase/ServiceChannel.h"
#include "engine/Task.h"

namespace AuthGate::Firebase::Google {

// The person a Google sign-in yields.
struct GoogleSignInUser {
  std::string UserId;
  std::string Email;
  std::string DisplayName;
  // Empty unless the configuration requests one.
  std::string IdToken;
};

// Process-wide, as the sign-in SDK keeps it: the last configuration made wins.
struct GoogleSignInConfiguration {
  bool UseGameSignIn = false;
  bool RequestEmail = false;
  bool RequestIdToken = false;
  std::string WebClientId;
};

// The sign-in SDK's own failures: the person cancelled, or the sign-in could not run.
class GoogleSignInException : public std::runtime_error {
 public:
  enum class StatusCode { Canceled, DeveloperError, NetworkError, Error };
  GoogleSignInException(StatusCode status, const std::string& message)
      : std::runtime_error(message), Status(status) {}
  StatusCode Status;
};

// Asks the person which account to sign in with; none when they cancel.
class IAccountPicker {
 public:
  virtual ~IAccountPicker() = default;
  virtual engine::Task<std::optional<std::string>> PickAccount() = 0;
};

// The account named by the "signin.account" setting, for runs where nobody can be asked;
// a cancel when it is empty.
class SettingAccountPicker : public IAccountPicker {
 public:
  engine::Task<std::optional<std::string>> PickAccount() override;
};

// The Google sign-in of this machine: the identity service stands in for the provider.
// An interactive sign-in asks the picker for an account name (made at the service on
// first use); the silent one signs in the account picked last, which is kept in the
// stored settings until SignOut.
class GoogleSignIn {
 public:
  static constexpr const char* kLastAccountKey = "GOOGLE_SIGNIN_ACCOUNT_ID";

  GoogleSignIn(std::shared_ptr<IServiceTransport> transport,
               std::shared_ptr<IAccountPicker> picker);

  static GoogleSignInConfiguration Configuration;
  // Over the configured identity service, picking through the setting; a host with a
  // window installs its own picker.
  static std::shared_ptr<GoogleSignIn> DefaultInstance();
  static void SetDefaultInstance(std::shared_ptr<GoogleSignIn> instance);

  void SetPicker(std::shared_ptr<IAccountPicker> picker) { picker_ = std::move(picker); }

  // GoogleSignInException: Canceled when no account was picked, DeveloperError without a
  // web client id, NetworkError when the service cannot be reached.
  engine::Task<GoogleSignInUser> SignIn();
  // None when no account was picked before or the service no longer knows it.
  engine::Task<std::optional<GoogleSignInUser>> SignInSilently();
  // Forgets the account picked last.
  void SignOut();

 private:
  engine::Task<GoogleSignInUser> Ask(std::string path, nlohmann::json body);

  std::shared_ptr<ServiceChannel> channel_;
  std::shared_ptr<IAccountPicker> picker_;
};

}  // namespace AuthGate::Firebase::Google
