#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "netlib/app/Messages/SyncCommandMessages.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/WireCodec.h"
#include "netlib/sync/Controllers/AssetController.h"
#include "netlib/sync/Messages/GiftRewardMessage.h"
#include "netlib/sync/Messages/InGameSyncMessage.h"
#include "netlib/sync/Messages/RankingRewardMessage.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"
#include "netlib/sync/Messages/UpdateAssetOptionByClientMessage.h"
#include "server/GameServer.h"
#include "server/IAccountTransaction.h"
#include "server/IdToken.h"
#include "server/LoginVerifier.h"
#include "server/SigningKey.h"
#include "server/SqliteStorage.h"
#include "server/SyncConnection.h"
#include "server/TableImport.h"
#include "server/TempDir.h"

using namespace server;
using App::SyncNotify;
using App::SyncRequest;
using AppSync::ErrorType;
using AppSync::Messages::SyncFlag;
using AppSync::Messages::SyncMessage;
using AppSync::Messages::SyncType;
using Pallomir::Common::CustomJson;

namespace {

SyncMessage Entry(int64_t id, SyncType type, std::string json) {
  SyncMessage m;
  m.Id = id;
  m.Type = type;
  m.Json = std::move(json);
  return m;
}

// One change of an asset, as the client's rules journal it.
SyncMessage AssetUpdate(int64_t id, int32_t asset, int64_t update, std::string desc = "play") {
  AppSync::Messages::UpdateAssetByClientMessage m;
  m.Asset.Id = asset;
  m.Asset.Update = update;
  m.Desc = std::move(desc);
  return Entry(id, SyncType::UpdateAssetByClient, CustomJson::SerializeObject(m));
}

SyncMessage Save(int64_t id, std::string text) {
  AppSync::Messages::InGameSyncMessage m;
  m.Data = std::move(text);
  return Entry(id, SyncType::InGameSync, CustomJson::SerializeObject(m));
}

SyncMessage GiftTaken(int64_t id, uint64_t gift) {
  AppSync::Messages::GiftRewardMessage m;
  m.GiftID = gift;
  return Entry(id, SyncType::GiftReward, CustomJson::SerializeObject(m));
}

std::vector<int64_t> Ids(const std::vector<AppSync::Messages::SyncFailMessage>& fails) {
  std::vector<int64_t> out;
  for (const auto& f : fails) out.push_back(f.Id);
  return out;
}

// A client as the server sees it: its account id, the user number and token it was
// answered with.
struct Device {
  explicit Device(std::string id = "acc-1") : uniqueId(std::move(id)) {}
  std::string uniqueId;
  int64_t uid = 0;
  std::string token;
};

// The Sync command through the server's whole request path (routing, limits, reading
// and writing), without the network.
struct SyncServiceTest : ::testing::Test {
  harness::TempDir dir;
  std::shared_ptr<SqliteStorage> storage = std::make_shared<SqliteStorage>(dir.Path() / "game.db");
  ServerOptions options;
  std::unique_ptr<GameServer> game;
  int64_t tableTop = 0;

  void SetUp() override {
    options.loginVerifier = harness::AcceptingLogins().loginVerifier;
    tableTop = TableImport::Import(*storage, "BT_ASSET",
                                   R"([{"id":1,"name":"gem"},{"id":2,"name":"coin"}])")
                   .version;
    Restart();
  }
  void Restart() { game = std::make_unique<GameServer>(options, storage); }

