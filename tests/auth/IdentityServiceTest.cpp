/*
 * Checks the identity service by calling Handle in process with a path, a body and a bearer token,
 * with no network between. gtest builds a new fixture for every test, so each starts with its own
 * temporary directory, accounts database and signing key. One test runs a table of refused
 * requests and compares status and error code. The other follows a session from sign-in through
 * storage and refresh to its end by account deletion or sign-out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "auth/AccountStore.h"
#include "auth/IdentityService.h"
#include "engine/TempDir.h"
#include "server/SigningKey.h"

using nlohmann::json;

namespace {

class IdentityServiceTest : public ::testing::Test {
 protected:
  IdentityServiceTest()
      : store(std::make_shared<auth::AccountStore>(dir.Path() / "accounts.db")),
        service(store, server::SigningKey::LoadOrCreatePair(dir.Path()), auth::IdentityOptions()) {}

  // Posts the body and returns the parsed answer. A wrong status is recorded without stopping the
  // test, and the body is parsed either way, so an answer that isn't JSON ends the test with a
  // parse exception. Refusals are expected by passing their status, such as 401.
  json Call(const std::string& path, const json& body, const std::string& bearer = "",
            int status = 200) {
    auto answer = service.Handle(path, body.dump(), bearer);
    EXPECT_EQ(answer.status, status) << path << ": " << answer.body;
    return json::parse(answer.body);
  }
  static std::string CodeOf(const json& answer) { return answer["error"]["code"]; }

  std::string GoogleToken(const std::string& account) {
    return Call("/v1/google/signIn", {{"account", account}, {"clientId", "orvessa-local-client"}})
        .at("idToken");
  }

  // Must stay the first member: members are built in declaration order, and both the store and the
  // key pair need the directory's path. It is also destroyed last, after the service and the
  // fixture's hold on the store are gone.
  engine::testing::TempDir dir;
  std::shared_ptr<auth::AccountStore> store;
  auth::IdentityService service;
};

}  // namespace

TEST_F(IdentityServiceTest, RefusalsCarryAStatusAndACode) {
  json session = Call("/v1/accounts/signInAnonymously", json::object());
  std::string idToken = session["idToken"];
  std::string tampered = idToken;
  // Swaps one character in the middle for a different one. Choosing B when it is already A
  // guarantees that the token really changes.
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  std::string google = GoogleToken("hana");

  struct Case {
    const char* what;
    std::string path, body, bearer;
    int status;
    std::string code;
  };
  // The 20000 spaces are not valid JSON either, so their 413 shows that the size is judged before
  // the parse. Two rows swap the token kinds: a Google token fails as bearer, and the service's
  // own token fails as a Google credential.
  const std::vector<Case> cases = {
      {"unknown operation", "/v1/nothing", "{}", "", 404, "NOT_FOUND"},
      {"not JSON", "/v1/token", "{oops", "", 400, "BAD_REQUEST"},
      {"not an object", "/v1/token", "[1]", "", 400, "BAD_REQUEST"},
      {"too large", "/v1/token", std::string(20000, ' '), "", 413, "REQUEST_TOO_LARGE"},
      {"no bearer", "/v1/accounts/lookup", "{}", "", 401, "MISSING_TOKEN"},
      {"altered bearer", "/v1/accounts/lookup", "{}", tampered, 401, "INVALID_ID_TOKEN"},
      {"provider token as bearer", "/v1/accounts/lookup", "{}", google, 401, "INVALID_ID_TOKEN"},
      {"unknown client", "/v1/google/signIn", R"({"account":"x","clientId":"other"})", "", 400,
       "INVALID_CLIENT"},
      {"blank account name", "/v1/google/signIn",
       R"({"account":"   ","clientId":"orvessa-local-client"})", "", 400, "INVALID_ACCOUNT_NAME"},
      {"service token as credential", "/v1/accounts/signInWithCredential",
       json{{"providerId", "google.com"}, {"idToken", idToken}}.dump(), "", 400,
       "INVALID_CREDENTIAL"},
      {"unsupported provider", "/v1/accounts/signInWithCredential",
       json{{"providerId", "apple.com"}, {"idToken", google}}.dump(), "", 400,
       "UNSUPPORTED_PROVIDER"},
      {"unknown session", "/v1/token", R"({"refreshToken":"nope"})", "", 401,
       "INVALID_REFRESH_TOKEN"},
      {"unlink what is not linked", "/v1/accounts/unlink", R"({"providerId":"google.com"})",
       idToken, 400, "NO_SUCH_PROVIDER"},
  };
  for (const auto& c : cases) {
    // Calls Handle directly because Call serialises a json value and so could not send a malformed
    // body such as {oops.
    auto answer = service.Handle(c.path, c.body, c.bearer);
    EXPECT_EQ(answer.status, c.status) << c.what;
    EXPECT_EQ(CodeOf(json::parse(answer.body)), c.code) << c.what;
  }
}

TEST_F(IdentityServiceTest, SessionsAreStoredHashedAndEndWithTheirAccount) {
  json session = Call("/v1/accounts/signInWithCredential",
                      {{"providerId", "google.com"}, {"idToken", GoogleToken("ines@example.org")}});
  std::string refresh = session["refreshToken"];
  std::string uid = session["user"]["uid"];
  EXPECT_EQ(session["user"]["email"], "ines@example.org");
  EXPECT_EQ(session["user"]["providers"][0]["providerId"], "firebase");
  EXPECT_EQ(session["user"]["providers"][1]["providerId"], "google.com");

  // Searches the raw bytes of the database file, so the refresh token would be found in whichever
  // table or column it stood in plain text.
  std::ifstream db(store->Path(), std::ios::binary);
  std::ostringstream bytes;
  bytes << db.rdbuf();
  EXPECT_EQ(bytes.str().find(refresh), std::string::npos);

  // Proves that the token works before the deletion, so the 401 below can be put down to the
  // deletion.
  EXPECT_EQ(Call("/v1/token", {{"refreshToken", refresh}})["user"]["uid"], uid);
  Call("/v1/accounts/delete", json::object(), session["idToken"]);
  EXPECT_EQ(CodeOf(Call("/v1/token", {{"refreshToken", refresh}}, "", 401)),
            "INVALID_REFRESH_TOKEN");
  // The id token itself still passes, since the code is USER_NOT_FOUND and not INVALID_ID_TOKEN;
  // it is the account behind it that is gone.
  EXPECT_EQ(CodeOf(Call("/v1/accounts/lookup", json::object(), session["idToken"], 401)),
            "USER_NOT_FOUND");

  // Signed out sessions end too.
  json again = Call("/v1/accounts/signInAnonymously", json::object());
  Call("/v1/accounts/signOut", {{"refreshToken", again["refreshToken"]}});
  Call("/v1/token", {{"refreshToken", again["refreshToken"]}}, "", 401);
}
