/*
 * Signs a person in with Google by posting JSON to the identity service through a ServiceChannel.
 * SignIn gets an account name from the picker and SignInSilently takes the account id saved in the
 * settings; both need a web client id and both end in Ask. Ask posts the request, turns service
 * failures into GoogleSignInException and saves the returned account id for the next silent
 * sign-in, until SignOut erases it. Configuration is shared by all instances and read again when
 * the reply arrives, so it must not change while a sign-in runs.
 */
#include "connection/authgate/Firebase/Google/GoogleSignIn.h"

#include <utility>

#include "engine/Config.h"
#include "engine/Services.h"
#include "engine/Settings.h"

namespace AuthGate::Firebase::Google {

using nlohmann::json;

GoogleSignInConfiguration GoogleSignIn::Configuration;

namespace {

// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialisation.
std::shared_ptr<GoogleSignIn>& DefaultSlot() {
  static std::shared_ptr<GoogleSignIn> instance;
  return instance;
}

GoogleSignInException::StatusCode StatusOf(const AuthServiceException& e) {
  return e.Code == "NETWORK_ERROR"    ? GoogleSignInException::StatusCode::NetworkError
         : e.Code == "INVALID_CLIENT" ? GoogleSignInException::StatusCode::DeveloperError
                                      : GoogleSignInException::StatusCode::Error;
}

}  // namespace

engine::Task<std::optional<std::string>> SettingAccountPicker::PickAccount() {
  std::string name = engine::Services::GetConfig().GetString(engine::ConfigKeys::kSignInAccount);
  if (name.empty()) co_return std::nullopt;
  co_return name;
}

GoogleSignIn::GoogleSignIn(std::shared_ptr<IServiceTransport> transport,
                           std::shared_ptr<IAccountPicker> picker)
    : channel_(std::make_shared<ServiceChannel>(std::move(transport))),
      picker_(std::move(picker)) {}

// Builds the instance only while the slot is empty, so the service URL is read once and later
// changes to that setting do not reach it. After SetDefaultInstance(nullptr) the next call builds
// a fresh one.
std::shared_ptr<GoogleSignIn> GoogleSignIn::DefaultInstance() {
  auto& slot = DefaultSlot();
  if (!slot) {
    slot = std::make_shared<GoogleSignIn>(
        std::make_shared<CurlServiceTransport>(
            engine::Services::GetConfig().GetString(engine::ConfigKeys::kAuthUrl)),
        std::make_shared<SettingAccountPicker>());
  }
  return slot;
}

void GoogleSignIn::SetDefaultInstance(std::shared_ptr<GoogleSignIn> instance) {
  DefaultSlot() = std::move(instance);
}

// The parameters are taken by value because a coroutine may outlive its caller's arguments.
engine::Task<GoogleSignInUser> GoogleSignIn::Ask(std::string path, json body) {
  json reply;
  try {
    reply = co_await channel_->Call(std::move(path), std::move(body));
  } catch (const AuthServiceException& e) {
    // Left as it is for the silent sign-in, to which it means "no user".
    if (e.Code == "ACCOUNT_NOT_FOUND") throw;
    throw GoogleSignInException(StatusOf(e), e.what());
  }
  // A reply without "user" throws here, before the settings are touched, so the account saved
  // earlier survives.
  const json& user = reply.at("user");
  GoogleSignInUser out{user.value("id", std::string()),
                       Configuration.RequestEmail ? user.value("email", std::string()) : "",
                       user.value("displayName", std::string()),
                       Configuration.RequestIdToken ? reply.value("idToken", std::string()) : ""};
  // Saved for both kinds of sign-in, and as the service's id, not the name the picker gave.
  engine::Services::GetSettings().SetString(kLastAccountKey, out.UserId);
  engine::Services::GetSettings().Save();
  co_return out;
}

engine::Task<GoogleSignInUser> GoogleSignIn::SignIn() {
  if (Configuration.WebClientId.empty()) {
    throw GoogleSignInException(GoogleSignInException::StatusCode::DeveloperError,
                                "no web client id configured");
  }
  std::optional<std::string> name;
  if (picker_) name = co_await picker_->PickAccount();
  if (!name || name->empty()) {
    throw GoogleSignInException(GoogleSignInException::StatusCode::Canceled,
                                "the sign-in was cancelled");
  }
  // Built apart from the co_await: GCC 12 mistranslates braced JSON there.
  json body{{"account", *name}, {"clientId", Configuration.WebClientId}};
  co_return co_await Ask("/v1/google/signIn", std::move(body));
}

engine::Task<std::optional<GoogleSignInUser>> GoogleSignIn::SignInSilently() {
  if (Configuration.WebClientId.empty()) {
    throw GoogleSignInException(GoogleSignInException::StatusCode::DeveloperError,
                                "no web client id configured");
  }
  std::string last = engine::Services::GetSettings().GetString(kLastAccountKey);
  if (last.empty()) co_return std::nullopt;
  try {
    json body{{"accountId", last}, {"clientId", Configuration.WebClientId}};
    // The co_await must stay inside the try: handing the task on unawaited would let its failure
    // bypass the catch below. Only ACCOUNT_NOT_FOUND arrives there as AuthServiceException; Ask
    // converts the other codes, and those go on to the caller.
    co_return co_await Ask("/v1/google/signInSilently", std::move(body));
  } catch (const AuthServiceException&) {
    // The service no longer knows the account.
  }
  co_return std::nullopt;
}

void GoogleSignIn::SignOut() {
  engine::Services::GetSettings().DeleteKey(kLastAccountKey);
  engine::Services::GetSettings().Save();
}

}  // namespace AuthGate::Firebase::Google
