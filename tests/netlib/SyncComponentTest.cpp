#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ServicesScope.h"
#include "engine/World.h"
#include "netlib/AppHarness.h"
#include "netlib/FakeRequest.h"
#include "netlib/PoisonRecord.h"
#include "netlib/app/Sync.h"
#include "netlib/app/WebClient.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/Messages/InGameSyncMessage.h"
#include "server/ClientHarness.h"

using AppSync::ErrorType;
using AppSync::Messages::SyncFlag;
using AppSync::Messages::SyncType;
using harness::CheckUp;
using harness::FakeRequest;
using harness::RecordingHandler;
using harness::RecordingTable;
using harness::SyncReply;
using Pallomir::Common::CustomJson;
using Step = FakeRequest::Step;

namespace {

AppSync::Messages::SyncFailMessage Refused(int64_t id, ErrorType code) {
  AppSync::Messages::SyncFailMessage m;
  m.Id = id;
  m.ErrorType = code;
  return m;
}

// The sync component over a scripted exchange (plain JSON bodies) and tables of its own,
// driven by world frames as the game drives it. The tables are not loaded until a test
// loads them, and their completion sends the first Sync, as in the game.
struct SyncComponent : ::testing::Test {
  engine::testing::ServicesScope services;
  // Outlives the world, whose sync component lets go of it when it is destroyed.
  RecordingTable table;
  engine::World world;
  engine::LogCapture log;
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  FakeRequest* fake = new FakeRequest;
  App::Sync* sync = nullptr;
  std::vector<std::string> hooks;
  std::vector<engine::ScopedSubscription> held;
  std::string saveText = R"({"user":{"LN":3}})";
  // Sync requests handed to the web client (posting them happens on its worker).
  int starts = 0;

  void SetUp() override {
    sync = App::Sync::getInstance();
    App::SyncParts parts;
    parts.request.reset(fake);
    parts.table = &table;
    sync->Init("live/datas/", "acc-1", harness::DeskLogin(), handler, nullptr, std::move(parts));
    sync->Client()->SetUpdateTickByMs(1);
    sync->Client()->Setting("http://game.test/api", false, true,
                            Pallomir::Client::HttpRequest::kJsonContentType, 1000);
    sync->OnSyncInGameData = [this] { return saveText; };
    auto note = [this](engine::Event<>& event, std::string name) {
      held.emplace_back(event.Add([this, name] { hooks.push_back(name); }));
    };
    held.emplace_back(sync->OnSyncStart.Add([this] { ++starts; }));
    note(sync->OnSyncEnd, "SyncEnd");
    note(sync->OnSyncFailedPopup, "SyncFailedPopup");
    note(sync->OnNextTablePatch, "NextTablePatch");
    note(sync->OnLoginCompleted, "LoginCompleted");
    note(sync->OnCreateCompleted, "CreateCompleted");
    held.emplace_back(sync->OnVersionUpdate.Add(
        [this](const App::Version&) { hooks.push_back("VersionUpdate"); }));
    held.emplace_back(
        sync->OnCheckOut.Add([this](const App::CheckUpData&) { hooks.push_back("CheckOut"); }));
    held.emplace_back(sync->OnUserByServerOrClientChose.Add(
        [this](const App::SyncNotify&) { hooks.push_back("Chose"); }));
    held.emplace_back(
        sync->OnSyncFailed.Add([this](const std::vector<AppSync::Messages::SyncFailMessage>&) {
          hooks.push_back("SyncFailed");
        }));
  }
  void TearDown() override { held.clear(); }

  bool Frames(const std::function<bool()>& done) {
    return harness::WaitFor(done, [this] { world.Tick(); });
  }
  void Settle() {
    harness::WaitFor([] { return false; }, [this] { world.Tick(); }, std::chrono::milliseconds(60));
  }
  int Ends() const { return static_cast<int>(std::count(hooks.begin(), hooks.end(), "SyncEnd")); }
  // Waits for the sync-end hook to have been raised `n` times in all.
  void WaitEnds(int n) {
    ASSERT_TRUE(Frames([&] { return Ends() >= n; })) << "sync end " << n;
  }

