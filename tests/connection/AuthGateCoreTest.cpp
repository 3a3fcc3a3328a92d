/*
 * Tests the gate layer without any identity service: the UserInfo value, the exception messages,
 * the static GateManager and the in-memory VirtualGate. GateManager forwards to the gate given to
 * InitializeAsync, and its Can queries combine the signed-in user with the connected providers.
 * The tests also pin down where a failure appears, either thrown at the call or carried by the
 * returned task, because callers must handle the two differently. No frame is ticked, so results
 * are read straight from the returned tasks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/authgate/Exceptions.h"
#include "connection/authgate/GateManager.h"
#include "connection/authgate/VirtualGate.h"
#include "engine/World.h"

using namespace AuthGate;

namespace {

// GateManager keeps its gate in static state that outlives a test. Resetting on both sides means a
// test neither inherits a gate from an earlier one nor leaves its own behind.
class GateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { GateManager::ResetForTests(); }
  void TearDown() override { GateManager::ResetForTests(); }
  engine::World world;
};

// Gives the message of the failure a task carries. Call it with a faulted task, since rethrowing a
// null exception_ptr is undefined. A failure not derived from std::exception passes through to the
// caller.
std::string MessageOf(const engine::detail::TaskHandle<UserInfo>& task) {
  try {
    std::rethrow_exception(task.Error());
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace

TEST(UserInfoTest, ValidityAndText) {
  struct Case {
    std::string userId, email;
    bool valid;
    std::string text;
  };
  // The user id alone decides validity, and one made of whitespace counts as empty: the second row
  // has an email and is still invalid. The text is the id, a comma with a space, then the email,
  // untrimmed, so two empty fields give just the separator.
  const std::vector<Case> cases = {
      {"", "", false, ", "},
      {" \t\n", "a@b", false, " \t\n, a@b"},
      {"x", "", true, "x, "},
      {"uid-1", "p@q.r", true, "uid-1, p@q.r"},
  };
  for (const auto& c : cases) {
    UserInfo user(c.userId, c.email, false);
    EXPECT_EQ(user.IsValid(), c.valid) << "'" << c.userId << "'";
    EXPECT_EQ(user.ToString(), c.text);
  }
  EXPECT_FALSE(UserInfo::Invalid.IsValid());
  EXPECT_EQ(UserInfo::Invalid, UserInfo("", "", false));
}

TEST(AuthGateFailuresTest, MessagesAreBuiltFromTheReasonNames) {
  struct Case {
    std::string message, expected;
  };
  // The provider's place differs by type: sign-in failures put it in front, credential failures
  // append it after the reason. The messages are held as std::string because what() points into a
  // temporary exception that is gone once its initialiser ends.
  const std::vector<Case> cases = {
      {SignInFailedException(SignInFailReason::CreatedUser).what(),
       "signin process failed: CreatedUser"},
      {SignInFailedException(SignInFailReason::NotSupportProvider, "apple.com").what(),
       "apple.com signin process failed: NotSupportProvider"},
      {SignInFailedException(SignInFailReason::PlatformCredentialFailed, "google.com").what(),
       "google.com signin process failed: PlatformCredentialFailed"},
      {InvalidCredentialException(InvalidCredentialReason::InvalidCredential).what(),
       "validate credential failed: InvalidCredential"},
      {InvalidCredentialException(InvalidCredentialReason::NotSupportedProvider, "apple.com")
           .what(),
       "validate credential failed: NotSupportedProvider, apple.com"},
      {LinkFailedException("google.com", nullptr).what(), "link failed: google.com"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.message, c.expected);

  SignInFailedException bare(SignInFailReason::CreatedUser);
  EXPECT_FALSE(bare.ProviderId.has_value());
  // The inner failure travels as an exception_ptr, and InnerMessage gives back its text.
  auto inner = std::make_exception_ptr(std::runtime_error("cancelled by the player"));
  SignInFailedException wrapped(SignInFailReason::PlatformCredentialFailed, "google.com", inner);
  EXPECT_EQ(wrapped.ProviderId, "google.com");
  EXPECT_EQ(wrapped.InnerMessage(), "cancelled by the player");
}

TEST_F(GateManagerTest, WithoutAGateQueriesAnswerEmptyAndOperationsFail) {
  EXPECT_FALSE(GateManager::GetUser().IsValid());
  EXPECT_FALSE(GateManager::IsSupportCredential("google.com"));
  EXPECT_FALSE(GateManager::IsConnectedProvider("google.com"));
  EXPECT_TRUE(GateManager::GetConnectedProviders().empty());
  EXPECT_FALSE(GateManager::CanSignIn("google.com"));
  EXPECT_FALSE(GateManager::CanLink("google.com"));
  EXPECT_FALSE(GateManager::CanSignOut("google.com"));

  // Sign-in and link fail through their task, not at the call.
  engine::Task<UserInfo> signIn = GateManager::SignInAsync("google.com");
  // The task is already faulted when the call returns, and Result rethrows the stored failure.
  ASSERT_TRUE(signIn.IsFaulted());
  EXPECT_THROW(signIn.Result(), NotInitializedException);
  EXPECT_THROW(GateManager::LinkAsync("google.com").Result(), NotInitializedException);

  // Unlike sign-in and link above, these three throw from the call itself, before there is a task
  // to inspect. A caller that only checks the task for failure would miss them.
  EXPECT_THROW(GateManager::SignInAnonymousAsync(), NotInitializedException);
  EXPECT_THROW(GateManager::UnlinkAsync("google.com"), NotInitializedException);
  EXPECT_THROW(GateManager::DeleteAsync(), NotInitializedException);
  EXPECT_THROW(GateManager::InitializeAsync(nullptr), std::invalid_argument);
}

TEST_F(GateManagerTest, CanQueriesFollowTheSignedInUserAndItsProviders) {
  auto gate = std::make_shared<VirtualGate>();
  gate->user = VirtualUser{"uid-7", "p@q.r", false};
  // Initialising succeeds without a cached login; the result is simply an invalid user.
  ASSERT_FALSE(GateManager::InitializeAsync(gate).Result().IsValid());

  struct State {
    const char* what;
    bool canSignIn, canLink, canSignOut;
  };
  auto expect = [](const State& s) {
    EXPECT_EQ(GateManager::CanSignIn("google.com"), s.canSignIn) << s.what;
    EXPECT_EQ(GateManager::CanLink("google.com"), s.canLink) << s.what;
    EXPECT_EQ(GateManager::CanSignOut("google.com"), s.canSignOut) << s.what;
  };
  // Linking needs a user to attach the provider to, so it is refused here while sign-in is open.
  expect({"nobody signed in", true, false, false});

  GateManager::SignInAsync("google.com").Result();
  EXPECT_EQ(GateManager::GetUser().UserId, "uid-7");
  expect({"signed in with Google", false, false, true});
  // Whatever the provider, nobody signs in over a signed-in user.
  EXPECT_FALSE(GateManager::CanSignIn("apple.com"));
  EXPECT_TRUE(GateManager::CanLink("apple.com"));

  // Unlinking removes the provider but keeps the user. Linking Google therefore opens again,
  // sign-in stays closed, and CanSignOut turns false because it asks about this provider and not
  // about the user alone.
  GateManager::UnlinkAsync("google.com").Result();
  expect({"signed in, Google unlinked", false, true, false});

  // A gate failure reaches the caller unchanged.
  auto again = GateManager::SignInAsync("google.com");
  ASSERT_TRUE(again.IsFaulted());
  try {
    again.Result();
    FAIL();
  } catch (const SignInFailedException& e) {
    EXPECT_EQ(e.Reason, SignInFailReason::CreatedUser);
  }
  // The message names no provider, although google.com was asked for.
  EXPECT_EQ(MessageOf(again), "signin process failed: CreatedUser");
}

TEST_F(GateManagerTest, VirtualGateSignsInTheConfiguredUserFromMemory) {
  auto gate = std::make_shared<VirtualGate>();
  gate->user = VirtualUser{"editor-user", "e@x.y", false};

  // No cached login: nobody until a sign-in with a listed provider.
  EXPECT_EQ(GateManager::InitializeAsync(gate).Result(), UserInfo::Invalid);
  // Outside the list: refused at the call, as an invalid credential.
  try {
    // The gate is called directly here, and this refusal is thrown before any task is returned.
    gate->SignInAsync("facebook.com");
    FAIL();
  } catch (const InvalidCredentialException& e) {
    EXPECT_EQ(e.Reason, InvalidCredentialReason::NotSupportedProvider);
    EXPECT_STREQ(e.what(), "validate credential failed: NotSupportedProvider, facebook.com");
  }
  UserInfo user = gate->SignInAsync("apple.com").Result();
  EXPECT_EQ(user, UserInfo("editor-user", "e@x.y", false));
  EXPECT_EQ(gate->GetConnectedProviders(), std::vector<std::string>{"apple.com"});
  // Refused while the Apple user is still signed in; the same call succeeds further down, after
  // the sign-out.
  EXPECT_THROW(gate->SignInAnonymous(), SignInFailedException);

  gate->SignOutAsync().Result();
  EXPECT_FALSE(gate->CurrentUser().IsValid());
  EXPECT_TRUE(gate->GetConnectedProviders().empty());
  // A second sign-out has no user to act on and throws at the call, as does a deletion.
  EXPECT_THROW(gate->SignOutAsync(), InvalidUserException);
  EXPECT_THROW(gate->DeleteAsync(), InvalidUserException);

  // Linking needs nobody signed in here.
  EXPECT_EQ(gate->LinkAsync("google.com").Result(), "google.com");
  EXPECT_TRUE(gate->IsConnectedProvider("google.com"));

  // The configured id is kept, but IsAnonymous becomes true even though the configured user has it
  // false.
  UserInfo anonymous = gate->SignInAnonymous().Result();
  EXPECT_TRUE(anonymous.IsAnonymous);
  EXPECT_EQ(anonymous.UserId, "editor-user");

  // With useCachedLogin set, InitializeAsync alone yields the configured user and no sign-in call
  // is needed.
  auto cached = std::make_shared<VirtualGate>();
  cached->user = VirtualUser{"cached", "", true};
  cached->useCachedLogin = true;
  EXPECT_EQ(cached->InitializeAsync().Result(), UserInfo("cached", "", true));
}