  SyncRequest Request(const Device& d, SyncFlag flags, std::vector<SyncMessage> entries) {
    SyncRequest r;
    r.UniqueId = d.uniqueId;
    r.UID = d.uid;
    r.SyncFlag.AddFlag(flags);
    r.Messages = std::move(entries);
    r.Login.OS = "android";
    r.Login.Version = "1.2.0";
    if (r.SyncFlag.IsFlag(SyncFlag::Login)) {
      r.Login.NickName = "Chef_Mia";
      r.Login.Region = "English";
    }
    r.TableVersionTop = tableTop;
    return r;
  }
  SyncNotify Send(const SyncRequest& r, const std::string& bearer = {}) {
    std::string json = game->Handle("Sync", CustomJson::SerializeObject(r), true, bearer);
    return CustomJson::DeserializeObject<SyncNotify>(json);
  }
  // The first Sync of a new install: creates the account or is told the server's data.
  SyncNotify Login(Device& d, std::vector<SyncMessage> entries = {}) {
    auto reply = Send(Request(d, SyncFlag::Login | SyncFlag::Create, std::move(entries)));
    d.uid = reply.UID;
    if (reply.AuthToken) d.token = *reply.AuthToken;
    return reply;
  }
  SyncNotify Plain(const Device& d, std::vector<SyncMessage> entries) {
    return Send(Request(d, SyncFlag::None, std::move(entries)), d.token);
  }