  // An empty server: the completion of the check sends the first Sync.
  void LoadTables() {
    App::TableVersionCheckSimpleNotify top;
    table.OnVersionCheckSimple(top);
  }
  // The first Sync answered as a new account with server number 7.
  void Connect() {
    fake->Script({{Step::Reply, SyncReply(SyncFlag::Create | SyncFlag::Login, [](auto& r) {
                     r.UserData = std::make_shared<AppSync::Datas::UserData>();
                     r.UserData->UID = 7;
                   })}});
    LoadTables();
    WaitEnds(1);
    ASSERT_EQ(sync->User()->UID(), 7);
  }

  std::vector<App::SyncRequest> SyncRequests() {
    std::vector<App::SyncRequest> out;
    for (const auto& posted : fake->Log()) {
      if (posted.url.ends_with("/Sync")) {
        out.push_back(CustomJson::DeserializeObject<App::SyncRequest>(posted.body));
      }
    }
    return out;
  }
  static bool CarriesSave(const App::SyncRequest& request, const std::string& text) {
    for (const auto& m : request.Messages) {
      if (m.Type == SyncType::InGameSync &&
          CustomJson::DeserializeObject<AppSync::Messages::InGameSyncMessage>(m.Json).Data == text)
        return true;
    }
    return false;
  }
};

// One reply of each kind: which hooks run, in which order, and what reaches the host.
struct FlagCase {
  const char* name;
  std::string reply;
  std::vector<std::string> hooks;
  std::vector<ErrorType> hostSyncFails;
  std::vector<int32_t> logicErrors;
  bool hostHandlesErrors = false;
};

FlagCase Case(const char* name, std::string reply, std::vector<std::string> hooks,
              std::vector<ErrorType> hostSyncFails = {}, std::vector<int32_t> logicErrors = {},
              bool hostHandlesErrors = false) {
  return FlagCase{name,
                  std::move(reply),
                  std::move(hooks),
                  std::move(hostSyncFails),
                  std::move(logicErrors),
                  hostHandlesErrors};
}

struct SyncReplyFlags : SyncComponent, ::testing::WithParamInterface<FlagCase> {};

TEST_P(SyncReplyFlags, RunTheHooksOfTheirFixedOrder) {
  const FlagCase& c = GetParam();
  handler->handleGlobalErrors = c.hostHandlesErrors;
  fake->Script({{Step::Reply, c.reply}});
  LoadTables();
  if (c.hostHandlesErrors) {
    ASSERT_TRUE(Frames([&] { return !handler->globalErrors.empty(); }));
    Settle();
    // The reply never reaches the component: the flag stays set until the stale rule.
    EXPECT_TRUE(sync->IsSendingSync());
  } else {
    WaitEnds(1);
  }
  // The hooks of this reply: what follows its end (a table check's own sync) is not its.
  auto end = std::find(hooks.begin(), hooks.end(), "SyncEnd");
  if (end != hooks.end()) hooks.erase(end + 1, hooks.end());
  EXPECT_EQ(hooks, c.hooks);
  // A completed sync is recorded past the stopping flags, and never for a reply that
  // carries an error code.
  static const std::set<std::string> kRecorded = {
      "refused_entry_reaches_the_host", "refusal_whose_first_entry_has_no_code_is_not_reported",
      "refusal_without_entries_is_a_client_exception", "create_then_login", "newer_tables"};
  EXPECT_EQ(sync->LastSyncDateTime().has_value(), kRecorded.count(c.name) == 1);
  EXPECT_EQ(handler->syncFails, c.hostSyncFails);
  EXPECT_EQ(handler->logicErrors, c.logicErrors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncReplyFlags,
    ::testing::Values(
        Case("version_update_ends_the_handling",
             SyncReply(SyncFlag::VersionUpdate | SyncFlag::CheckOut | SyncFlag::Create |
                           SyncFlag::Login,
                       [](auto& r) { r.CheckUp = CheckUp(); }),
             {"VersionUpdate", "SyncEnd"}),
        Case("check_out_ends_the_handling",
             SyncReply(SyncFlag::CheckOut | SyncFlag::Chose | SyncFlag::Login,
                       [](auto& r) { r.CheckUp = CheckUp(); }),
             {"CheckOut", "SyncEnd"}),
        Case("choice_ends_the_handling", SyncReply(SyncFlag::Chose | SyncFlag::SyncFail),
             {"Chose", "SyncEnd"}),
        Case("refused_entry_reaches_the_host",
             SyncReply(SyncFlag::SyncFail | SyncFlag::Create | SyncFlag::Login,
                       [](auto& r) { r.SyncFailMessages = {Refused(1, ErrorType::NOT_ENOUGH)}; }),
             {"SyncFailed", "SyncFailedPopup", "SyncEnd"}, {ErrorType::NOT_ENOUGH}),
        Case("refusal_whose_first_entry_has_no_code_is_not_reported",
             SyncReply(SyncFlag::SyncFail,
                       [](auto& r) {
                         r.SyncFailMessages = {Refused(1, ErrorType::None),
                                               Refused(2, ErrorType::NOT_ENOUGH)};
                       }),
             {"SyncFailed", "SyncFailedPopup", "SyncEnd"}),
        Case("refusal_without_entries_is_a_client_exception", SyncReply(SyncFlag::SyncFail),
             {"SyncFailed", "SyncFailedPopup", "SyncEnd"}, {}, {75}),
        Case("version_update_without_check_up_is_a_client_exception",
             SyncReply(SyncFlag::VersionUpdate), {"SyncEnd"}, {}, {75}),
        Case("create_then_login",
             SyncReply(SyncFlag::Create | SyncFlag::Login,
                       [](auto& r) {
                         r.UserData = std::make_shared<AppSync::Datas::UserData>();
                         r.UserData->UID = 42;
                       }),
             {"CreateCompleted", "LoginCompleted", "SyncEnd"}),
        Case("newer_tables", SyncReply(SyncFlag::None, [](auto& r) { r.IsNextTablePatch = true; }),
             {"NextTablePatch", "SyncEnd"}),
        Case("error_the_host_handles_ends_nothing", R"({"_E":3,"_M":"db"})", {}, {}, {}, true),
        Case("error_the_host_leaves_is_handled_by_its_flags",
             R"({"_E":3,"SF":{"_FS":17},"UD":{"UID":5}})",
             {"CreateCompleted", "LoginCompleted", "SyncEnd"})),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncComponent, RequestsCarryTheLoginAndTheSaveTextAsTheirModeAsks) {
  Connect();
  auto first = SyncRequests().at(0);
  // A new object's first Sync always logs in with the full login data.
  EXPECT_TRUE(first.SyncFlag.IsFlag(SyncFlag::Login));
  EXPECT_TRUE(first.SyncFlag.IsFlag(SyncFlag::Create));
  EXPECT_EQ(first.Login.NickName, "Chef_Mia");
  EXPECT_EQ(first.UID, 0);

  // A plain sync of a known account logs in again.
  sync->ManualSync(false, true);
  WaitEnds(2);
  auto plain = SyncRequests().at(1);
  EXPECT_EQ(plain.SyncFlag.Flag, SyncFlag::Login);
  EXPECT_EQ(plain.UID, 7);
  EXPECT_EQ(plain.Login.Device, "Desk");
  EXPECT_FALSE(CarriesSave(plain, saveText));

  // A save: no flags, only OS and Version, and the save text in the journal; its reply
  // and the plain sync that follows each raise the sync-end hook.
  sync->ForceSync(false, false);
  WaitEnds(4);
  auto requests = SyncRequests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2].SyncFlag.Flag, SyncFlag::None);
  EXPECT_EQ(requests[2].Login.OS, "android");
  EXPECT_FALSE(requests[2].Login.Device.has_value());
  EXPECT_TRUE(CarriesSave(requests[2], saveText));
  EXPECT_EQ(requests[3].SyncFlag.Flag, SyncFlag::Login);
  EXPECT_FALSE(sync->IsForceSync());
}

