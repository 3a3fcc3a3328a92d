#include "auth/IdentityService.h"

#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "server/LoginVerifier.h"
#include "server/StorageError.h"
#include "server/Tokens.h"

namespace auth {

using nlohmann::json;

// The same defaults the game server checks against, so tokens issued here name what it expects
// when neither side overrides them.
IdentityOptions::IdentityOptions()
    : issuer(server::TokenDefaults::kIssuer), audience(server::TokenDefaults::kAudience) {}

namespace {

// Applied after the spaces around the name are removed.
constexpr size_t kMaxAccountNameBytes = 100;

// A refused request: the HTTP status and a stable code the client maps to its failures.
struct ServiceError : std::runtime_error {
  ServiceError(int status, std::string code, const std::string& message)
      : std::runtime_error(message), status(status), code(std::move(code)) {}
  int status;
  std::string code;
};

ServiceAnswer ErrorAnswer(int status, std::string_view code, std::string_view message) {
  return ServiceAnswer{status, json{{"error", {{"code", code}, {"message", message}}}}.dump()};
}

// Reads a required field. A missing key, a value that is not a string and an empty string are all
// refused alike, so callers can count on at least one character.
std::string Text(const json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    throw ServiceError(400, "BAD_REQUEST", std::string("missing ") + key);
  }
  return it->get<std::string>();
}

// What a person may type as an account name in the provider's picker.
std::string AccountName(const json& request) {
  std::string name = Text(request, "account");
  // Finds the first and last characters that are not spaces: "  Ann " gives 2 and 4, and substr(2,
  // 3) is "Ann". A name of spaces alone gives npos and becomes empty, which the next check
  // refuses.
  size_t begin = name.find_first_not_of(' ');
  size_t end = name.find_last_not_of(' ');
  name = begin == std::string::npos ? "" : name.substr(begin, end - begin + 1);
  if (name.empty() || name.size() > kMaxAccountNameBytes) {
    throw ServiceError(400, "INVALID_ACCOUNT_NAME", "an account name has 1 to 100 characters");
  }
  // Taken as unsigned because the bytes of UTF-8 letters beyond ASCII would be negative in a
  // signed char and fall below 0x20, refusing the name.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) {
      throw ServiceError(400, "INVALID_ACCOUNT_NAME", "an account name has no control characters");
    }
  }
  return name;
}

}  // namespace

IdentityService::IdentityService(std::shared_ptr<AccountStore> store, server::SigningKey key,
                                 IdentityOptions options)
    : store_(std::move(store)), key_(std::move(key)), options_(std::move(options)) {
  // Checked once here, so the operations use the store and sign tokens without testing for either
  // again.
  if (!store_) throw std::invalid_argument("IdentityService needs a store");
  if (!key_.HasPrivate()) throw std::invalid_argument("IdentityService needs a private key");
}

// Turns each std::exception thrown while parsing or routing into an answer. The handlers go from
// the specific to the general, since ServiceError and the other types would also match
// std::exception at the end.
ServiceAnswer IdentityService::Handle(std::string_view path, std::string_view body,
                                      std::string_view bearer) const {
  if (body.size() > options_.maxBodyBytes) {
    return ErrorAnswer(413, "REQUEST_TOO_LARGE", "request too large");
  }
  try {
    // An empty body counts as an empty object, so operations without fields, such as the health
    // check, need none. An array or a bare value is valid JSON but is refused on the next line.
    json request = body.empty() ? json::object() : json::parse(body);
    if (!request.is_object()) throw ServiceError(400, "BAD_REQUEST", "the body is not an object");
    return ServiceAnswer{200, Route(path, request, bearer).dump()};
  } catch (const ServiceError& e) {
    // Refusals are part of normal use and logged at debug level; storage and unexpected errors
    // below are logged as errors, and their details stay in the log instead of the answer.
    engine::Log::Debug("auth {}: {} {}", path, e.code, e.what());
    return ErrorAnswer(e.status, e.code, e.what());
  } catch (const json::exception&) {
    return ErrorAnswer(400, "BAD_REQUEST", "bad request");
  } catch (const server::StorageError& e) {
    engine::Log::Error("auth {}: {}", path, e.what());
    return ErrorAnswer(500, "STORAGE_ERROR", "storage error");
  } catch (const std::exception& e) {
    engine::Log::Error("auth {}: {}", path, e.what());
    return ErrorAnswer(500, "SERVER_ERROR", "server error");
  }
}

