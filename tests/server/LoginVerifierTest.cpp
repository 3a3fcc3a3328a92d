/*
 * Signs login tokens with keys made on the spot and checks which are accepted and for what reason
 * the others are refused. Helpers build claims that would pass, and the cases then change the
 * claims, header, signature, key or expected account. The table of cases passes in a fixed time,
 * while the check through the login data runs on the real clock. The last test covers the key
 * files on disk: their permissions, reloading, and what happens when one is broken or absent.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "netlib/common/CustomJson.h"
#include "server/IdToken.h"
#include "server/LoginVerifier.h"
#include "server/SigningKey.h"

using nlohmann::json;
using server::IdToken;
using server::LoginVerifier;
using server::SigningKey;

namespace {

// Unix seconds, handed to Verify explicitly so that the expiry cases give the same result whenever
// the test runs.
constexpr int64_t kNow = 1'800'000'000;

// These claims pass as they stand: issued ten seconds before kNow and valid for an hour after it.
json Claims(const std::string& sub = "uid-1") {
  return json{{"iss", "orvessa-auth"},
              {"aud", "orvessa"},
              {"sub", sub},
              {"iat", kNow - 10},
              {"exp", kNow + 3600}};
}

// Builds the token by hand so that the header can name any algorithm. The signature is a real one
// over header and claims, which leaves the header as the reason for a refusal.
std::string WithHeader(const std::string& header, const json& claims, const SigningKey& key) {
  std::string input =
      IdToken::Base64UrlEncode(header) + "." + IdToken::Base64UrlEncode(claims.dump());
  return input + "." + IdToken::Base64UrlEncode(key.Sign(input));
}

// Keeps the last dot, so the token still has three parts with an empty third. Without the dot it
// would have two and count as malformed.
std::string Unsigned(const std::string& token) {
  return token.substr(0, token.rfind('.') + 1);
}

}  // namespace

TEST(LoginVerifierTest, OnlyAGenuineCurrentTokenForThatAccountPasses) {
  SigningKey key = SigningKey::Generate();
  SigningKey other = SigningKey::Generate();
  // Going through the public PEM text leaves the verifier without the private half, which it does
  // not need.
  LoginVerifier verifier(SigningKey::FromPublicPem(key.PublicPem()),
                         server::TokenRules{"orvessa-auth", "orvessa"});
  // Changes one claim and signs the result anew, so the signature is valid and only the claim can
  // be at fault. A null value removes the claim.
  auto with = [&](const char* name, const json& value) {
    json c = Claims();
    if (value.is_null()) {
      c.erase(name);
    } else {
      c[name] = value;
    }
    return IdToken::Issue(c, key);
  };
  std::string genuine = IdToken::Issue(Claims(), key);
  // Puts claims for uid-2 between the header and signature of the genuine token. The case asks for
  // uid-2 as well, so the account matches and only the signature can give the swap away.
  std::string forgedClaims = genuine.substr(0, genuine.find('.') + 1) +
                             IdToken::Base64UrlEncode(Claims("uid-2").dump()) +
                             genuine.substr(genuine.rfind('.'));

  struct Case {
    const char* what;
    std::string token;
    std::string uniqueId;
    std::string reason;  // "" when accepted
  };
  // An expiry 30 seconds ago is accepted and one 3600 seconds ago is not, so the leeway lies
  // between them. The huge token has no dots either, but must be refused for its size, before its
  // form.
  const std::vector<Case> cases = {
      {"genuine", genuine, "uid-1", ""},
      {"audience list holding ours", with("aud", json::array({"x", "orvessa"})), "uid-1", ""},
      {"expired within the leeway", with("exp", kNow - 30), "uid-1", ""},
      {"another account's", genuine, "uid-2", "token is for another account"},
      {"signed by another key", IdToken::Issue(Claims(), other), "uid-1", "bad token signature"},
      {"claims swapped", forgedClaims, "uid-2", "bad token signature"},
      {"no algorithm, no signature", Unsigned(WithHeader(R"({"alg":"none"})", Claims(), key)),
       "uid-1", "unsupported token algorithm"},
      {"another algorithm", WithHeader(R"({"alg":"HS256"})", Claims(), key), "uid-1",
       "unsupported token algorithm"},
      {"expired", with("exp", kNow - 3600), "uid-1", "token expired"},
      {"no expiry", with("exp", nullptr), "uid-1", "token without expiry"},
      {"wrong audience", with("aud", "other-game"), "uid-1", "wrong token audience"},
      {"wrong issuer", with("iss", "someone-else"), "uid-1", "wrong token issuer"},
      {"issued in the future", with("iat", kNow + 3600), "uid-1", "token not valid yet"},
      {"no subject", with("sub", ""), "uid-1", "token without subject"},
      {"no unique id", genuine, "", "no unique id"},
      {"none", "", "uid-1", "no token"},
      {"two parts", "abc.def", "uid-1", "malformed token"},
      {"not base64url", "a+b.c/d.e=f", "uid-1", "malformed token"},
      {"huge", std::string(IdToken::kMaxTokenBytes + 1, 'a'), "uid-1", "token too large"},
  };
  for (const auto& c : cases) {
    auto check = verifier.Verify(c.token, c.uniqueId, kNow);
    EXPECT_EQ(check.accepted, c.reason.empty()) << c.what;
    // Comparing the exact reason shows that the intended check refused the token, not some other
    // one.
    EXPECT_EQ(check.reason, c.reason) << c.what;
  }
}

TEST(LoginVerifierTest, DefaultRefusesAndOnlyADevelopmentRunSkipsChecks) {
  App::LoginData login;
  // A verifier given no key refuses, and still reports that it checks tokens; skipping the checks
  // has to be asked for by name.
  EXPECT_FALSE(LoginVerifier().Verify(login, "uid-1").accepted);
  EXPECT_TRUE(LoginVerifier().ChecksTokens());
  EXPECT_TRUE(LoginVerifier::WithoutChecks().Verify(login, "uid-1").accepted);
  EXPECT_FALSE(LoginVerifier::WithoutChecks().ChecksTokens());

  // The token rides in the login data; peers that never set it send nothing new.
  EXPECT_EQ(Pallomir::Common::CustomJson::SerializeObject(login).find("IdToken"),
            std::string::npos);
  SigningKey key = SigningKey::Generate();
  json claims = Claims("uid-9");
  // This form of Verify is given no time, so the claims must be current by the real clock.
  claims["iat"] = IdToken::UnixNow();
  claims["exp"] = IdToken::UnixNow() + 600;
  login.IdToken = IdToken::Issue(claims, key);
  LoginVerifier verifier(key, server::TokenRules{"orvessa-auth", "orvessa"});
  EXPECT_TRUE(verifier.Verify(login, "uid-9").accepted);
  EXPECT_EQ(verifier.Verify(login, "uid-1").reason, "token is for another account");
}

TEST(SigningKeyTest, PairIsMadeOnceAndKeptPrivate) {
  harness::TempDir dir;
  SigningKey made = SigningKey::LoadOrCreatePair(dir.Path() / "keys");
  auto privateFile = dir.Path() / "keys" / SigningKey::kPrivateFile;
  auto publicFile = dir.Path() / "keys" / SigningKey::kPublicFile;
  struct stat st {};
  ASSERT_EQ(::stat(privateFile.c_str(), &st), 0);
  // The mask drops the file type that st_mode also holds. 0600 gives the private key to its owner
  // alone; 0644 lets others read the public one.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(publicFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  SigningKey again = SigningKey::LoadOrCreatePair(dir.Path() / "keys");
  // The second call must load the same pair, as a new one would make tokens signed earlier fail.
  EXPECT_EQ(again.PublicPem(), made.PublicPem());
  SigningKey fromFile = SigningKey::LoadPublic(publicFile);
  EXPECT_FALSE(fromFile.HasPrivate());
  // A signature from the pair verifies with the public file, which ties the two together; one
  // changed letter breaks it.
  EXPECT_TRUE(fromFile.Verify("data", made.Sign("data")));
  EXPECT_FALSE(fromFile.Verify("datA", made.Sign("data")));
  EXPECT_THROW(fromFile.Sign("data"), std::runtime_error);

  // A broken private key is reported, never replaced.
  dir.Write("keys/auth-private.pem", "garbage");
  EXPECT_THROW(SigningKey::LoadOrCreatePair(dir.Path() / "keys"), std::runtime_error);
  EXPECT_EQ(dir.Read("keys/auth-private.pem"), "garbage");
  try {
    // A try block is used because the message has to be examined: it must name the file that could
    // not be loaded.
    LoginVerifier::FromPublicKeyFile(dir.Path() / "missing.pem", {});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing.pem"), std::string::npos);
  }
}
