/*
 * Checks the rules a user object applies to assets, ads, shop purchases and timed resets. The
 * tables are parsed from JSON text in this code, and the user asks a callback for the time, so a
 * test moves the calendar by assigning to now. A change shows up in two places, the user's counts
 * and the Sync journal of typed JSON messages, and the tests compare both. Resets need tables that
 * have finished loading, which the fixture arranges before it creates the user.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DateTime.h"
#include "netlib/app/ClientUser.h"
#include "netlib/app/Stub.h"
#include "netlib/app/Table.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/LogicException.h"
#include "netlib/sync/Messages/ResetCharageMessage.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"

using App::ClientUser;
using AppSync::ErrorType;
using AppSync::Messages::SyncType;
using engine::DateTime;
using engine::DateTimeKind;
using Pallomir::Common::CustomJson;

namespace {

// Asset 1 tops up daily to 5, asset 2 weekly to 3, asset 3 monthly to 1; asset 10
// stacks to 10, asset 20 is kept in the game, asset 30 stays at zero.
constexpr const char* kAssets = R"([
  {"id":1,"reset_type":"DAILY","reset_value":5},
  {"id":2,"reset_type":"WEEKLY","reset_value":3},
  {"id":3,"reset_type":"MONTHLY","reset_value":1},
  {"id":10,"stack_limit":10},
  {"id":20,"is_ingame":true},
  {"id":30,"not_zero_remove":true},
  {"id":40}
])";
// Ad 1 may be viewed three times a day with 60 s between views. Ad 2 has a reset value of 0, which
// means no limit.
constexpr const char* kAds = R"([
  {"id":1,"reset_type":"DAILY","reset_value":3,"cooltime_sec":60},
  {"id":2,"reset_value":0,"cooltime_sec":60}
])";
// Row 1 can be bought once ever, row 2 twice a week, and row 3 has no limit and is paid with
// in-game asset 20. The first two cost 100 of asset 40.
constexpr const char* kShops = R"([
  {"id":1,"is_one_time_purchase":true,"buy_asset":40,"buy_asset_price":100,"reset_value":1},
  {"id":2,"buy_asset":40,"buy_asset_price":100,"reset_value":2,"reset_type":"WEEKLY"},
  {"id":3,"buy_asset":20,"buy_asset_price":100}
])";

// The user works on the fixture's tables themselves, so parsing a table again in a test changes
// the rules for the existing user. It is declared after them and is therefore destroyed before
// them.
struct Rules : ::testing::Test {
  // A Monday.
  DateTime now{2025, 3, 10, 9, 0, 0, DateTimeKind::Utc};
  App::Table tables;
  std::unique_ptr<ClientUser> user;

  // Tests with a list of cases call this again for each case to get a new user without counts or
  // journal.
  void SetUp() override {
    tables.OnParse("BT_ASSET", kAssets);
    tables.OnParse("BT_AD", kAds);
    tables.OnParse("BT_SHOP", kShops);
    // An empty cache that matches an empty server completes at once.
    tables.OnVersionCheckSimple(App::TableVersionCheckSimpleNotify{});
    ASSERT_TRUE(tables.LoadCompleted());
    // The callback reads now at each call, so a later assignment takes effect without building the
    // user again.
    user = std::make_unique<ClientUser>(
        "u1", [this] { return now; }, tables, nullptr);
  }

  int64_t Count(int32_t id) { return user->Asset->GetCount(id); }
  // Adds to the count, it does not set it. It goes straight to the asset store, past the stack
  // limit and the other rules of UpdateAsset, and then empties the journal so that later entries
  // come from the action under test.
  void Give(int32_t id, int64_t count) {
    user->Asset->Update(id, count, SyncType::None);
    user->Sync->Clear();
  }
  std::vector<std::shared_ptr<AppSync::Messages::SyncMessage>>& Journal() {
    return user->Sync->ToList();
  }
  // Decodes the newest journal entry, so call it before anything else is journalled.
  AppSync::Messages::ResetCharageMessage LastReset() {
    EXPECT_FALSE(Journal().empty());
    EXPECT_EQ(Journal().back()->Type, SyncType::ResetCharge);
    return CustomJson::DeserializeObject<AppSync::Messages::ResetCharageMessage>(
        Journal().back()->Json);
  }
  // Pretends the last reset happened at the given time. SetValue makes sure the record exists, and
  // the shared pointer then changes the date of the stored record itself. CheckResets compares
  // that date with now.
  void LastResetOn(DateTime when) {
    user->Value->SetValue(AppSync::Datas::ValueDataType::ResetChargeDate, "");
    std::shared_ptr<AppSync::Datas::ValueData> stamp;
    user->Value->TryGetValue(AppSync::Datas::ValueDataType::ResetChargeDate, stamp);
    stamp->update_date = when;
  }
};

TEST_F(Rules, DailyResetTopsUpOnceADay) {
  Give(1, 3);
  std::vector<std::tuple<bool, bool, bool>> resets;
  user->OnResetDay([&](bool d, bool w, bool m) { resets.emplace_back(d, w, m); });

  // This user has no reset date yet, so the first check counts as due.
  user->CheckResets();
  auto first = LastReset();
  ASSERT_FALSE(first.Assets.empty());
  EXPECT_EQ(first.Assets[0].Id, 1);
  EXPECT_EQ(first.Assets[0].Before, 3);
  // The journal holds the difference and not the new count: from 3 up to the reset value 5 is 2.
  EXPECT_EQ(first.Assets[0].Update, 2);
  EXPECT_EQ(Count(1), 5);
  EXPECT_EQ(resets.size(), 1u);

  // Later the same UTC day nothing happens and nothing is journalled.
  size_t entries = Journal().size();
  // From 09:00 to 23:00 on the same date, the latest hour that still belongs to this day.
  now = now.AddHours(14);
  user->CheckResets();
  EXPECT_EQ(Journal().size(), entries);
  EXPECT_EQ(resets.size(), 1u);

  // A count already above the reset value is left alone the next day.
  user->Asset->Update(1, 2, SyncType::None);
  now = now.AddDays(1);
  user->CheckResets();
  for (const auto& change : LastReset().Assets) EXPECT_NE(change.Id, 1);
  // The 5 from the first reset plus the 2 added by hand; a reset tops up but does not cut down.
  EXPECT_EQ(Count(1), 7);
}

TEST_F(Rules, CheckResetsWaitsForTheTables) {
  // This table has had no version check, so its loading is not complete.
  App::Table empty;
  ClientUser early(
      "u2", [this] { return now; }, empty, nullptr);
  early.CheckResets();
  EXPECT_EQ(early.Sync->Count(), 0u);
  // No reset date may be written here. Otherwise the day would count as done and its top-up would
  // be lost when the tables arrive later.
  EXPECT_FALSE(early.Value->Exists(AppSync::Datas::ValueDataType::ResetChargeDate));
}

TEST_F(Rules, WeeklyAndMonthlyResetsFollowTheCalendar) {
  struct Case {
    const char* what;
    DateTime last, now;
    bool asset2, asset3;
  };
  // Dates are compared, not elapsed hours: from 20:00 on Sunday to 01:00 on Monday is five hours,
  // yet it is a new day and a new week. Both year-end dates lie in the week that began on Monday
  // 30 December 2024, so the weekly asset is not due there.
  const Case cases[] = {
      {"Sunday to Monday: a new week", DateTime(2025, 3, 9, 20, 0, 0, DateTimeKind::Utc),
       DateTime(2025, 3, 10, 1, 0, 0, DateTimeKind::Utc), true, false},
      {"Monday to Tuesday: the same week", DateTime(2025, 3, 10, 1, 0, 0, DateTimeKind::Utc),
       DateTime(2025, 3, 11, 1, 0, 0, DateTimeKind::Utc), false, false},
      {"31 January to 1 February: a new month", DateTime(2025, 1, 31, 20, 0, 0, DateTimeKind::Utc),
       DateTime(2025, 2, 1, 1, 0, 0, DateTimeKind::Utc), false, true},
      {"New Year's Eve to New Year's Day (a Wednesday)",
       DateTime(2024, 12, 31, 20, 0, 0, DateTimeKind::Utc),
       DateTime(2025, 1, 1, 1, 0, 0, DateTimeKind::Utc), false, true},
      {"New Year's Day to the day after: nothing but the daily",
       DateTime(2025, 1, 1, 1, 0, 0, DateTimeKind::Utc),
       DateTime(2025, 1, 2, 1, 0, 0, DateTimeKind::Utc), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new user starts with zero counts, so what one case topped up cannot hide a reset that is
    // due in the next.
    SetUp();
    LastResetOn(c.last);
    now = c.now;
    std::tuple<bool, bool, bool> flags;
    user->OnResetDay([&](bool d, bool w, bool m) { flags = {d, w, m}; });
    user->CheckResets();
    auto reset = LastReset();
    // The counts start at zero, below the reset values of assets 1 to 3, so an asset that is due
    // must appear in the message and an absent one was not reset.
    auto has = [&](int32_t id) {
      for (const auto& a : reset.Assets) {
        if (a.Id == id) return true;
      }
      return false;
    };
    EXPECT_TRUE(has(1));
    EXPECT_EQ(has(2), c.asset2);
    EXPECT_EQ(has(3), c.asset3);
    // The listener gets the daily, weekly and monthly flags in that order. The daily one is true
    // in all rows because each crosses midnight.
    EXPECT_EQ(flags, std::make_tuple(true, c.asset2, c.asset3));
  }
}

TEST_F(Rules, ResetsEmptyAdAndShopCountsThatAreDue) {
  // View records a view without asking whether it is allowed, so the second one counts although
  // the first is still cooling down.
  user->Ad->View(1, now, 60);
  user->Ad->View(1, now, 60);
  user->Shop->Update(2, 1, SyncType::ShopBuy);
  user->Sync->Clear();
  LastResetOn(now.AddDays(-7));  // the Monday before: the weekly shop row is due too
  user->CheckResets();
  auto reset = LastReset();
  ASSERT_EQ(reset.Ads.size(), 1u);
  EXPECT_EQ(reset.Ads[0].Before, 2);
  // Ads and shop rows are reset by taking their whole count away: 2 - 2 = 0, after which the
  // record itself is gone.
  EXPECT_EQ(reset.Ads[0].Update, -2);
  ASSERT_EQ(reset.Shops.size(), 1u);
  EXPECT_EQ(reset.Shops[0].Id, 2);
  EXPECT_FALSE(user->Ad->Exists(1));
  EXPECT_FALSE(user->Shop->Exists(2));
}

// A broken row must not stop the other resets, nor change an asset without a journal
// entry that says so.
TEST_F(Rules, ABrokenResetRowIsSkippedAndTheRestStillResets) {
  // Replaces the asset table. The broken row stands first, so a reset that stopped at it would
  // never reach asset 1.
  tables.OnParse("BT_ASSET", R"([
    {"id":5,"reset_type":"DAILY","reset_value":-4},
    {"id":1,"reset_type":"DAILY","reset_value":5}
  ])");
  Give(5, 1);
  user->CheckResets();
  auto reset = LastReset();
  ASSERT_EQ(reset.Assets.size(), 1u);
  EXPECT_EQ(reset.Assets[0].Id, 1);
  // The count is as it was given and the message does not mention asset 5, so the journal and the
  // counts still agree.
  EXPECT_EQ(Count(5), 1);
  EXPECT_EQ(Count(1), 5);
}

TEST_F(Rules, AdViewCodesInOrder) {
  EXPECT_EQ(user->IsAdView(99), 1);  // no row
  EXPECT_EQ(user->IsAdView(1), 0);   // never viewed
  user->Ad->View(1, now, 60);
  EXPECT_EQ(user->IsAdView(1), 700);  // cooling down
  EXPECT_NEAR(user->GetAdRestTime(1), 60.0f, 0.01f);
  // One second past the 60 s cooldown.
  now = now.AddSeconds(61);
  EXPECT_EQ(user->IsAdView(1), 0);
  EXPECT_EQ(user->GetAdRestTime(1), 0.0f);
  // With a cooldown of 0 only the limit is left to refuse the ad: one earlier view plus these two
  // makes 3.
  user->Ad->View(1, now, 0);
  user->Ad->View(1, now, 0);
  EXPECT_EQ(user->IsAdView(1), 102);  // reset value 3 reached

  // No limit: free to view even while cooling down.
  user->Ad->View(2, now, 60);
  EXPECT_EQ(user->IsAdView(2), 0);
}

TEST_F(Rules, ShopBuyCodesInOrder) {
  EXPECT_EQ(user->IsShopBuy(99), 1);
  EXPECT_EQ(user->IsShopBuy(1), 100);  // price asset 40 short
  Give(40, 100);
  EXPECT_EQ(user->IsShopBuy(1), 0);
  // Records the purchase without taking payment, which is why the price is removed by hand below.
  user->Shop->Update(1, 1, SyncType::ShopBuy);
  // Bought once: refused before the price or limit are looked at.
  user->Asset->Update(40, -100, SyncType::None);
  EXPECT_EQ(user->IsShopBuy(1), 303);

  Give(40, 100);
  // One purchase of the two allowed each week, so one remains.
  user->Shop->Update(2, 1, SyncType::ShopBuy);
  EXPECT_EQ(user->IsShopBuy(2), 0);
  EXPECT_EQ(user->GetShopRemainCount(2), 1);
  user->Shop->Update(2, 1, SyncType::ShopBuy);
  // Asset 40 still holds 100, enough for the price, so 102 can only come from the limit.
  EXPECT_EQ(user->IsShopBuy(2), 102);
  EXPECT_EQ(user->GetShopRemainCount(2), 0);
  EXPECT_EQ(user->GetShopBuyCount(2), 2);

  // Paid with an in-game asset: the game, not the library, checks the price.
  EXPECT_EQ(user->IsShopBuy(3), 0);
  // A row without a reset value has no limit, which is reported as the largest 32-bit integer.
  EXPECT_EQ(user->GetShopRemainCount(3), 2147483647);
  // Caught by hand because the test looks inside the exception: its parameter carries the id of
  // the missing row.
  try {
    user->GetShopRemainCount(99);
    FAIL() << "no row must throw";
  } catch (const AppSync::LogicException& e) {
    EXPECT_EQ(e.ErrorType, ErrorType::NOT_ENOUGH);
    EXPECT_EQ(e.ErrorParam1, 99);
  }
}

TEST_F(Rules, ServerSideRulesDoNotCheckThePrice) {
  App::CommonUser server(
      false, "u1", [this] { return now; }, tables);
  // Row 1 costs 100 of asset 40 and this user has none, yet the answer is 0; the client user gives
  // 100 in the same state.
  EXPECT_EQ(server.IsShopBuy(1), 0);
}

TEST_F(Rules, StackLimitClampsIncreases) {
  struct Case {
    int64_t start;
    int64_t after;
  };
  // 8 + 5 = 13 is cut to 10, a full stack stays at 10, and a count already above the limit comes
  // down to it. The start of 12 is possible because Give does not apply the limit.
  for (const Case c : {Case{8, 10}, Case{10, 10}, Case{12, 10}}) {
    SCOPED_TRACE(c.start);
    SetUp();
    Give(10, c.start);
    EXPECT_TRUE(user->UpdateAsset(10, 5, SyncType::UpdateAssetByClient));
    EXPECT_EQ(Count(10), c.after);
  }
  EXPECT_FALSE(user->UpdateAsset(99, 5, SyncType::None));  // no row
  EXPECT_FALSE(user->UpdateAsset(10, 0, SyncType::None));
  // The result is true although nothing changes: the game keeps this asset itself, so its change
  // is accepted but not counted here. False is for a missing row or a change of 0.
  EXPECT_TRUE(user->UpdateAsset(20, 5, SyncType::None));  // in-game: untouched
  EXPECT_EQ(Count(20), 0);
}

TEST_F(Rules, AssetsAtZeroGoUnlessTheirRowKeepsThem) {
  Give(30, 2);
  Give(40, 2);
  user->UpdateAsset(30, -2, SyncType::None);
  user->UpdateAsset(40, -2, SyncType::None);
  // Both counts fall from 2 to 0. Asset 30 has not_zero_remove set and keeps its record, while
  // asset 40 loses it.
  EXPECT_TRUE(user->Asset->Exists(30));
  EXPECT_FALSE(user->Asset->Exists(40));
}

TEST_F(Rules, ClientChangesClampAtZeroAndMerge) {
  Give(40, 30);
  user->UpdateAssetByClient(40, -50, "spend");
  ASSERT_EQ(Journal().size(), 1u);
  auto message = CustomJson::DeserializeObject<AppSync::Messages::UpdateAssetByClientMessage>(
      Journal()[0]->Json);
  // Only 30 were there to spend, so the journal records the -30 that was applied and not the -50
  // that was asked for.
  EXPECT_EQ(message.Asset.Update, -30);
  EXPECT_EQ(message.Asset.Before, 30);
  EXPECT_EQ(Count(40), 0);

  user->Sync->Clear();
  // Asset 41 appears twice and merges into one change of 3 + 4 = 7. Asset 20 is an in-game one and
  // is left out, so a single message remains.
  std::vector<AppSync::Datas::RewardAssetDataByClient> list = {{41, 3}, {20, 9}, {41, 4}};
  // Asset 41 is not among the fixture's rows and needs one before it can be changed.
  tables.OnParse("BT_ASSET", R"([{"id":41},{"id":20,"is_ingame":true}])");
  user->UpdateAssetListByClient(list, "reward");
  ASSERT_EQ(Journal().size(), 1u);
  EXPECT_EQ(Journal()[0]->Type, SyncType::UpdateAssetByClient);
  message = CustomJson::DeserializeObject<AppSync::Messages::UpdateAssetByClientMessage>(
      Journal()[0]->Json);
  EXPECT_EQ(message.Asset.Id, 41);
  EXPECT_EQ(message.Asset.Update, 7);
  EXPECT_EQ(Count(41), 7);
}

// Fields gives the JSON code each member with its name, which is how a skin of 2 becomes
// {"skin":2}.
struct Options {
  int32_t skin = 0;
  template <class V>
  void Fields(V& v) {
    v("skin", skin);
  }
};

TEST_F(Rules, OptionChangesNeedTheAsset) {
  EXPECT_THROW(user->UpdateAssetOptionByClient(40, Options{2}, "skin"), AppSync::LogicException);
  // The user must hold the asset before its options can change. Give also empties the journal, so
  // the single entry below belongs to the change that succeeded.
  Give(40, 1);
  std::string seen;
  user->OnChangeAssetOptions.Add(
      [&](const AppSync::Datas::ChangeAssetOptions& c) { seen = c.AfterOptions.value_or(""); });
  user->UpdateAssetOptionByClient(40, Options{2}, "skin");
  EXPECT_EQ(seen, R"({"skin":2})");
  ASSERT_EQ(Journal().size(), 1u);
  EXPECT_EQ(Journal()[0]->Type, SyncType::UpdateAssetOptionByClient);
}

TEST_F(Rules, AttendanceRecords) {
  auto fresh = user->FindAttendance(7);
  EXPECT_EQ(fresh->Id, "Attendance_7");
  EXPECT_EQ(fresh->value, "0");
  // A record that did not exist is dated one day back, so the attendance of today is still open.
  EXPECT_EQ(fresh->update_date, now.AddDays(-1));
  user->ChangeAttendance(7, 3, now);
  // The count is kept as text, so the 3 passed in comes back as "3".
  EXPECT_EQ(user->FindAttendance(7)->value, "3");
  EXPECT_EQ(user->FindAttendance(7)->update_date, now);
}

TEST_F(Rules, GachaRepliesOfTheStub) {
  App::Stub stub;
  Give(41, 0);
  tables.OnParse("BT_ASSET", R"([{"id":41}])");
  // A second user, connected to the stub; the fixture's own user was built without one.
  auto client = std::make_unique<ClientUser>(
      "u3", [this] { return now; }, tables, &stub);
  std::vector<int64_t> seen;
  client->OnGachaApi.Add(
      [&](int64_t id, const std::vector<AppSync::Datas::CountData>&) { seen.push_back(id); });

  auto reply = std::make_shared<App::GachaApiNotfy>();
  reply->GachaUniqueId = 55;
  reply->ServerReward = true;
  AppSync::Datas::CountData reward;
  reward.Id = 41;
  reward.Count = 4;
  reply->Rewards.push_back(reward);
  // One reply has three effects: listeners hear id 55, asset 41 goes up by 4, and the journal gets
  // a single GachaRecv entry.
  stub.OnGachaApi.Invoke(reply);
  EXPECT_EQ(seen, std::vector<int64_t>{55});
  EXPECT_EQ(client->Asset->GetCount(41), 4);
  ASSERT_EQ(client->Sync->Count(), 1u);
  EXPECT_EQ(client->Sync->ToList()[0]->Type, SyncType::GachaRecv);

  // A user that has gone no longer hears the stub.
  client.reset();
  EXPECT_NO_THROW(stub.OnGachaApi.Invoke(reply));
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Rules, GiftAndRankingRewardsAreJournalled) {
  App::GiftData gift;
  gift.gift_id = 900;
  // The gift carries no rewards, and it is journalled all the same.
  EXPECT_EQ(user->GiftReward(gift).GiftID, 900u);
  EXPECT_EQ(Journal().back()->Type, SyncType::GiftReward);

  App::RankingBeforeSeason season;
  season.SeasonIndex = 4;
  AppSync::Datas::RewardAssetData reward;
  reward.Id = 40;
  reward.Count = 6;
  season.Rewards.push_back(reward);
  // The season's rewards are added to the counts as well as journalled, so asset 40 rises from 0
  // to 6.
  auto message = user->RankingReward(12, season);
  EXPECT_EQ(message.SeasonIndex, 4);
  EXPECT_EQ(Count(40), 6);
  EXPECT_EQ(Journal().back()->Type, SyncType::RankingReward);
}

}  // namespace