// Paths are compared whole. Where Caller stands among the arguments it runs before the operation
// starts, so a bad token is reported ahead of a bad field in the body.
json IdentityService::Route(std::string_view path, const json& request,
                            std::string_view bearer) const {
  if (path == "/v1/health") return json{{"status", "available"}};
  if (path == "/v1/google/signIn") return ProviderSignIn(request);
  if (path == "/v1/google/signInSilently") return ProviderSignInSilently(request);
  if (path == "/v1/accounts/signInAnonymously") return SignInAnonymously();
  if (path == "/v1/accounts/signInWithCredential") return SignInWithCredential(request);
  if (path == "/v1/token") return RefreshSession(request);
  if (path == "/v1/accounts/signOut") return EndSession(request);
  if (path == "/v1/accounts/lookup") return json{{"user", UserJson(Caller(bearer))}};
  if (path == "/v1/accounts/link") return LinkCredential(Caller(bearer), request);
  if (path == "/v1/accounts/unlink") return UnlinkProvider(Caller(bearer), request);
  if (path == "/v1/accounts/delete") {
    // The result is ignored: if the account vanished after Caller found it, the outcome is the one
    // that was asked for.
    store_->Delete(Caller(bearer).uid);
    return json::object();
  }
  throw ServiceError(404, "NOT_FOUND", "no such operation");
}

// Signs a token in the provider's name. Its issuer and audience are the pair CredentialLink
// checks, not the pair Caller checks, which keeps the two uses of the one key apart.
json IdentityService::ProviderUser(const ProviderAccount& person) const {
  int64_t now = clock();
  json claims{{"iss", ProviderIssuer()},
              {"aud", options_.clientId},
              {"sub", person.accountId},
              {"iat", now},
              {"exp", now + options_.tokenLifetimeSeconds},
              {"name", person.name}};
  // Left out when empty; CredentialLink reads a missing claim back as an empty string.
  if (!person.email.empty()) claims["email"] = person.email;
  return json{
      {"user", {{"id", person.accountId}, {"email", person.email}, {"displayName", person.name}}},
      {"idToken", server::IdToken::Issue(claims, key_)}};
}

json IdentityService::ProviderSignIn(const json& request) const {
  if (Text(request, "clientId") != options_.clientId) {
    throw ServiceError(400, "INVALID_CLIENT", "unknown client id");
  }
  std::string name = AccountName(request);
  // The typed name doubles as the email when it contains an "@"; otherwise the person has none.
  std::string email = name.find('@') != std::string::npos ? name : "";
  return ProviderUser(store_->FindOrCreateProviderAccount(kGoogleProviderId, name, email));
}

// Finds the person by the id that an earlier sign-in returned as user.id. An unknown id is a 404
// here, whereas ProviderSignIn would make a new person.
json IdentityService::ProviderSignInSilently(const json& request) const {
  if (Text(request, "clientId") != options_.clientId) {
    throw ServiceError(400, "INVALID_CLIENT", "unknown client id");
  }
  auto person = store_->FindProviderAccount(kGoogleProviderId, Text(request, "accountId"));
  if (!person) throw ServiceError(404, "ACCOUNT_NOT_FOUND", "no such provider account");
  return ProviderUser(*person);
}

json IdentityService::SignInAnonymously() const {
  return NewSession(store_->CreateAnonymous());
}

// Turns a provider id token into a link. The person's id, email and name come from the verified
// claims, so the request cannot state them separately.
ProviderLink IdentityService::CredentialLink(const json& request) const {
  std::string providerId = Text(request, "providerId");
  if (providerId != kGoogleProviderId) {
    throw ServiceError(400, "UNSUPPORTED_PROVIDER", "unsupported provider " + providerId);
  }
  server::TokenRules rules{ProviderIssuer(), options_.clientId};
  auto check = server::IdToken::Verify(Text(request, "idToken"), key_, rules, clock());
  if (!check.accepted) throw ServiceError(400, "INVALID_CREDENTIAL", check.reason);
  const auto& claims = check.claims;
  return ProviderLink{providerId, claims["sub"].get<std::string>(),
                      claims.value("email", std::string()), claims.value("name", std::string())};
}

json IdentityService::SignInWithCredential(const json& request) const {
  // The first sign-in with a credential makes the account and later ones find it; each opens a
  // session of its own.
  return NewSession(store_->FindOrCreateByProvider(CredentialLink(request)));
}

json IdentityService::LinkCredential(const Account& account, const json& request) const {
  ProviderLink link = CredentialLink(request);
  Account linked;
  try {
    // Both kinds of conflict, a person linked elsewhere and a provider already on this account,
    // give the same 409 code; the client's account stays as it was.
    linked = store_->Link(account.uid, link);
  } catch (const StoreConflict& e) {
    throw ServiceError(409, "CREDENTIAL_ALREADY_IN_USE", e.what());
  }
  return ChangedAccount(linked, link.providerId);
}

