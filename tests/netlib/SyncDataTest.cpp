/*
 * Pins the exact text and the in-memory rules of the sync layer's records, messages and
 * controllers, with no user, files or journal involved. The record and message tests fill an
 * object and compare what CustomJson writes, or read literal text and compare the members, so a
 * renamed key, a moved member or a changed default shows up as a difference. The controller tests
 * call one controller directly and look at its stored values, return values and change events.
 * Where a controller needs the time, it reads a clock that the test moves by hand. Each test
 * builds its own objects, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/MD5Extensions.h"
#include "netlib/sync/Controllers/AdController.h"
#include "netlib/sync/Controllers/InGameController.h"
#include "netlib/sync/Controllers/ValueController.h"
#include "netlib/sync/Datas/AssetData.h"
#include "netlib/sync/Datas/ChangeAssetOptions.h"
#include "netlib/sync/Datas/RewardAssetData.h"
#include "netlib/sync/Datas/RewardAssetDataByClient.h"
#include "netlib/sync/Datas/UserAllData.h"
#include "netlib/sync/Messages/AdViewMessage.h"
#include "netlib/sync/Messages/AttendanceMessage.h"
#include "netlib/sync/Messages/CouponRewardMessage.h"
#include "netlib/sync/Messages/CreateRewardMessage.h"
#include "netlib/sync/Messages/GachaRecvMessage.h"
#include "netlib/sync/Messages/GiftRewardMessage.h"
#include "netlib/sync/Messages/InGameSyncMessage.h"
#include "netlib/sync/Messages/RankingGamePlayMessage.h"
#include "netlib/sync/Messages/RankingRewardMessage.h"
#include "netlib/sync/Messages/ResetCharageMessage.h"
#include "netlib/sync/Messages/ShopBuyMessage.h"
#include "netlib/sync/Messages/SyncFailMessage.h"
#include "netlib/sync/Messages/SyncFlagValue.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"
#include "netlib/sync/Messages/UpdateAssetListByClientMessage.h"
#include "netlib/sync/Messages/UpdateAssetOptionByClientMessage.h"
#include "netlib/sync/Messages/UpdateValueOptionByClientMessage.h"

using namespace AppSync;
using namespace AppSync::Datas;
using namespace AppSync::Messages;
using AppSync::Controllers::AdController;
using AppSync::Controllers::InGameController;
using AppSync::Controllers::ValueController;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using Pallomir::Common::CustomJson;

namespace {

// Clock() hands out a lambda that captures this, so a TestClock has to outlive the controller that
// holds the lambda and must stay at its address. Declaring it before the controller gives that
// order. Assigning to now takes effect the next time the controller reads the clock.
struct TestClock {
  DateTime now{2026, 3, 4, 10, 0, 0, DateTimeKind::Utc};
  UtcClock Clock() {
    return [this] { return now; };
  }
};

struct Option {
  std::string a;
  // The visitor gets each key together with the member it belongs to, and GetOption needs no more
  // than this to fill the type from the options text.
  template <class V>
  void Fields(V& v) {
    v("a", a);
  }
};

TEST(AssetRecords, OptionsSurviveTheDoubleEscapedForm) {
  AssetData asset;
  asset.Id = 12;
  asset.Count = 3;
  asset.Options = R"({"a":"b"})";
  const std::string text = CustomJson::SerializeObject(asset);
  // Two levels of escaping meet here. The quotes in {"a":"b"} are escaped once to make the options
  // text, giving {\"a\":\"b\"}, and writing that as a JSON string escapes both the backslash and
  // the quote, giving \\\" for each. Reading has to undo both levels, or back.Options would keep
  // stray backslashes.
  EXPECT_EQ(text, R"({"Id":12,"Count":3,"Options":"{\\\"a\\\":\\\"b\\\"}"})");
  auto back = CustomJson::DeserializeObject<AssetData>(text);
  EXPECT_EQ(back.Id, 12);
  EXPECT_EQ(back.Count, 3);
  EXPECT_EQ(back.Options, R"({"a":"b"})");
  EXPECT_EQ(back.GetOption<Option>().a, "b");

  // Keys are optional on reading; a count that is not an integer is refused.
  auto partial = CustomJson::DeserializeObject<AssetData>(R"({"Id":4})");
  EXPECT_EQ(partial.Options, "{}");
  EXPECT_THROW(CustomJson::DeserializeObject<AssetData>(R"({"Count":"4"})"), std::runtime_error);
}

TEST(AssetRecords, OptionsEmptyAndSetFromEscapedText) {
  AssetData asset;
  for (const char* empty : {"", "  ", "{}"}) {
    asset.Options = empty;
    EXPECT_TRUE(asset.IsOptionsEmpty()) << "'" << empty << "'";
  }
  // The check looks at the text and does not parse it: blank text and exactly "{}" count as empty,
  // but an empty object with a space inside does not.
  asset.Options = "{ }";
  EXPECT_FALSE(asset.IsOptionsEmpty());
  // SetOption takes text that is still escaped once and stores it unescaped, so {\"lv\":2} becomes
  // {"lv":2}.
  asset.SetOption(R"({\"lv\":2})");
  EXPECT_EQ(asset.Options, R"({"lv":2})");
}

TEST(AssetRecords, RewardTypeTravelsByExactName) {
  RewardAssetData reward;
  reward.Type = RewardAssetType::Gacha;
  reward.Id = 5;
  reward.Count = 1;
  EXPECT_EQ(CustomJson::SerializeObject(reward),
            R"({"Type":"Gacha","Id":5,"Count":1,"Options":"{}"})");
  struct Case {
    const char* json;
    RewardAssetType type;
  };
  // A name has to match in case. A number, bare or quoted, is taken as the enum's value, so 1 and
  // "1" both give Gacha. Text that is neither gives None instead of throwing, and digits inside a
  // word, as in x1, are not picked out.
  for (const auto& c : {Case{R"({"Type":"Gacha"})", RewardAssetType::Gacha},
                        Case{R"({"Type":"gacha"})", RewardAssetType::None},
                        Case{R"({"Type":"1"})", RewardAssetType::Gacha},
                        Case{R"({"Type":1})", RewardAssetType::Gacha},
                        Case{R"({"Type":"x1"})", RewardAssetType::None}}) {
    EXPECT_EQ(CustomJson::DeserializeObject<RewardAssetData>(c.json).Type, c.type) << c.json;
  }
}

TEST(SyncMessages, LibraryFormLeavesOutNullsAndKeepsConstructedDefaults) {
  UpdateAssetByClientMessage m(DateTime(2026, 1, 2, 3, 4, 5, 678, DateTimeKind::Utc));
  m.Asset.Id = 9;
  m.Asset.Update = 2;
  // After is never set here, yet it is written as 2, equal to Update while Before is unset. Before
  // and the description have no key, the 678 milliseconds are dropped from MakeTime, and OverCount
  // shows its constructed value of 1.
  EXPECT_EQ(CustomJson::SerializeObject(m),
            R"({"MakeTime":"2026-01-02 03:04:05","Asset":{"Update":2,"After":2,"Id":9},)"
            R"("OverCount":1})");
  // A default DateTime counts as no time, so MakeTime is left out, while the constructed "{}" of
  // Data is still written.
  EXPECT_EQ(CustomJson::SerializeObject(InGameSyncMessage(DateTime())), R"({"Data":"{}"})");

  SyncFlagValue flags;
  flags.AddFlag(SyncFlag::Login);
  flags.AddFlag(SyncFlag::Force);
  // The flags travel as one number: 20 is binary 10100, Login and Force together. The 33 read
  // below is binary 100001, Create with SyncFail, so the two pairs share no bit.
  EXPECT_EQ(CustomJson::SerializeObject(flags), R"({"_FS":20})");
  EXPECT_FALSE(flags.IsFlag(SyncFlag::Create));
  EXPECT_TRUE(flags.IsFlag(SyncFlag::Force));
  EXPECT_EQ(CustomJson::DeserializeObject<SyncFlagValue>(R"({"_FS":33})").Flag,
            SyncFlag::Create | SyncFlag::SyncFail);
}

// The keys are the protocol's, case included; one filled message of each type.
TEST(SyncMessages, EveryTypeWritesItsProtocolKeys) {
  const DateTime t(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc);
  RewardAssetData reward;
  reward.Id = 1;
  reward.Count = 2;
  ChangeAsset change;
  change.Id = 4;
  change.Update = 1;

  ResetCharageMessage reset(t);
  reset.Assets = {change};
  AttendanceMessage attendance(t);
  attendance.ID = 3;
  attendance.Days = {1, 2};
  attendance.Rewards = {reward};
  UpdateAssetListByClientMessage list(t);
  list.Desc = "d";
  list.Assets = {change};
  UpdateAssetOptionByClientMessage option(t);
  option.Id = 4;
  option.Options = "{}";
  option.Desc = "d";
  UpdateValueOptionByClientMessage value(t);
  value.Id = "k";
  value.Value = "v";
  RankingGamePlayMessage play(t);
  play.RankingID = 1;
  play.SeasonIndex = 2;
  play.Currency = change;
  play.Score = 9;
  play.CustomJsonData = "x";
  GiftRewardMessage gift(t);
  // The largest unsigned 64-bit value. Passing it through a signed integer or a double on the way
  // to the text would change its digits.
  gift.GiftID = 18446744073709551615u;
  RankingRewardMessage ranking(t);
  ranking.RankingID = 1;
  ranking.SeasonIndex = 2;
  CouponRewardMessage coupon(t);
  coupon.coupon = "C0DE";
  GachaRecvMessage gacha(t);
  gacha.GachaUniqueId = 5;
  AdViewMessage ad(t);
  ad.Platform = "aos";
  ad.Id = 3;
  ad.IsCounting = true;
  ad.CoolTimeSec = 30;
  // Built without a time, so its text has no MakeTime. loginKey is written under the key K, and
  // both enums go out as numbers (402 and 55), unlike the reward type, which goes out by name.
  SyncFailMessage fail;
  fail.Id = 8;
  fail.Type = SyncType::GiftReward;
  fail.AssetId = 99;  // memory only
  fail.loginKey = 2;
  fail.Json = "{}";
  fail.ErrorType = ErrorType::ALREADY_RECEIVED;
  fail.ErrorMessage = "dup";

  const std::string time = R"("MakeTime":"2026-01-02 03:04:05")";
  const std::string c = R"({"Update":1,"After":1,"Id":4})";
  struct Case {
    std::string json;
    std::string expected;
  };
  // Empty lists are written as [], as Ads and Shops show for the reset message. The place of
  // Rewards depends on the type: before ID in the attendance message, last in the ad message. The
  // comparison is on whole strings, so that order counts too.
  for (
      const auto& k : std::vector<Case>{
          {CustomJson::SerializeObject(reset),
           "{" + time + R"(,"Assets":[)" + c + R"(],"Ads":[],"Shops":[]})"},
          {CustomJson::SerializeObject(attendance),
           "{" + time +
               R"(,"Rewards":[{"Type":"None","Id":1,"Count":2,"Options":"{}"}],"ID":3,"Days":[1,2]})"},
          {CustomJson::SerializeObject(list), "{" + time + R"(,"Desc":"d","Assets":[)" + c + "]}"},
          {CustomJson::SerializeObject(option),
           "{" + time + R"(,"Id":4,"Options":"{}","Desc":"d"})"},
          {CustomJson::SerializeObject(value), "{" + time + R"(,"Id":"k","Value":"v"})"},
          {CustomJson::SerializeObject(play),
           "{" + time + R"(,"RankingID":1,"SeasonIndex":2,"Currency":)" + c +
               R"(,"Score":9,"Rewards":[],"CustomJsonData":"x"})"},
          {CustomJson::SerializeObject(ShopBuyMessage(t)), "{" + time + "}"},
          {CustomJson::SerializeObject(CreateRewardMessage(t)), "{" + time + R"(,"Rewards":[]})"},
          {CustomJson::SerializeObject(gift),
           "{" + time + R"(,"Rewards":[],"GiftID":18446744073709551615})"},
          {CustomJson::SerializeObject(ranking),
           "{" + time + R"(,"Rewards":[],"RankingID":1,"SeasonIndex":2})"},
          {CustomJson::SerializeObject(coupon), "{" + time + R"(,"Rewards":[],"coupon":"C0DE"})"},
          {CustomJson::SerializeObject(gacha), "{" + time + R"(,"GachaUniqueId":5})"},
          {CustomJson::SerializeObject(ad),
           "{" + time +
               R"(,"Platform":"aos","Id":3,"IsCounting":true,"CoolTimeSec":30,"Rewards":[]})"},
          {CustomJson::SerializeObject(fail),
           R"({"Id":8,"Type":402,"K":2,"Json":"{}","ErrorType":55,"ErrorMessage":"dup"})"},
      }) {
    EXPECT_EQ(k.json, k.expected);
  }
}

TEST(SyncRecords, ServerCopyAndRuleRecordsRead) {
  auto all = CustomJson::DeserializeObject<UserAllData>(
      R"({"UserData":{"UniqueId":"u","UID":3,"LastSyncDateTime":"2026-01-02 03:04:05"},)"
      R"("Datas":[{"Name":"assets","Json":"[]"}]})");
  ASSERT_NE(all.UserData, nullptr);
  EXPECT_EQ(all.UserData->UID, 3);
  EXPECT_EQ(all.UserData->LastSyncDateTime, DateTime(2026, 1, 2, 3, 4, 5));
  ASSERT_EQ(all.Datas.size(), 1u);
  EXPECT_EQ(all.Datas[0].Name, "assets");
  // A copy without the UserData key gives a null pointer and not a default record, so a caller can
  // tell "no record sent" from "an empty record sent".
  EXPECT_EQ(CustomJson::DeserializeObject<UserAllData>(R"({"Datas":[]})").UserData, nullptr);

  auto byClient =
      CustomJson::DeserializeObject<RewardAssetDataByClient>(R"({"assetId":7,"update":-5})");
  EXPECT_EQ(byClient.assetId, 7);
  EXPECT_EQ(byClient.update, -5);

  // An error number the enum has no name for is kept as it is, neither refused nor replaced by a
  // default, so the cast gives 9999 back.
  auto refused = CustomJson::DeserializeObject<SyncFailMessage>(
      R"({"Id":3,"Type":101,"Json":"{}","ErrorType":9999,"ErrorMessage":"newer"})");
  EXPECT_EQ(static_cast<int32_t>(refused.ErrorType), 9999);  // a newer server's code
  EXPECT_EQ(refused.Type, SyncType::UpdateAssetByClient);
  EXPECT_EQ(refused.ErrorMessage, "newer");

  ChangeAssetOptions options;
  options.Asset.Id = 2;
  options.SyncType = SyncType::UpdateAssetOptionByClient;
  options.AfterOptions = "{}";
  // SyncType is written as a number, and Count appears although it is zero.
  EXPECT_EQ(CustomJson::SerializeObject(options),
            R"({"Asset":{"Id":2,"Count":0,"Options":"{}"},"SyncType":102,"AfterOptions":"{}"})");
}

TEST(AdControllerTest, ViewCountsAndSetsCoolDown) {
  AdController ads;
  std::vector<ChangeAsset> changes;
  ads.OnChange.Add([&](const ChangeAsset& c) { changes.push_back(c); });
  DateTime first(2026, 3, 4, 10, 0, 0, DateTimeKind::Utc);
  ads.View(3, first, 30);
  ads.View(3, first.AddSeconds(100), 30);
  std::shared_ptr<AdData> ad;
  ASSERT_TRUE(ads.TryGetValue(3, ad));
  EXPECT_EQ(ad->Count, 2);
  // The cool-down runs from the time of the latest view and is not added to the earlier end: 100 +
  // 30 = 130 seconds after the first view, not 30 + 30.
  EXPECT_EQ(ad->NextTime, first.AddSeconds(130));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].Before, 1);
  EXPECT_EQ(changes[1].Update, 1);
  EXPECT_EQ(changes[1].SyncType, SyncType::AdView);
}

TEST(ValueControllerTest, IntegerValuesAndOneTimePurchases) {
  TestClock clock;
  ValueController values(clock.Clock());
  // A key that does not exist yet starts from zero, so two additions of 5 give 10.
  values.AddValue("k", 5);
  values.AddValue("k", 5);
  int32_t n = 0;
  ASSERT_TRUE(values.TryGetValueNum("k", n));
  EXPECT_EQ(n, 10);

  values.SetValue("s", std::string("abc"));
  // Adding to text that is not an integer leaves the text alone.
  values.AddValue("s", 5);
  std::shared_ptr<ValueData> s;
  ASSERT_TRUE(values.TryGetValue("s", s));
  EXPECT_EQ(s->value, "abc");
  // n still holds 10 from the earlier read. A failed read sets it to 0, so a caller cannot go on
  // with an old number by mistake.
  EXPECT_FALSE(values.TryGetValueNum("s", n));
  EXPECT_EQ(n, 0);

  // The enum overload stores under the member's name, which makes that name part of the stored
  // data: the lookup by the string "Attendance" finds the same entry.
  values.SetValue(ValueDataType::Attendance, 3);
  EXPECT_TRUE(values.Exists(ValueDataType::Attendance));
  ASSERT_TRUE(values.TryGetValue("Attendance", s));
  EXPECT_EQ(s->value, "3");

  // A purchase is the value "1" under "shop_" plus the id. Finding it there is what makes the
  // second call return false.
  EXPECT_TRUE(values.AddOneTimePurchase(7));
  EXPECT_FALSE(values.AddOneTimePurchase(7));
  EXPECT_TRUE(values.IsOneTimePurchased(7));
  ASSERT_TRUE(values.TryGetValue("shop_7", s));
  EXPECT_EQ(s->value, "1");
}

TEST(ValueControllerTest, GenericTryParseTable) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // The whole text must be one signed 32-bit integer with at most one sign. 2147483648 is one
  // above the largest such value and is refused, not wrapped.
  for (const auto& c : {Case{"42", true, 42}, Case{"-7", true, -7}, Case{"+7", true, 7},
                        Case{"", false, 0}, Case{" 1", false, 0}, Case{"1.5", false, 0},
                        Case{"2147483648", false, 0}, Case{"+-1", false, 0}}) {
    // Starts at 99 so that a refusal which leaves the output untouched would fail: the rule is
    // that a failed parse writes 0.
    int32_t v = 99;
    EXPECT_EQ(ValueController::GenericTryParse(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(ValueControllerTest, VipPassExtendsInMinutesAndEndsInclusive) {
  TestClock clock;
  ValueController values(clock.Clock());
  const DateTime start = clock.now;
  EXPECT_FALSE(values.IsVipPassActived());
  EXPECT_TRUE(values.AddVipPass(60));
  EXPECT_TRUE(values.AddVipPass(60));  // active: the end moves further
  std::shared_ptr<ValueData> pass;
  // The pointer refers to the controller's own entry, which later extensions change in place. The
  // last check of this test reads the new end through it without another lookup.
  ASSERT_TRUE(values.TryGetValue(ValueDataType::VipPass, pass));
  EXPECT_EQ(pass->value, "pass");
  EXPECT_EQ(*pass->update_date, start.AddMinutes(120));

  // At exactly the end the pass still counts as active, with zero time left. Zero remaining
  // therefore does not mean expired; the return value decides.
  clock.now = start.AddMinutes(120);
  EXPECT_TRUE(values.IsVipPassActived());
  TimeSpan remain;
  EXPECT_TRUE(values.TryGetVipPassRemainTime(remain));
  EXPECT_EQ(remain, TimeSpan::Zero);

  clock.now = start.AddMinutes(121);
  EXPECT_FALSE(values.IsVipPassActived());
  EXPECT_FALSE(values.TryGetVipPassRemainTime(remain));
  values.AddVipPass(60);  // expired: counted from now
  // 121 + 60 = 181. Extending from the old end would have given 180, so the odd minute tells the
  // two cases apart.
  EXPECT_EQ(*pass->update_date, start.AddMinutes(181));
}

TEST(InGameControllerTest, TakesOnlyChangedLongEnoughText) {
  TestClock clock;
  InGameController game(clock.Clock());
  // Loading empty text keeps two views apart: Serialize gives "{}" so that the written form is an
  // object, while ToData and the hash stay with the empty text.
  game.Deserialize("");
  EXPECT_EQ(game.Serialize(), "{}");
  EXPECT_EQ(game.ToData(), "");
  EXPECT_EQ(game.DataHash(), Pallomir::Common::MD5Extensions::GetHash(""));

  // Four characters against a minimum of 5, so the text is refused; the seven characters of
  // {"a":1} on the next line pass.
  EXPECT_FALSE(game.ChangeSyncData("abcd", 5));
  EXPECT_TRUE(game.ChangeSyncData(R"({"a":1})", 5));
  EXPECT_EQ(game.Data()->UpdateTime, clock.now);
  EXPECT_FALSE(game.ChangeSyncData(R"({"a":1})", 5));
  EXPECT_EQ(game.Serialize(), R"({"a":1})");

  game.Deserialize("not json at all");  // kept as it stands
  EXPECT_EQ(game.ToData(), "not json at all");
  // The loaded text is what a change is compared with. These 15 characters are long enough, so the
  // refusal comes from their being the same.
  EXPECT_FALSE(game.ChangeSyncData("not json at all", 5));
}

}  // namespace