TEST_F(SyncComponent, ASavePressedWhileASyncIsInFlightIsSentWhenItEnds) {
  std::vector<int> endsAtStart;
  held.emplace_back(sync->OnSyncStart.Add([&] { endsAtStart.push_back(Ends()); }));
  Connect();
  sync->ManualSync(false, true);
  ASSERT_TRUE(sync->IsSendingSync());
  sync->ForceSync(false, false);
  EXPECT_EQ(starts, 2);  // nothing sent at once

  WaitEnds(3);
  Settle();
  auto requests = SyncRequests();
  ASSERT_EQ(requests.size(), 4u);
  // The plain reply raised no notice, since the save had not gone out; the save went out
  // at its end, and its reply and the plain sync after it each raised one.
  EXPECT_EQ(endsAtStart, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_TRUE(CarriesSave(requests[2], saveText));
  EXPECT_EQ(requests[3].SyncFlag.Flag, SyncFlag::Login);
  EXPECT_EQ(Ends(), 3);
  EXPECT_FALSE(sync->IsForceSync());
}

// A Sync whose reply the host took (so it never reaches the component) blocks the next
// one for a minute, for a save as for a plain sync.
struct StaleCase {
  const char* name;
  bool save;
  int seconds;
  bool sent;
};
struct SyncStaleRule : SyncComponent, ::testing::WithParamInterface<StaleCase> {};

TEST_P(SyncStaleRule, ClearsTheInFlightFlagAfterAMinute) {
  const StaleCase& c = GetParam();
  Connect();
  handler->handleGlobalErrors = true;
  fake->Script({{Step::Reply, R"({"_E":4})"}});
  sync->ManualSync(false, true);
  const engine::DateTime sent = world.GetClock().UtcNow();
  ASSERT_TRUE(Frames([&] { return !handler->globalErrors.empty(); }));
  ASSERT_TRUE(sync->IsSendingSync());

  world.GetClock().SetUtcNow(sent + engine::TimeSpan::FromSeconds(c.seconds));
  if (c.save) {
    sync->ForceSync(false, false);
  } else {
    sync->ManualSync(false, true);
  }
  EXPECT_EQ(starts, c.sent ? 3 : 2);
  if (c.sent && c.save) {
    ASSERT_TRUE(Frames([&] { return SyncRequests().size() >= 3; }));
    EXPECT_TRUE(CarriesSave(SyncRequests().back(), saveText));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncStaleRule,
                         ::testing::Values(StaleCase{"manual_at_59_s", false, 59, false},
                                           StaleCase{"manual_at_61_s", false, 61, true},
                                           StaleCase{"save_at_59_s", true, 59, false},
                                           StaleCase{"save_at_61_s", true, 61, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncComponent, AFailingHookBecomesAClientExceptionAndTheEndStepsStillRun) {
  held.emplace_back(sync->OnCreateCompleted.Add([] { throw std::runtime_error("boom"); }));
  Connect();
  EXPECT_EQ(handler->logicErrors, std::vector<int32_t>{75});
  EXPECT_FALSE(sync->IsSendingSync());
  // The rest of the reply's steps did not run, and the frame loop logged the failure.
  EXPECT_FALSE(sync->IsLoginCompleted());
  EXPECT_TRUE(log.Contains("Exception in Update", engine::LogLevel::Error));

  // The next sync goes out as usual.
  sync->ManualSync(false, true);
  EXPECT_EQ(starts, 2);
}

TEST_F(SyncComponent, JournalEntriesAndOtherCommandsSendTheJournalFirst) {
  Connect();
  // Ids up to 10 go out at once, asynchronously.
  sync->User()->UpdateAssetByClient(1, 5, "test");
  ASSERT_EQ(starts, 2);
  EXPECT_FALSE(sync->IsLoading("Sync"));
  WaitEnds(2);

  // Later ids wait for the next sync.
  sync->User()->Sync->LoadCompleted(10);
  sync->User()->UpdateAssetByClient(2, 5, "test");
  EXPECT_EQ(starts, 2);

  // Any other command of the game goes out behind a Sync of the pending journal.
  const size_t before = fake->Count();
  sync->Client()->Proxy.FindNickName(std::make_shared<App::FindNickNameRequest>());
  ASSERT_TRUE(Frames([&] { return fake->Count() >= before + 2; }));
  auto posted = fake->Log();
  EXPECT_TRUE(posted[before].url.ends_with("/Sync"));
  EXPECT_TRUE(posted[before + 1].url.ends_with("/FindNickName"));
  EXPECT_TRUE(sync->IsLoading("Sync"));
}

TEST_F(SyncComponent, ServerDataReplacesTheUserAndSurvivesARestart) {
  Connect();
  sync->User()->UpdateAssetByClient(1, 5, "test");
  WaitEnds(2);
  fake->Script({{Step::Reply, SyncReply(SyncFlag::Force, [](auto& r) {
                   r.LastSyncIndex = 30;
                   r.AllData = std::make_shared<AppSync::Datas::UserAllData>();
                   r.AllData->UserData = std::make_shared<AppSync::Datas::UserData>();
                   r.AllData->UserData->UID = 9;
                   r.AllData->UserData->LastSyncIndex = 30;
                   r.AllData->Datas = {{"ingames", R"({"user":{"LN":8}})"}};
                 })}});
  sync->ManualSync(false, true);
  WaitEnds(3);
  EXPECT_EQ(sync->User()->UID(), 9);
  EXPECT_EQ(sync->InGameData(), R"({"user":{"LN":8}})");
  EXPECT_FALSE(sync->User()->Sync->Any());
  EXPECT_EQ(sync->User()->Sync->NextSyncIndex(), 31);
  EXPECT_TRUE(sync->LastSyncDateTime().has_value());

  // Signed out and in again: a new component over the same files reads the same user.
  engine::DestroyImmediate(&sync->GetGameObject());
  App::SyncParts parts;
  parts.request = std::make_unique<FakeRequest>();
  parts.table = &table;
  App::Sync* next = App::Sync::getInstance();
  EXPECT_FALSE(next->IsInit());
  next->Init("live/datas/", "acc-1", harness::DeskLogin(), handler, nullptr, std::move(parts));
  EXPECT_EQ(next->User()->UID(), 9);
  EXPECT_EQ(next->InGameData(), R"({"user":{"LN":8}})");
  EXPECT_EQ(next->User()->Sync->NextSyncIndex(), 31);

  next->ClearLocalFile();
  EXPECT_FALSE(engine::Services::GetData().Exists("live/datas/sync"));
}

TEST_F(SyncComponent, TheWorkerIsCheckedOnTheFirstFrameAndThenEveryFiveSeconds) {
  world.Tick();
  sync->Client()->Send("GetDateTime", Pallomir::Common::MessageObject::Make(harness::Poison{}));
  ASSERT_TRUE(harness::WaitFor([&] { return !sync->Client()->ThreadAlived(); }));
  world.Tick(290);  // 4.85 s since the first check
  EXPECT_FALSE(sync->Client()->ThreadAlived());
  world.Tick(20);
  EXPECT_TRUE(sync->Client()->ThreadAlived());
  EXPECT_TRUE(handler->exceptions.empty());
}

TEST_F(SyncComponent, InitAgainStartsAFreshLoginOnANewClient) {
  Connect();
  // Built again while a Sync is in flight: the new client must not wait for the old reply.
  sync->ManualSync(false, true);
  App::SyncParts parts;
  auto* second = new FakeRequest;
  parts.request.reset(second);
  parts.table = &table;
  sync->Init("live/datas/", "acc-1", harness::DeskLogin(), handler, nullptr, std::move(parts));
  fake = second;
  sync->Client()->SetUpdateTickByMs(1);
  sync->Client()->Setting("http://game.test/api", false, true,
                          Pallomir::Client::HttpRequest::kJsonContentType, 1000);
  EXPECT_FALSE(sync->IsLoginCompleted());
  EXPECT_FALSE(sync->IsSendingSync());
  sync->ManualSync(false, true);
  ASSERT_TRUE(Frames([&] { return !SyncRequests().empty(); }));
  EXPECT_TRUE(SyncRequests()[0].SyncFlag.IsFlag(SyncFlag::Login));
  EXPECT_EQ(SyncRequests()[0].UID, 7);  // the same user, read back from its files
}

TEST_F(SyncComponent, DisposeLetsGoOfTheTablesAndTheServer) {
  int logouts = 0;
  held.emplace_back(sync->OnLogout.Add([&] { ++logouts; }));
  const size_t completions = table.OnPatchCompleted.Count();
  sync->Dispose();
  sync->Dispose();
  EXPECT_EQ(logouts, 1);
  EXPECT_EQ(sync->Client(), nullptr);
  EXPECT_EQ(table.OnPatchCompleted.Count(), completions - 1);
  // A table completion after sign-out asks the old component for nothing.
  LoadTables();
  sync->ManualSync(false, true);
  EXPECT_FALSE(sync->IsSendingSync());
}

}  // namespace