json IdentityService::UnlinkProvider(const Account& account, const json& request) const {
  std::string providerId = Text(request, "providerId");
  Account unlinked;
  try {
    // Unlinking the last provider is allowed and leaves an anonymous account.
    unlinked = store_->Unlink(account.uid, providerId);
  } catch (const StoreConflict& e) {
    throw ServiceError(400, "NO_SUCH_PROVIDER", e.what());
  }
  return ChangedAccount(unlinked, providerId);
}

// Issues a new id token because linking or unlinking can change the provider and email claims. No
// refresh token is included, as the sessions are not touched.
json IdentityService::ChangedAccount(const Account& account, const std::string& providerId) const {
  return json{{"user", UserJson(account)},
              {"providerId", providerId},
              {"idToken", IssueIdToken(account)},
              {"expiresIn", options_.tokenLifetimeSeconds}};
}

json IdentityService::RefreshSession(const json& request) const {
  std::string refreshToken = Text(request, "refreshToken");
  // The store knows the hash only, so the token is hashed in the same way as in NewSession before
  // the lookup.
  auto uid = store_->SessionUid(server::Tokens::Sha256(refreshToken));
  if (!uid) throw ServiceError(401, "INVALID_REFRESH_TOKEN", "the session has ended");
  auto account = store_->Find(*uid);
  // Session and account are read in two separate store calls, so the account can be deleted in
  // between.
  if (!account) throw ServiceError(401, "USER_NOT_FOUND", "the account is gone");
  // The same refresh token is handed back: refreshing renews the id token and leaves the session
  // row as it is.
  return json{{"user", UserJson(*account)},
              {"idToken", IssueIdToken(*account)},
              {"refreshToken", refreshToken},
              {"expiresIn", options_.tokenLifetimeSeconds}};
}

// Succeeds for an unknown or already ended session as well. Id tokens issued earlier are not
// recalled and still pass Caller until they expire.
json IdentityService::EndSession(const json& request) const {
  store_->RemoveSession(server::Tokens::Sha256(Text(request, "refreshToken")));
  return json::object();
}

Account IdentityService::Caller(std::string_view bearer) const {
  if (bearer.empty()) throw ServiceError(401, "MISSING_TOKEN", "sign in first");
  server::TokenRules rules{options_.issuer, options_.audience};
  auto check = server::IdToken::Verify(bearer, key_, rules, clock());
  if (!check.accepted) throw ServiceError(401, "INVALID_ID_TOKEN", check.reason);
  // A valid signature is not enough: looking the account up makes a token of a deleted account
  // fail at once, before its expiry, and gives the operation the current links and email.
  auto account = store_->Find(check.claims["sub"].get<std::string>());
  if (!account) throw ServiceError(401, "USER_NOT_FOUND", "the account is gone");
  return *account;
}

std::string IdentityService::IssueIdToken(const Account& account) const {
  // Read once, so that exp minus iat is exactly the configured lifetime.
  int64_t now = clock();
  json claims{{"iss", options_.issuer},
              {"aud", options_.audience},
              {"sub", account.uid},
              {"iat", now},
              {"exp", now + options_.tokenLifetimeSeconds},
              {"provider", account.IsAnonymous() ? std::string("anonymous")
                                                 : account.providers.front().providerId}};
  if (!account.email.empty()) claims["email"] = account.email;
  return server::IdToken::Issue(claims, key_);
}

json IdentityService::NewSession(const Account& account) const {
  std::string refreshToken = server::Tokens::NewSessionToken();
  // Stored before the answer is built, so a client does not receive a refresh token that the store
  // failed to keep. The plain token exists in the answer alone.
  store_->AddSession(server::Tokens::Sha256(refreshToken), account.uid);
  return json{{"user", UserJson(account)},
              {"idToken", IssueIdToken(account)},
              {"refreshToken", refreshToken},
              {"expiresIn", options_.tokenLifetimeSeconds}};
}

// Describes an account to the client. The providers array has one entry more than the linked
// providers, so an anonymous account shows one entry and isAnonymous has to be read from its own
// field.
json IdentityService::UserJson(const Account& account) {
  // The service's own entry comes first on every account, as clients expect of it.
  json providers = json::array();
  providers.push_back({{"providerId", kServiceProviderId},
                       {"uid", account.uid},
                       {"email", account.email},
                       {"displayName", ""}});
  for (const auto& p : account.providers) {
    providers.push_back({{"providerId", p.providerId},
                         {"uid", p.providerUid},
                         {"email", p.email},
                         {"displayName", p.displayName}});
  }
  return json{{"uid", account.uid},
              {"email", account.email},
              {"isAnonymous", account.IsAnonymous()},
              {"providers", std::move(providers)}};
}

}  // namespace auth