  std::optional<AccountRecord> Stored(const std::string& uniqueId) {
    std::optional<AccountRecord> out;
    storage->WithAccount(uniqueId, NoDeadline(), [&](IAccountTransaction& tx) { out = tx.Load(); });
    return out;
  }
  int64_t Count(const std::string& uniqueId, int32_t asset) {
    AppSync::Controllers::AssetController assets("assets");
    assets.Deserialize(Stored(uniqueId)->data.at("assets"));
    return assets.GetCount(asset);
  }
};

bool Has(const SyncNotify& r, SyncFlag flag) {
  return r.SyncFlag && r.SyncFlag->IsFlag(flag);
}

TEST_F(SyncServiceTest, EachEntryIsAppliedOnceWhateverTheOrderOrTheResends) {
  Device a;
  // Out of order, as a reordered request carries them.
  auto created = Login(a, {AssetUpdate(3, 1, 1, "c"), AssetUpdate(1, 1, 1, "a"), Save(2, "S1")});
  EXPECT_EQ(created.ErrorCode, 0) << created.ErrorMessage;
  EXPECT_TRUE(Has(created, SyncFlag::Create));
  EXPECT_TRUE(Has(created, SyncFlag::Login));
  EXPECT_FALSE(Has(created, SyncFlag::Force));
  EXPECT_FALSE(Has(created, SyncFlag::SyncFail));
  EXPECT_GE(a.uid, 1);
  EXPECT_FALSE(a.token.empty());
  EXPECT_EQ(created.LastSyncIndex, 3);
  ASSERT_TRUE(created.UserData);
  EXPECT_EQ(created.UserData->UID, a.uid);
  EXPECT_EQ(created.UserData->NickName, "Chef_Mia");
  EXPECT_FALSE(created.IsNextTablePatch);
  EXPECT_EQ(Count("acc-1", 1), 2);
  EXPECT_EQ(Stored("acc-1")->data.at("ingames"), "S1");

  // The same Create again (its reply was lost): the account exists, so the server's
  // copy comes back and nothing more is applied.
  auto again = Send(Request(Device(), SyncFlag::Login | SyncFlag::Create,
                            {AssetUpdate(3, 1, 1, "c"), AssetUpdate(1, 1, 1, "a"), Save(2, "S1")}));
  EXPECT_TRUE(Has(again, SyncFlag::Force));
  EXPECT_FALSE(Has(again, SyncFlag::Create));
  EXPECT_EQ(again.LastSyncIndex, 3);
  ASSERT_TRUE(again.AllData);
  EXPECT_EQ(again.AllData->UserData->UID, a.uid);
  std::map<std::string, std::string> data;
  for (const auto& m : again.AllData->Datas) data[m.Name] = m.Json;
  EXPECT_EQ(data.at("ingames"), "S1");
  EXPECT_EQ(Count("acc-1", 1), 2);

  // Overlapping batches: only the new index is applied, however often it comes.
  for (int i = 0; i < 2; ++i) {
    auto plain =
        Plain(a, {AssetUpdate(2, 1, 1, "x"), AssetUpdate(3, 1, 1, "c"), AssetUpdate(4, 1, 1, "d")});
    EXPECT_EQ(plain.ErrorCode, 0);
    EXPECT_EQ(plain.LastSyncIndex, 4);
    EXPECT_EQ(plain.SyncFlag->Flag, SyncFlag::SyncFail);  // index 2 was the save text
    EXPECT_EQ(Ids(plain.SyncFailMessages), std::vector<int64_t>{2});
    EXPECT_EQ(plain.SyncFailMessages[0].ErrorType, ErrorType::TWO_CLIENT_CONNECTION);
    EXPECT_FALSE(plain.AuthToken.has_value());
  }
  EXPECT_EQ(Count("acc-1", 1), 3);

  // Tables changed since the client's copy.
  auto stale = Request(a, SyncFlag::None, {});
  stale.TableVersionTop = tableTop - 1;
  EXPECT_TRUE(Send(stale, a.token).IsNextTablePatch);
}

TEST_F(SyncServiceTest, AServerWithoutTablesHasNoneToOffer) {
  auto bare = std::make_shared<SqliteStorage>(dir.Path() / "bare.db");
  GameServer server(options, bare);
  auto request = Request(Device(), SyncFlag::Login | SyncFlag::Create, {});
  request.TableVersionTop = -1;  // an empty cache
  auto reply = CustomJson::DeserializeObject<SyncNotify>(
      server.Handle("Sync", CustomJson::SerializeObject(request), true));
  EXPECT_EQ(reply.ErrorCode, 0);
  EXPECT_FALSE(reply.IsNextTablePatch);
}

TEST_F(SyncServiceTest, RacingResendsOfOneAccountApplyEachEntryOnce) {
  Device a;
  Login(a);
  std::vector<SyncMessage> batch;
  for (int id = 1; id <= 20; ++id) batch.push_back(AssetUpdate(id, 2, 1, "n" + std::to_string(id)));
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // Each thread sends an overlapping window of the journal.
      std::vector<SyncMessage> window(batch.begin() + t, batch.begin() + 12 + t);
      EXPECT_EQ(Plain(a, window).ErrorCode, 0);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(Count("acc-1", 2), 19);
  EXPECT_EQ(Stored("acc-1")->lastSyncIndex, 19);
}

TEST_F(SyncServiceTest, RefusedEntriesAreAnsweredWithTheirCodesAndKeptOut) {
  Device a;
  Login(a);
  AppSync::Messages::UpdateAssetOptionByClientMessage option;
  option.Id = 2;
  option.Options = R"({"lv":2})";
  AppSync::Messages::RankingRewardMessage ranking;
  struct Case {
    SyncMessage entry;
    ErrorType code;
  } cases[] = {
      {AssetUpdate(1, 1, 4), ErrorType::None},
      {AssetUpdate(2, 2, -5), ErrorType::NOT_ENOUGH},
      {Entry(3, SyncType::UpdateAssetOptionByClient, CustomJson::SerializeObject(option)),
       ErrorType::NOT_FOUND_ASSET},
      // Rankings are not served, so no ranking reward was ever granted.
      {Entry(4, SyncType::RankingReward, CustomJson::SerializeObject(ranking)),
       ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR},
      {Entry(5, SyncType::UpdateAssetByClient, "not json"),
       ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR},
      {GiftTaken(6, 999), ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR},
      {Entry(0, SyncType::InGameSync, "{}"), ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR},
  };
  std::vector<SyncMessage> entries;
  std::vector<int64_t> refused;
  for (const auto& c : cases) {
    entries.push_back(c.entry);
    if (c.code != ErrorType::None) refused.push_back(c.entry.Id);
  }
  std::sort(refused.begin(), refused.end());

  // A re-send is answered the same and changes nothing.
  for (int round = 0; round < 2; ++round) {
    auto reply = Plain(a, entries);
    EXPECT_TRUE(Has(reply, SyncFlag::SyncFail));
    EXPECT_EQ(reply.LastSyncIndex, 6);
    ASSERT_EQ(Ids(reply.SyncFailMessages), refused);
    for (const auto& fail : reply.SyncFailMessages) {
      for (const auto& c : cases) {
        if (c.entry.Id == fail.Id) {
          EXPECT_EQ(fail.ErrorType, c.code) << "entry " << fail.Id;
        }
      }
    }
    EXPECT_EQ(Count("acc-1", 1), 4);
    EXPECT_EQ(Count("acc-1", 2), 0);
  }
}

TEST_F(SyncServiceTest, AGiftWaitsUntilItIsReceivedOnce) {
  Device a;
  Login(a);
  GiftRecord gift;
  gift.rewardId = 2;
  gift.rewardCount = 10;
  gift.autoReceive = true;
  gift = storage->AddGift("acc-1", gift);

  auto listed = Plain(a, {});
  ASSERT_EQ(listed.Gifts.size(), 1u);
  EXPECT_EQ(listed.Gifts[0].gift_id, gift.giftId);
  EXPECT_TRUE(listed.Gifts[0].auto_recv);
  EXPECT_EQ(listed.Gifts[0].reward_count, 10);

  auto taken = Plain(a, {GiftTaken(1, gift.giftId)});
  EXPECT_FALSE(Has(taken, SyncFlag::SyncFail));
  EXPECT_TRUE(taken.Gifts.empty());
  EXPECT_EQ(Count("acc-1", 2), 10);

  auto twice = Plain(a, {GiftTaken(2, gift.giftId)});
  ASSERT_EQ(twice.SyncFailMessages.size(), 1u);
  EXPECT_EQ(twice.SyncFailMessages[0].ErrorType, ErrorType::ALREADY_RECEIVED);
  EXPECT_EQ(Count("acc-1", 2), 10);
}

TEST_F(SyncServiceTest, OnlyTheAccountsOwnerIsAnswered) {
  Device a;
  Login(a, {Save(1, "mine")});
  Device other("acc-2");
  Login(other);

  struct Case {
    const char* what;
    SyncFlag flags;
    std::string bearer;
    bool accepted;
  } cases[] = {
      {"no token and no login", SyncFlag::None, "", false},
      {"another account's token", SyncFlag::None, other.token, false},
      {"a made-up token", SyncFlag::None, std::string(64, 'a'), false},
      {"its own token", SyncFlag::None, a.token, true},
  };
  for (const auto& c : cases) {
    auto reply = Send(Request(a, c.flags, {Save(2, "changed")}), c.bearer);
    EXPECT_EQ(reply.ErrorCode, c.accepted ? 0 : static_cast<int32_t>(ErrorType::TOKEN_EXPIRED))
        << c.what;
    EXPECT_EQ(Stored("acc-1")->data.at("ingames"), c.accepted ? "changed" : "mine") << c.what;
  }

  // With sign-in tokens checked, only a token the identity service signed for this
  // account logs in; any other creates, reads and overwrites nothing.
  SigningKey key = SigningKey::Generate();
  options.loginVerifier = std::make_shared<LoginVerifier>(
      SigningKey::FromPublicPem(key.PublicPem()),
      TokenRules{std::string(TokenDefaults::kIssuer), std::string(TokenDefaults::kAudience)});
  Restart();
  auto tokenFor = [&](const std::string& subject) {
    const int64_t now = IdToken::UnixNow();
    return IdToken::Issue(nlohmann::json{{"iss", std::string(TokenDefaults::kIssuer)},
                                         {"aud", std::string(TokenDefaults::kAudience)},
                                         {"sub", subject},
                                         {"iat", now},
                                         {"exp", now + 600}},
                          key);
  };
  auto newInstall = [&](const std::string& uniqueId, std::optional<std::string> idToken) {
    auto request =
        Request(Device(uniqueId), SyncFlag::Login | SyncFlag::Create, {Save(1, "stolen")});
    request.Login.IdToken = std::move(idToken);
    return Send(request);
  };
  struct Refusal {
    const char* what;
    std::optional<std::string> idToken;
  } refusals[] = {
      {"no token", std::nullopt},
      {"another account's token", tokenFor("acc-2")},
      {"a made-up token", "e30.e30.e30"},
  };
  for (const auto& r : refusals) {
    auto reply = newInstall("acc-1", r.idToken);
    EXPECT_EQ(reply.ErrorCode, static_cast<int32_t>(ErrorType::TOKEN_EXPIRED)) << r.what;
    EXPECT_FALSE(reply.ErrorMessage.empty()) << r.what;
    EXPECT_FALSE(reply.AllData) << r.what;
    EXPECT_FALSE(reply.AuthToken) << r.what;
  }
  EXPECT_EQ(Stored("acc-1")->data.at("ingames"), "changed");
  EXPECT_NE(newInstall("acc-3", std::nullopt).ErrorCode, 0);
  EXPECT_FALSE(Stored("acc-3"));
  // The owner's new install is answered with the stored data.
  auto owner = newInstall("acc-1", tokenFor("acc-1"));
  EXPECT_EQ(owner.ErrorCode, 0) << owner.ErrorMessage;
  EXPECT_TRUE(Has(owner, SyncFlag::Force));
  EXPECT_TRUE(owner.AuthToken);
  EXPECT_EQ(Stored("acc-1")->data.at("ingames"), "changed");

  // An expired session no longer serves.
  options.loginVerifier = harness::AcceptingLogins().loginVerifier;
  options.sessionLifetime = std::chrono::hours(0);
  Restart();
  Device late("acc-4");
  EXPECT_EQ(Login(late).ErrorCode, 0);
  EXPECT_EQ(Plain(late, {}).ErrorCode, static_cast<int32_t>(ErrorType::TOKEN_EXPIRED));
  EXPECT_EQ(Plain(a, {}).ErrorCode, 0);  // made under the old lifetime
}

TEST_F(SyncServiceTest, VersionAndMaintenanceAnswerBeforeAnythingElse) {
  struct Case {
    const char* what;
    std::string minVersion;
    std::string maintenanceOs;
    std::string clientOs;
    SyncFlag answer;
  } cases[] = {
      {"older client", "1.3", "", "android", SyncFlag::VersionUpdate},
      {"client at the minimum", "1.2.0", "", "android", SyncFlag::Create},
      {"maintenance of its platform", "", "android", "android", SyncFlag::CheckOut},
      {"maintenance of another platform", "", "ios", "android", SyncFlag::Create},
  };
  for (const auto& c : cases) {
    options.minClientVersion = c.minVersion;
    options.maintenance.active = !c.maintenanceOs.empty();
    options.maintenance.os = c.maintenanceOs;
    options.maintenance.content = "back at noon";
    Restart();
    Device d("acc-" + std::to_string(&c - cases));
    auto request = Request(d, SyncFlag::Login | SyncFlag::Create, {Save(1, "x")});
    request.Login.OS = c.clientOs;
    auto reply = Send(request);
    EXPECT_TRUE(Has(reply, c.answer)) << c.what;
    ASSERT_TRUE(reply.CheckUp) << c.what;
    if (c.answer == SyncFlag::VersionUpdate) {
      EXPECT_EQ(reply.CheckUp->MinClientVersion->ToString(), "1.3");
    }
    if (c.answer == SyncFlag::CheckOut) {
      EXPECT_EQ(reply.CheckUp->DBData->content, "back at noon");
    }
    EXPECT_EQ(Stored(d.uniqueId).has_value(), c.answer == SyncFlag::Create) << c.what;
  }
}

TEST_F(SyncServiceTest, AWholeJournalPassesTheWireLimitsAndOneMoreEntryDoesNot) {
  Device a;
  Login(a);
  auto encoded = [&](size_t entries) {
    std::vector<SyncMessage> journal;
    for (size_t id = 1; id <= entries; ++id) {
      journal.push_back(AssetUpdate(static_cast<int64_t>(id), 1, 1, "e" + std::to_string(id)));
    }
    auto body = Pallomir::Common::WireCodec::Encode(
        CustomJson::SerializeObject(Request(a, SyncFlag::None, journal)));
    return CustomJson::DeserializeObject<SyncNotify>(game->Handle("Sync", body, false, a.token));
  };
  auto full = encoded(2048);
  EXPECT_EQ(full.ErrorCode, 0) << full.ErrorMessage;
  EXPECT_EQ(full.LastSyncIndex, 2048);
  EXPECT_EQ(Count("acc-1", 1), 2048);
  auto over = encoded(2049);
  EXPECT_EQ(over.ErrorCode, static_cast<int32_t>(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR));
  EXPECT_EQ(Count("acc-1", 1), 2048);
}

}  // namespace
