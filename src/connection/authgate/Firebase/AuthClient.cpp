/*
 * Holds the signed-in user and its tokens in memory and mirrors the user and refresh token to the
 * session file. Replies that carry a session go through Adopt, which replaces the user and tokens
 * and saves; SignOut empties them and saves, which deletes the file. Link, unlink and delete first
 * obtain an id token from GetIdTokenAsync, which renews it when needed. The id token and its
 * expiry are not stored, so the first request for one after a restored session goes to the
 * service.
 */
#include "connection/authgate/Firebase/AuthClient.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Config.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace AuthGate::Firebase {

using nlohmann::json;

namespace {

std::shared_ptr<AuthClient>& DefaultSlot() {
  static std::shared_ptr<AuthClient> instance;
  return instance;
}

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A token is renewed this long before the service would refuse it.
constexpr int64_t kRenewMarginSeconds = 300;

// A missing key and a value that is not a string both give "", so callers need only one test for
// emptiness.
std::string Field(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Only a non-empty uid is required; absent text fields become "" and a missing provider list
// leaves ProviderData empty. It reads both service replies and the stored session, so a damaged
// file fails here as well.
AuthUser AuthUser::FromJson(const json& user) {
  if (!user.is_object() || Field(user, "uid").empty()) {
    throw AuthServiceException("NETWORK_ERROR", "identity service sent no user");
  }
  AuthUser out;
  out.UserId = Field(user, "uid");
  out.Email = Field(user, "email");
  out.IsAnonymous = user.value("isAnonymous", false);
  if (auto it = user.find("providers"); it != user.end() && it->is_array()) {
    for (const auto& p : *it) {
      if (!p.is_object()) continue;
      out.ProviderData.push_back(ProviderEntry{Field(p, "displayName"), Field(p, "email"),
                                               Field(p, "photoUrl"), Field(p, "providerId"),
                                               Field(p, "uid")});
    }
  }
  return out;
}

// The keys must stay the ones FromJson reads, since Save writes this form and the next run's
// constructor restores the user from it.
json AuthUser::ToJson() const {
  json providers = json::array();
  for (const auto& p : ProviderData) {
    providers.push_back({{"displayName", p.DisplayName},
                         {"email", p.Email},
                         {"photoUrl", p.PhotoUrl},
                         {"providerId", p.ProviderId},
                         {"uid", p.UserId}});
  }
  return json{{"uid", UserId},
              {"email", Email},
              {"isAnonymous", IsAnonymous},
              {"providers", std::move(providers)}};
}

AuthClient::AuthClient(std::shared_ptr<IServiceTransport> transport,
                       std::filesystem::path sessionFile)
    : channel_(std::make_shared<ServiceChannel>(std::move(transport))),
      sessionFile_(std::move(sessionFile)) {
  std::ifstream in(sessionFile_, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  try {
    json session = json::parse(text.str());
    // The user is parsed into a local and assigned last, after the refresh token has been read. A
    // file lacking either part throws before user_ is set, so no user is restored without a token
    // to renew with.
    auto user = AuthUser::FromJson(session.at("user"));
    refreshToken_ = session.at("refreshToken").get<std::string>();
    user_ = std::move(user);
  } catch (const std::exception& e) {
    // Left in place: a later sign-in replaces it, and until then it may be looked at.
    engine::Log::Error("Stored sign-in session is unreadable, starting signed out: {}", e.what());
  }
}

// Built on the first call, so the configuration and data directory must be ready by then. An
// instance given to SetDefaultInstance earlier is used instead, and setting null makes the next
// call build a new one.
std::shared_ptr<AuthClient> AuthClient::DefaultInstance() {
  auto& slot = DefaultSlot();
  if (!slot) {
    const auto& config = engine::Services::GetConfig();
    slot = std::make_shared<AuthClient>(
        std::make_shared<CurlServiceTransport>(config.GetString(engine::ConfigKeys::kAuthUrl)),
        engine::Services::GetData().Resolve(kSessionFile));
  }
  return slot;
}

void AuthClient::SetDefaultInstance(std::shared_ptr<AuthClient> instance) {
  DefaultSlot() = std::move(instance);
}

// The user is parsed first, so a reply without a valid one throws before any token changes. A
// reply without a refresh token keeps the old one, but one without an id token clears it, which
// makes the next GetIdTokenAsync refresh.
void AuthClient::Adopt(const json& reply) {
  user_ = AuthUser::FromJson(reply.at("user"));
  if (auto token = Field(reply, "refreshToken"); !token.empty()) refreshToken_ = token;
  idToken_ = Field(reply, "idToken");
  // The service sends a lifetime, kept here as a wall-clock second: 3600 received at 1000 gives
  // 4600. A missing lifetime counts as 0, so the token is already due for renewal.
  idTokenExpiry_ = UnixNow() + reply.value("expiresIn", int64_t{0});
  Save();
}

void AuthClient::Save() const {
  std::error_code ec;
  // No user means no session file. The error code overload keeps a failed removal from throwing
  // out of SignOut.
  if (!user_) {
    std::filesystem::remove(sessionFile_, ec);
    return;
  }
  std::filesystem::create_directories(sessionFile_.parent_path(), ec);
  // Owner-only, like every file the engine writes atomically: it holds the session.
  engine::AtomicFile::Write(
      sessionFile_, json{{"user", user_->ToJson()}, {"refreshToken", refreshToken_}}.dump());
}

engine::Task<DependencyStatus> AuthClient::CheckAndFixDependenciesAsync() {
  try {
    co_await channel_->Call("/v1/health", json::object());
  } catch (const AuthServiceException& e) {
    engine::Log::Warning("identity service unavailable: {}", e.what());
    co_return DependencyStatus::UnavailableOther;
  }
  co_return DependencyStatus::Available;
}

// The path and body are taken by value because the coroutine may outlive the caller's arguments.
// Nothing suspends between Adopt and the return, so user_ is the user just adopted.
engine::Task<AuthUser> AuthClient::TakeSession(std::string path, json body) {
  json reply = co_await channel_->Call(std::move(path), std::move(body));
  Adopt(reply);
  co_return *user_;
}

engine::Task<AuthUser> AuthClient::SignInAnonymouslyAsync() {
  return TakeSession("/v1/accounts/signInAnonymously", json::object());
}

engine::Task<AuthUser> AuthClient::SignInWithCredentialAsync(Credential credential) {
  return TakeSession("/v1/accounts/signInWithCredential",
                     json{{"providerId", credential.ProviderId},
                          {"idToken", credential.IdToken},
                          {"accessToken", credential.AccessToken}});
}

engine::Task<std::string> AuthClient::GetIdTokenAsync(bool forceRefresh) {
  if (!user_) throw AuthServiceException("NO_CURRENT_USER", "nobody is signed in");
  // With an expiry of 4600 the cached token is returned up to second 4299; at 4300 the sum is no
  // longer below the expiry and a refresh starts.
  if (!forceRefresh && !idToken_.empty() && UnixNow() + kRenewMarginSeconds < idTokenExpiry_) {
    co_return idToken_;
  }
  // Copied before the wait, because user_ can be reset or replaced while the refresh is under way.
  std::string signedIn = user_->UserId;
  try {
    // Built apart from the co_await: GCC 12 mistranslates braced JSON there.
    json body{{"refreshToken", refreshToken_}};
    json reply = co_await channel_->Call("/v1/token", std::move(body));
    // A sign-out or another sign-in while the refresh was under way wins.
    if (!user_ || user_->UserId != signedIn) {
      throw AuthServiceException("NO_CURRENT_USER", "the user signed out meanwhile");
    }
    Adopt(reply);
  } catch (const AuthServiceException& e) {
    // Only these two codes end the session here. Other service failures, such as a lost
    // connection, leave the user signed in so that a later call can try again.
    if (e.Code == "INVALID_REFRESH_TOKEN" || e.Code == "USER_NOT_FOUND") {
      engine::Log::Warning("The sign-in session has ended ({}); signing out", e.Code);
      // The user is compared again so that a late refusal for the old user does not sign out
      // someone who signed in during the wait.
      if (user_ && user_->UserId == signedIn) SignOut();
    }
    throw;
  }
  co_return idToken_;
}

engine::Task<LinkResult> AuthClient::LinkWithCredentialAsync(Credential credential) {
  std::string bearer = co_await GetIdTokenAsync();
  json body{{"providerId", credential.ProviderId}, {"idToken", credential.IdToken}};
  json reply = co_await channel_->Call("/v1/accounts/link", std::move(body), bearer);
  Adopt(reply);
  co_return LinkResult{*user_, Field(reply, "providerId")};
}

// The returned credential only names the provider the service reports; its tokens are empty, so it
// cannot be used to sign in again.
engine::Task<UnlinkResult> AuthClient::UnlinkAsync(std::string providerId) {
  std::string bearer = co_await GetIdTokenAsync();
  json body{{"providerId", providerId}};
  json reply = co_await channel_->Call("/v1/accounts/unlink", std::move(body), bearer);
  Adopt(reply);
  co_return UnlinkResult{*user_, Credential{Field(reply, "providerId"), "", ""}};
}

// Deletes the account at the service only. The local user and session file stay until the caller
// signs out, as FirebaseGate::DeleteAsync does.
engine::Task<> AuthClient::DeleteUserAsync() {
  std::string bearer = co_await GetIdTokenAsync();
  co_await channel_->Call("/v1/accounts/delete", json::object(), bearer);
}

void AuthClient::SignOut() {
  // The request must be built before the fields are cleared, since its body copies the refresh
  // token. The local sign-out does not wait for the answer.
  if (!refreshToken_.empty()) {
    // Best effort: a service that cannot be reached keeps a session nobody holds any more.
    auto revoke = channel_->Call("/v1/accounts/signOut", json{{"refreshToken", refreshToken_}});
    revoke.OnCompleted([] {});
  }
  user_.reset();
  refreshToken_.clear();
  idToken_.clear();
  idTokenExpiry_ = 0;
  Save();
}

}  // namespace AuthGate::Firebase
