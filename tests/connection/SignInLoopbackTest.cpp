/*
 * Runs the sign-in over real HTTP: the client gets its token from an identity service on loopback,
 * and a verifier that holds only the public key judges it as the game server would. Serve has to
 * come before StartClient, because the client's transport needs the address that is known only
 * once the service listens. The restart test repeats that order on a fresh service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IdentityHarness.h"
#include "auth/IdentityServer.h"
#include "server/IdToken.h"
#include "server/LoginVerifier.h"

using namespace authgate_testing;
using nlohmann::json;

namespace {

// The identity service over HTTP on a loopback port, and the game's client reaching it
// through libcurl.
class SignInLoopbackTest : public ::testing::Test, public IdentityHarness {
 protected:
  void SetUp() override {
    Serve();
    // Captures the fixture and not the address, so a transport made after a restart uses the new
    // baseUrl; the port can differ each time.
    transport = [this] { return std::make_shared<F::CurlServiceTransport>(baseUrl); };
    StartClient();
  }

  void Serve() {
    // The old server goes before the new one is built, since it holds on to the service it was
    // given.
    http.reset();
    server::HttpServer::Options options;
    // Port 0 lets the system choose, so BaseUrl is read only after Start.
    options.port = 0;
    http = std::make_unique<auth::IdentityServer>(service, options);
    try {
      http->Start();
    } catch (const std::exception& e) {
      FAIL() << "cannot start the identity service on loopback: " << e.what();
    }
    baseUrl = http->BaseUrl();
  }

  // What the game server concludes from its copy of the service's public key.
  server::LoginCheck ServerCheck(const std::string& token, const std::string& uniqueId) {
    // The key file is read on each call, so after a restart the check uses what is on disk by
    // then.
    auto verifier = server::LoginVerifier::FromPublicKeyFile(
        serviceDir.Path() / server::SigningKey::kPublicFile,
        server::TokenRules{"orvessa-auth", "orvessa"});
    return verifier.Verify(token, uniqueId, server::IdToken::UnixNow());
  }

  std::string Token() { return Await(auth->GetIdTokenAsync()).Result(); }

  std::unique_ptr<auth::IdentityServer> http;
  std::string baseUrl;
};

}  // namespace

TEST_F(SignInLoopbackTest, ASignInGivesATokenTheGameServerAcceptsForThatAccountOnly) {
  AuthGate::UserInfo user = SignInWithGoogle("mia@example.org");
  ASSERT_TRUE(user.IsValid());
  std::string token = Token();
  EXPECT_TRUE(ServerCheck(token, user.UserId).accepted);

  Await(gate->SignOutAsync());
  AuthGate::UserInfo second = SignInWithGoogle("ned");
  // From here on Token() speaks for the second user. That gives the table below a genuine, current
  // token whose subject does not match the first user's id.
  EXPECT_NE(second.UserId, user.UserId);

  // Real claims, but re-signed, expired, for another game or naming another account.
  json claims{{"iss", "orvessa-auth"},
              {"aud", "orvessa"},
              {"sub", user.UserId},
              {"iat", server::IdToken::UnixNow()},
              {"exp", server::IdToken::UnixNow() + 600}};
  json expired = claims;
  // Issued two hours ago for one hour, so it ended an hour ago: the times are consistent with each
  // other and only the expiry is at fault.
  expired["iat"] = server::IdToken::UnixNow() - 7200;
  expired["exp"] = server::IdToken::UnixNow() - 3600;
  json otherGame = claims;
  otherGame["aud"] = "another-game";
  struct Case {
    const char* what;
    std::string token, uniqueId, reason;
  };
  // Each row breaks one thing and leaves the rest valid, so the reason text proves which check
  // refused it. The forged row, for instance, has good claims but is signed with a freshly
  // generated key.
  const Case cases[] = {
      {"forged", server::IdToken::Issue(claims, server::SigningKey::Generate()), user.UserId,
       "bad token signature"},
      {"expired", server::IdToken::Issue(expired, key), user.UserId, "token expired"},
      {"wrong audience", server::IdToken::Issue(otherGame, key), user.UserId,
       "wrong token audience"},
      {"another account's", Token(), user.UserId, "token is for another account"},
      {"missing", "", user.UserId, "no token"},
  };
  for (const auto& c : cases) {
    auto check = ServerCheck(c.token, c.uniqueId);
    EXPECT_FALSE(check.accepted) << c.what;
    EXPECT_EQ(check.reason, c.reason) << c.what;
  }
}

TEST_F(SignInLoopbackTest, AccountsAndSessionsSurviveTheServiceRestarting) {
  AuthGate::UserInfo user = SignInWithGoogle("olga");
  http->Stop();
  StartService();
  Serve();
  StartClient();
  // The same user comes back from initialising alone, without another sign-in, so both the session
  // and the account were kept.
  EXPECT_EQ(Await(gate->InitializeAsync()).Result(), user);
  EXPECT_TRUE(ServerCheck(Token(), user.UserId).accepted);

  // A service that is down is a dependency failure.
  http->Stop();
  EXPECT_EQ(Await(auth->CheckAndFixDependenciesAsync()).Result(),
            F::DependencyStatus::UnavailableOther);
}
