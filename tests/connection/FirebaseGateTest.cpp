/*
 * Runs FirebaseGate against a real identity service held in the same process, using the harness
 * for the service, the client and a scripted account picker. A call on the gate returns a task,
 * and Await ticks frames until it ends, because the answer comes from a worker thread. StartClient
 * plays a new run of the game over the same data directory, so the tests can follow what survives:
 * the session, the latest provider id and the Google login. Between them they cover sign-in,
 * start-up validation, linking, deletion and configuration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IdentityHarness.h"
#include "connection/authgate/Exceptions.h"
#include "connection/authgate/GateManager.h"
#include "engine/Services.h"
#include "engine/Settings.h"

using namespace authgate_testing;
using AuthGate::InvalidCredentialException;
using AuthGate::InvalidCredentialReason;
using AuthGate::SignInFailedException;
using AuthGate::SignInFailReason;
using AuthGate::UserInfo;

namespace {

// The harness constructor has already started the service and the client when SetUp runs. The
// tests mostly use the gate directly; GateManager is reset because its static state would
// otherwise keep a gate from one test to the next.
class FirebaseGateTest : public ::testing::Test, public IdentityHarness {
 protected:
  void SetUp() override { AuthGate::GateManager::ResetForTests(); }
  void TearDown() override { AuthGate::GateManager::ResetForTests(); }

  std::string Latest() const { return gate->LatestProviderId(); }

  // The failure a finished task carries, rethrown as E; fails the test otherwise.
  template <class E, class T>
  E FailureOf(const T& task) {
    // An ASSERT macro cannot stand here: it returns without a value, and this function must return
    // an E.
    EXPECT_TRUE(task.IsFaulted());
    try {
      std::rethrow_exception(task.Error());
    } catch (const E& e) {
      return e;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "unexpected failure: " << e.what();
    }
    // Reached after a failure of another type. With no E to return, throwing is the way to end the
    // test.
    throw std::logic_error("no failure of that type");
  }
};

}  // namespace

TEST_F(FirebaseGateTest, GoogleSignInGivesAnAccountKeptAcrossRuns) {
  UserInfo user = SignInWithGoogle("ada@example.org");
  ASSERT_TRUE(user.IsValid());
  EXPECT_FALSE(user.IsAnonymous);
  EXPECT_EQ(user.Email, "ada@example.org");
  EXPECT_EQ(Latest(), "google.com");
  // The service's own entry comes first and the linked provider after it. Start-up validation
  // looks at these entries, so both their presence and their order matter.
  EXPECT_EQ(gate->GetConnectedProviders(), (std::vector<std::string>{"firebase", "google.com"}));
  EXPECT_TRUE(gate->IsConnectedProvider("google.com"));
  EXPECT_TRUE(gate->IsSupportCredential("google.com"));
  EXPECT_FALSE(gate->IsSupportCredential("apple.com"));

  // The next run restores the account and checks it through the silent sign-in.
  StartClient();
  // The saved user is back as soon as the client is built, before InitializeAsync has confirmed it
  // with the provider.
  EXPECT_EQ(gate->CurrentUser(), user);
  UserInfo restored = Await(AuthGate::GateManager::InitializeAsync(gate)).Result();
  EXPECT_EQ(restored, user);

  // The same Google account is the same service account, also after signing out.
  Await(gate->SignOutAsync());
  EXPECT_FALSE(gate->CurrentUser().IsValid());
  EXPECT_EQ(SignInWithGoogle("ada@example.org").UserId, user.UserId);
  EXPECT_NE(gate->CurrentUser().UserId, "");
}

TEST_F(FirebaseGateTest, SignInRefusalsNameTheirReason) {
  // An unknown provider, named in the message.
  auto unknown = Await(gate->SignInAsync("apple.com"));
  auto e1 = FailureOf<SignInFailedException>(unknown);
  EXPECT_EQ(e1.Reason, SignInFailReason::NotSupportProvider);
  EXPECT_STREQ(e1.what(), "apple.com signin process failed: NotSupportProvider");

  // The player cancels the account picker.
  picker->account.reset();
  auto cancelled = Await(gate->SignInAsync("google.com"));
  auto e2 = FailureOf<SignInFailedException>(cancelled);
  EXPECT_EQ(e2.Reason, SignInFailReason::PlatformCredentialFailed);
  // The outer exception gives the gate's reason; the picker's own message is kept inside it.
  EXPECT_EQ(InnerOf<SignInFailedException>(cancelled.Error()), "the sign-in was cancelled");
  // A failed attempt is not remembered as the latest provider.
  EXPECT_EQ(Latest(), "");

  // Signed in already: CreatedUser comes before the provider is even looked at.
  SignInWithGoogle("bob");
  // apple.com would give NotSupportProvider if the provider were checked first, as it did above
  // with nobody signed in.
  for (const char* provider : {"google.com", "apple.com"}) {
    auto again = Await(gate->SignInAsync(provider));
    auto e3 = FailureOf<SignInFailedException>(again);
    EXPECT_EQ(e3.Reason, SignInFailReason::CreatedUser) << provider;
    EXPECT_STREQ(e3.what(), "signin process failed: CreatedUser");
  }
  EXPECT_THROW(Await(gate->SignInAnonymous()).Result(), SignInFailedException);
}

TEST_F(FirebaseGateTest, StartUpValidationFollowsTheProviderEntries) {
  // Only the service's own entry (anonymous): accepted unchecked.
  UserInfo anonymous = Await(gate->SignInAnonymous()).Result();
  EXPECT_TRUE(anonymous.IsAnonymous);
  EXPECT_EQ(gate->GetConnectedProviders(), std::vector<std::string>{"firebase"});
  // With no Google login to find, a start-up check that wrongly consulted Google would fail here.
  google->SignOut();
  StartClient();
  EXPECT_EQ(Await(gate->InitializeAsync()).Result(), anonymous);
  Await(gate->SignOutAsync());

  // A Google user whose silent sign-in finds nobody: signed out, the latest provider kept.
  SignInWithGoogle("carol");
  // Must come before StartClient. The Google login outlives a client restart, so without this the
  // silent sign-in would find carol and validation would pass.
  google->SignOut();
  StartClient();
  auto dropped = Await(gate->InitializeAsync());
  EXPECT_EQ(FailureOf<InvalidCredentialException>(dropped).Reason,
            InvalidCredentialReason::InvalidCredential);
  EXPECT_FALSE(gate->CurrentUser().IsValid());
  EXPECT_EQ(Latest(), "google.com");
  StartClient();
  // The failed validation already dropped the session, so the following run starts with nobody and
  // reports no error.
  EXPECT_EQ(Await(gate->InitializeAsync()).Result(), UserInfo::Invalid);
}

TEST_F(FirebaseGateTest, TheLatestProviderFallsBackToTheFirstEntry) {
  UserInfo user = SignInWithGoogle("dora");
  // The user has no Apple entry, so the Google one is checked instead.
  gate->SetLatestProviderId("apple.com");
  StartClient();
  // Success shows that the unusable apple.com id was passed over: checking it would have failed,
  // since no Apple provider is configured.
  EXPECT_EQ(Await(gate->InitializeAsync()).Result(), user);

  // The first entry's provider is not configured in this build: signed out.
  auth = std::make_shared<AuthGate::Firebase::AuthClient>(
      Transport(), services.Dir().Path() / AuthGate::Firebase::AuthClient::kSessionFile);
  // The auth client was just rebuilt over the same session file, so this gate still finds dora.
  // Its empty configuration has no provider able to check her google.com entry, which gives
  // NotSupportedProvider and not InvalidCredential, and she is signed out as well.
  AuthGate::Firebase::FirebaseGate bare(auth, AuthGate::Firebase::FirebaseConfig{});
  auto refused = Await(bare.InitializeAsync());
  auto e = FailureOf<InvalidCredentialException>(refused);
  EXPECT_EQ(e.Reason, InvalidCredentialReason::NotSupportedProvider);
  EXPECT_STREQ(e.what(), "validate credential failed: NotSupportedProvider");
  EXPECT_FALSE(bare.CurrentUser().IsValid());
}

TEST_F(FirebaseGateTest, LinkUnlinkAndDelete) {
  UserInfo anonymous = Await(gate->SignInAnonymous()).Result();
  // LinkAsync asks the same picker as sign-in, so the account is set by hand here;
  // SignInWithGoogle would do it itself.
  picker->account = "erin";
  EXPECT_EQ(Await(gate->LinkAsync("google.com")).Result(), "google.com");
  // Linking upgrades the account in place: the user id stays, and only the anonymous mark goes.
  EXPECT_EQ(gate->CurrentUser().UserId, anonymous.UserId);
  EXPECT_FALSE(gate->CurrentUser().IsAnonymous);
  EXPECT_TRUE(gate->IsConnectedProvider("google.com"));

  // The same Google account cannot be linked to a second account.
  Await(gate->SignOutAsync());
  Await(gate->SignInAnonymous());
  // The picker still answers erin, whose Google account already belongs to the first user.
  auto taken = Await(gate->LinkAsync("google.com"));
  auto e = FailureOf<AuthGate::LinkFailedException>(taken);
  EXPECT_STREQ(e.what(), "link failed: google.com");
  EXPECT_NE(e.InnerMessage(), "");
  // An unconfigured provider fails as a sign-in failure, not as a LinkFailedException, so callers
  // of LinkAsync have to expect both types.
  EXPECT_THROW(Await(gate->LinkAsync("apple.com")).Result(), SignInFailedException);

  // Back to the linked account; the unlink variant of sign-out forgets the latest provider.
  Await(gate->SignOutAsync());
  SignInWithGoogle("erin");
  EXPECT_EQ(gate->CurrentUser().UserId, anonymous.UserId);
  // Given a provider, SignOutAsync unlinks it and leaves the user signed in, which is why
  // DeleteAsync below still has an account to delete. The result tells whether there was anything
  // to unlink: true the first time, false the second.
  EXPECT_TRUE(Await(gate->SignOutAsync(std::string("google.com"))).Result());
  EXPECT_EQ(Latest(), "");
  EXPECT_FALSE(gate->IsConnectedProvider("google.com"));
  EXPECT_FALSE(Await(gate->SignOutAsync(std::string("google.com"))).Result());

  // Deleting signs out; the Google account then makes a fresh service account.
  Await(gate->DeleteAsync()).Result();
  EXPECT_FALSE(gate->CurrentUser().IsValid());
  StartClient();
  EXPECT_EQ(Await(gate->InitializeAsync()).Result(), UserInfo::Invalid);
  // SignOutAsync throws at the call with no user, so it isn't awaited. The two lines after it
  // accept the failure from the call or from the task.
  EXPECT_THROW(gate->SignOutAsync(), AuthGate::InvalidUserException);
  EXPECT_THROW(Await(gate->UnlinkAsync("google.com")).Result(), AuthGate::InvalidUserException);
  EXPECT_THROW(Await(gate->DeleteAsync()).Result(), AuthGate::InvalidUserException);
}

TEST_F(FirebaseGateTest, ValidatingEveryProviderUnlinksTheOnesThatFail) {
  UserInfo user = SignInWithGoogle("fred");
  google->SignOut();
  // In Latest mode this same state signs the user out. In All mode the failing google.com entry is
  // unlinked, and fred stays signed in on the remaining firebase entry.
  StartClient(AuthGate::Firebase::LoginCredentialValidateMode::All);
  EXPECT_EQ(Await(gate->InitializeAsync()).Result(), user);
  EXPECT_FALSE(gate->IsConnectedProvider("google.com"));
  EXPECT_EQ(gate->GetConnectedProviders(), std::vector<std::string>{"firebase"});
}

TEST_F(FirebaseGateTest, AccountsSurviveTheServiceRestarting) {
  UserInfo user = SignInWithGoogle("gwen");
  std::string firstKey = key.PublicPem();
  // Replaces the service object, but a transport already handed out still holds the old one.
  // StartClient has to follow, so that the client gets a transport to the new service.
  StartService();
  EXPECT_EQ(key.PublicPem(), firstKey);
  StartClient();
  // The session from before the restart is still accepted, which needs both the stored account and
  // the unchanged key pair.
  EXPECT_EQ(Await(gate->InitializeAsync()).Result(), user);
  std::string token = Await(auth->GetIdTokenAsync(true)).Result();
  EXPECT_FALSE(token.empty());
  Await(gate->SignOutAsync());
  EXPECT_EQ(SignInWithGoogle("gwen").UserId, user.UserId);
}

TEST_F(FirebaseGateTest, SettingsAndProviderConfiguration) {
  auto& settings = engine::Services::GetSettings();
  gate->SetLatestProviderId("google.com");
  EXPECT_TRUE(settings.HasKey("AUTHGATE_LATEST_PROVIDER_ID"));
  // A blank id, whitespace included, removes the key and stores nothing, and reading it back then
  // gives an empty string.
  gate->SetLatestProviderId(" \t");
  EXPECT_FALSE(settings.HasKey("AUTHGATE_LATEST_PROVIDER_ID"));
  EXPECT_EQ(Latest(), "");

  try {
    // An empty client id is refused on construction, before the provider can reach a
    // configuration.
    AuthGate::Firebase::Google::GoogleProvider refused("");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "require google webClientId");
  }
  AuthGate::Firebase::FirebaseConfig config;
  config.AddCredentialProvider(std::make_shared<AuthGate::Firebase::Google::GoogleProvider>());
  // Two providers with the same id cannot share one configuration; the second is refused and not
  // put in place of the first.
  EXPECT_THROW(
      config.AddCredentialProvider(std::make_shared<AuthGate::Firebase::Google::GoogleProvider>()),
      std::invalid_argument);
}
