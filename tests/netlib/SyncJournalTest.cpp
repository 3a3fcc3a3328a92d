/*
 * Checks how a BaseUser's journal numbers, merges, refuses, trims and confirms pending messages,
 * all in memory. Messages enter through AddSyncMessage or AddGameSyncMessage, and a listener
 * records the ids that are announced. GetMessages drops the confirmed entries and marks what it
 * returns as handed out, after which those entries no longer take merges. SyncCompleted moves the
 * confirmed index in the user's record and trims the journal to match. Asset updates do not merge
 * before a first confirmed sync, so the merge tests call Confirmed() first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/LogicException.h"
#include "netlib/sync/BaseUser.h"
#include "netlib/sync/Messages/GiftRewardMessage.h"
#include "netlib/sync/Messages/InGameSyncMessage.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"
#include "netlib/sync/Messages/UpdateAssetOptionByClientMessage.h"

using namespace AppSync;
using namespace AppSync::Messages;
using engine::DateTime;
using engine::DateTimeKind;
using Pallomir::Common::CustomJson;

namespace {

struct Journal : ::testing::Test {
  // Declared before user because the user's clock reads it; members are initialised in this order,
  // so the time is set even if the clock is read while the user is being built.
  DateTime now{2026, 3, 4, 10, 0, 0, DateTimeKind::Utc};
  BaseUser user{"u1", [this] { return now; }};
  std::vector<int64_t> announced;

  void SetUp() override {
    user.Load(Datas::UserData(now));  // fresh install: no files
    // Added after Load, so announced holds only ids that come from the test itself.
    user.Sync->OnAddSyncMessage.Add([this](const SyncMessage& m) { announced.push_back(m.Id); });
  }
  // As after a first confirmed sync, so merging is on.
  void Confirmed() {
    user.Info().LastSyncIndex = 1;
    // The record and the journal each need to be told. With 1 confirmed, the next entry gets id 2.
    user.Sync->LoadCompleted(1);
  }
  UpdateAssetByClientMessage AssetUpdate(int32_t id, int64_t update,
                                         std::optional<std::string> desc = std::nullopt) {
    UpdateAssetByClientMessage m(now);
    m.Asset.Id = id;
    m.Asset.Before = 10;
    m.Asset.Update = update;
    m.Desc = std::move(desc);
    return m;
  }
  UpdateAssetOptionByClientMessage OptionUpdate(int32_t id, DateTime made, std::string options) {
    UpdateAssetOptionByClientMessage m(made);
    m.Id = id;
    m.Options = std::move(options);
    return m;
  }
  const std::vector<std::shared_ptr<SyncMessage>>& Entries() { return user.Sync->ToList(); }
};

TEST_F(Journal, FreshInstallNumbersFromOneAndAnnouncesEach) {
  for (int i = 0; i < 12; ++i) user.AddSyncMessage(SyncType::GiftReward, GiftRewardMessage(now));
  ASSERT_EQ(Entries().size(), 12u);
  EXPECT_EQ(Entries().front()->Id, 1);
  EXPECT_EQ(Entries().back()->Id, 12);
  EXPECT_EQ(announced.size(), 12u);  // the sync component decides which ids send at once
  EXPECT_EQ(Entries().front()->Json, R"({"MakeTime":"2026-03-04 10:00:00","Rewards":[]})");
}

TEST_F(Journal, NothingMergesBeforeTheFirstConfirmedSync) {
  user.AddSyncMessage(SyncType::UpdateAssetByClient, AssetUpdate(5, 1));
  user.AddSyncMessage(SyncType::UpdateAssetByClient, AssetUpdate(5, 2));
  ASSERT_EQ(Entries().size(), 2u);
  // Before a confirmed sync the entries do not carry their asset's id; the last check of the next
  // test shows one that does.
  EXPECT_EQ(Entries()[0]->AssetId, 0);
  EXPECT_EQ(Entries()[1]->AssetId, 0);
}

TEST_F(Journal, RepeatedAssetUpdatesMergeUntilHandedOut) {
  Confirmed();
  user.AddSyncMessage(SyncType::UpdateAssetByClient, AssetUpdate(5, 1, "shop"));
  user.AddSyncMessage(SyncType::UpdateAssetByClient, AssetUpdate(5, 2, "shop"));
  ASSERT_EQ(Entries().size(), 1u);
  // Merging changes an entry that was already announced, so no second announcement is made.
  EXPECT_EQ(announced.size(), 1u);
  auto merged = CustomJson::DeserializeObject<UpdateAssetByClientMessage>(Entries()[0]->Json);
  // The changes add up, 1 + 2 = 3, and so do the counts of merged messages, 1 + 1 = 2, while
  // Before stays at 10.
  EXPECT_EQ(merged.Asset.Update, 3);
  EXPECT_EQ(merged.Asset.Before, 10);
  EXPECT_EQ(merged.OverCount, 2);
  // The merged entry is kept in the plain form: everything written, ISO date-times.
  EXPECT_NE(Entries()[0]->Json.find(R"("MakeTime":"2026-03-04T10:00:00")"), std::string::npos);
  EXPECT_NE(Entries()[0]->Json.find(R"("Desc":"shop")"), std::string::npos);

  user.AddSyncMessage(SyncType::UpdateAssetByClient, AssetUpdate(5, 4, "quest"));
  EXPECT_EQ(Entries().size(), 2u);  // another description: its own entry

  user.Sync->GetMessages(user.Info().LastSyncIndex, 100);  // a request took them
  user.AddSyncMessage(SyncType::UpdateAssetByClient, AssetUpdate(5, 8, "quest"));
  // Asset and description match the second entry, so only its having been handed out keeps the two
  // apart. Changing it now would make the journal differ from what the request carried.
  ASSERT_EQ(Entries().size(), 3u);
  EXPECT_EQ(Entries()[2]->AssetId, 5);
}

TEST_F(Journal, OlderOptionUpdateIsRefusedWithCode5) {
  Confirmed();
  user.AddSyncMessage(SyncType::UpdateAssetOptionByClient, OptionUpdate(5, now, "{\"lv\":1}"));
  try {
    user.AddSyncMessage(SyncType::UpdateAssetOptionByClient,
                        OptionUpdate(5, now.AddSeconds(-2), "{\"lv\":0}"));
    FAIL() << "expected code 5";
  } catch (const LogicException& e) {
    EXPECT_EQ(e.ErrorCode, 5);
    EXPECT_EQ(e.ErrorType, ErrorType::CLIENT_SYNC_TIME_OVER);
    // Times in this text are month first, unlike either JSON form, and both are shown so that the
    // two seconds between them can be seen.
    EXPECT_EQ(e.ErrorMessage,
              "Client Sync Time Over.. NewData(03/04/2026 09:59:58) < LastMessage(03/04/2026 "
              "10:00:00)");
  }
  // The refusal happens before anything is stored: the earlier entry is still the only one.
  ASSERT_EQ(Entries().size(), 1u);

  // Same time and description: the pending entry takes the new options in place.
  const int64_t id = Entries()[0]->Id;
  user.AddSyncMessage(SyncType::UpdateAssetOptionByClient, OptionUpdate(5, now, "{\"lv\":2}"));
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Entries()[0]->Id, id);
  EXPECT_EQ(
      CustomJson::DeserializeObject<UpdateAssetOptionByClientMessage>(Entries()[0]->Json).Options,
      "{\"lv\":2}");
}

TEST_F(Journal, KeepsOneInGameEntryUnderANewId) {
  user.AddGameSyncMessage("{\"save\":1}");
  user.AddSyncMessage(SyncType::GiftReward, GiftRewardMessage(now));
  user.AddGameSyncMessage("{\"save\":2}");
  // Ids 1, 2 and 3 were given out. The second save removes entry 1 and goes to the end as 3,
  // behind the gift with id 2, so only the newest save text is ever pending.
  ASSERT_EQ(Entries().size(), 2u);
  EXPECT_EQ(Entries()[1]->Type, SyncType::InGameSync);
  EXPECT_EQ(Entries()[1]->Id, 3);
  EXPECT_EQ(CustomJson::DeserializeObject<InGameSyncMessage>(Entries()[1]->Json).Data,
            "{\"save\":2}");
}

TEST_F(Journal, OverflowAt2049KeepsTheEntry) {
  for (int i = 0; i < 2048; ++i) user.AddSyncMessage(SyncType::None, nullptr);
  // Cleared so that the check at the end covers only the call that throws.
  announced.clear();
  try {
    user.AddSyncMessage(SyncType::None, nullptr);
    FAIL() << "expected an overflow";
  } catch (const LogicException& e) {
    EXPECT_EQ(e.ErrorCode, 75);
    EXPECT_EQ(e.ErrorMessage, "Over Add Sync Count 2049");
  }
  // The throw comes after the entry is stored and before it is announced. A caller that catches
  // the error still has the message in the journal, though no listener heard of it.
  EXPECT_EQ(Entries().size(), 2049u);
  EXPECT_EQ(Entries().back()->Json, "null");
  EXPECT_TRUE(announced.empty());
  EXPECT_THROW(user.AddSyncMessage(SyncType::None, nullptr), LogicException);
}

TEST_F(Journal, GetMessagesTrimsConfirmedAndMarksHandedOut) {
  for (int i = 0; i < 5; ++i) user.AddSyncMessage(SyncType::GiftReward, GiftRewardMessage(now));
  // Ids 1 and 2 are dropped as confirmed, and at most two of the remaining 3, 4 and 5 are
  // returned. Entry 5 stays behind, not handed out, and SendSyncIndex reads 5.
  auto sent = user.Sync->GetMessages(2, 2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]->Id, 3);
  EXPECT_EQ(Entries().size(), 3u);
  EXPECT_EQ(user.Sync->SendSyncIndex(), 5);

  // An index past every id empties the journal. Nothing is handed out, so SendSyncIndex stays
  // where it was.
  EXPECT_TRUE(user.Sync->GetMessages(9, 10).empty());
  EXPECT_FALSE(user.Sync->Any());
  EXPECT_EQ(user.Sync->SendSyncIndex(), 5);
}

TEST_F(Journal, SyncCompletedRecordsConfirmedIndexAndTrims) {
  for (int i = 0; i < 4; ++i) user.AddSyncMessage(SyncType::GiftReward, GiftRewardMessage(now));
  user.Sync->GetMessages(user.Info().LastSyncIndex, 100);
  // Moved on so that LastSyncDateTime can only match if it is taken at the confirmation.
  now = now.AddMinutes(1);

  EXPECT_TRUE(user.SyncCompleted(3));
  EXPECT_EQ(user.Info().LastSyncIndex, 3);
  EXPECT_EQ(user.Info().LastSyncDateTime, now);
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Entries()[0]->Id, 4);

  // An older confirmation never moves the index back.
  user.SyncCompleted(2);
  EXPECT_EQ(user.Info().LastSyncIndex, 3);

  // A confirmation past every id numbers new entries after it.
  user.SyncCompleted(40);
  EXPECT_FALSE(user.Sync->Any());
  user.AddSyncMessage(SyncType::GiftReward, GiftRewardMessage(now));
  // 40 + 1 = 41. Going on from 5 would give ids at or below the confirmed index, and the next
  // GetMessages would drop them unsent.
  EXPECT_EQ(Entries()[0]->Id, 41);
  // The next request carries only what is new.
  EXPECT_EQ(user.Sync->GetMessages(user.Info().LastSyncIndex, 100).size(), 1u);
}

TEST_F(Journal, LoadCompletedFollowsHighestLoadedOrConfirmedId) {
  // The ids are out of order on purpose: the next number follows the highest, 7 + 1 = 8, not the
  // last one read. After Clear only the confirmed 12 counts, giving 13.
  user.Sync->Deserialize(R"([{"Id":7,"Type":103,"Json":"{}"},{"Id":4,"Type":101,"Json":"{}"}])");
  user.Sync->LoadCompleted(2);
  EXPECT_EQ(user.Sync->NextSyncIndex(), 8);
  user.Sync->Clear();
  user.Sync->LoadCompleted(12);
  EXPECT_EQ(user.Sync->NextSyncIndex(), 13);
}

}  // namespace
