/*
 * Pins what SaveJson::ToJson writes: records built in memory or parsed from a literal are turned
 * into text, compared with expected strings, and often read back through FromJson to show what
 * survives. The fixture holds the clock at 2026-12-27T12:34:56.789Z and the culture at en-US,
 * which is why time stamps and the option language can stand as literals. NewPlayer builds the
 * shared starting save and has to be called from a test body, after SetUp, because the records and
 * resets take their times from that clock. Tests that need another day or language replace the
 * clock or culture midway, and TearDown clears both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "SaveFixture.h"
#include "core/CustomNumeric.h"
#include "core/Decimal.h"
#include "data/AdBoostData.h"
#include "data/All_Data.h"
#include "data/AuthData.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/ResetManager.h"
#include "data/SaveJson.h"
#include "data/Toy_Data.h"
#include "data/UserSpecialShop.h"
#include "engine/TimeSpan.h"

using namespace game;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

// The new player as the data manager makes it: location 1, stage 1, no money, and the
// three daily records each reset once through its holder.
All_Data NewPlayer() {
  All_Data all;
  all.user = std::make_shared<User_Data>();
  all.option = std::make_shared<Option_Data>();
  User_Data& user = *all.user;
  user.localNum = 1;
  user.stageNum = 1;
  // A fresh User_Data has null money, which is written as "CN":null and then refused by the
  // reader, so a usable new player needs this object.
  user.currentMoney = std::make_shared<CustomNumeric>();
  // The holder resets the record it was given in place and GetData returns that same record, so
  // the lists below share ownership of the reset objects after the holders are gone.
  ResetManager<RShopBag> bag(std::make_shared<RShopBag>());
  ResetManager<RBusinessTrip> trip(std::make_shared<RBusinessTrip>());
  ResetManager<UserSpecialShop> shop(std::make_shared<UserSpecialShop>());
  bag.ResetDailyData();
  trip.ResetDailyData();
  shop.ResetDailyData();
  // This order becomes the array order in the text. The golden string and the index checks expect
  // bag, trip, shop.
  user.listDailyData->push_back(bag.GetData());
  user.listDailyData->push_back(trip.GetData());
  user.listDailyData->push_back(shop.GetData());
  user.currentVersion = "0.1.0";
  return all;
}

}  // namespace

class SaveModel : public SaveFixture {};

TEST_F(SaveModel, NewPlayerIsWrittenExactly) {
  // Comparing the whole text pins key order, spacing and the form of each default. The bag's time
  // is the clock minus fifteen minutes, 12:34:56.789 to 12:19:56.789, and the shop's day is the
  // clock cut to midnight. Unset dates have no Z because their kind is Unspecified.
  const std::string golden =
      R"({"user":{"LN":1,"SN":1,"TS":0,"CN":"0","CG":0,"FD":[],"AD":null,"TD":[],"CS":[],)"
      R"("UD":[],"SB":[],"PC":0,"HC":{"CI":0,"ET":"0001-01-01T00:00:00",)"
      R"("CT":"0001-01-01T00:00:00","CS":null,"CO":0},"EF":[],"PB":[],"PS":[],)"
      R"("DR":[{"FC":1,"AC":3,"PT":"2026-12-27T12:19:56.789Z"},{"TR":false},)"
      R"({"LS":null,"DT":"2026-12-27T00:00:00Z","AD":false}],"AS":false,"RB":false,)"
      R"("LA":"2026-12-27T12:34:56.789Z","CT":"0001-01-01T00:00:00","RG":0,)"
      R"("RT":"0001-01-01T00:00:00","YS":false,"VS":"0.1.0"},)"
      R"("option":{"VR":true,"EF":true,"SD":true,"QS":false,"PS":true,"LG":"en"}})";
  const All_Data player = NewPlayer();
  EXPECT_EQ(SaveJson::ToJson(player), golden);

  // Read back: the absent ad list stays absent, the empty lists stay empty lists.
  const All_Data back = SaveJson::FromJson<All_Data>(golden);
  ASSERT_TRUE(back.user && back.option);
  EXPECT_EQ(back.user->listAdData, nullptr);
  ASSERT_NE(back.user->listFoodData, nullptr);
  EXPECT_TRUE(back.user->listFoodData->empty());
  EXPECT_EQ(back.user->helpCharacter->costumes, nullptr);
  // Kind needs its own check, since DateTime equality compares ticks and would accept a lost UTC
  // mark.
  EXPECT_EQ(back.user->lastActiveTime.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(back.user->confirmTime, DateTime::MinValue);
  EXPECT_EQ(back.user->confirmTime.Kind(), DateTimeKind::Unspecified);
  ASSERT_EQ(back.user->listDailyData->size(), 3u);
  // Elements carry no type name in the text, so these casts show that the reader chose each class
  // from the keys present.
  EXPECT_NE(dynamic_cast<RShopBag*>((*back.user->listDailyData)[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<RBusinessTrip*>((*back.user->listDailyData)[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<UserSpecialShop*>((*back.user->listDailyData)[2].get()), nullptr);
  EXPECT_EQ(SaveJson::ToJson(back), golden);
}

TEST_F(SaveModel, FullTreeRoundTripsToTheSameText) {
  // Every record kind, every value form: exponent floats (one that a plain double-to-float
  // narrowing reads one float off), time fractions and kinds, escapes and UTF-8 text.
  const std::string full =
      R"({"user":{"LN":3,"SN":6,"TS":42,"CN":"12.35b","CG":1234,)"
      R"("FD":[{"SN":6,"FN":3,"UP":"1.5a","FL":4,"SP":"100","MK":5,"RT":1,"RQ":10,"NT":2,)"
      R"("NQ":3,"MP":8,"WB":1,"IP":true,"IL":true}],)"
      R"("AD":[{"ET":"2026-12-27T13:00:00.5Z","PM":2.0,"BT":300},)"
      R"({"TP":1,"RW":"gem","GW":5,"LT":60,"CT":1800,"ER":null},)"
      R"({"TP":2,"QT":"3","LT":0,"ET":"2026-12-28T00:00:00"}],)"
      R"("TD":[{"TT":7,"LV":3,"VL":1.5},{"TT":1,"LV":1,"VL":0.1},{"TT":2,"LV":0,"VL":1E+20},)"
      R"({"TT":9,"LV":2,"VL":-1E-05},{"TT":4,"LV":5,"VL":7.038531E-26},)"
      R"({"TT":5,"LV":6,"VL":100000.0},{"TT":6,"LV":7,"VL":"Infinity"}],)"
      R"("CS":[{"GI":2,"CN":101,"GD":3,"SG":1,"LV":12,"SL":2,"EQ":true,"ST":false,"CH":true}],)"
      R"("UD":[{"SN":6,"UN":"say \"chef\"\\\n\t\u0001 é한","UT":8,"PN":99999,"OP":1.1,)"
      R"("PR":"0","IA":true,"DU":30}],)"
      R"("SB":[{"BT":1,"QT":2,"PC":0}],"PC":7,)"
      R"("HC":{"CI":3,"ET":"2026-12-27T12:40:00.1234567Z","CT":"2026-12-27T13:10:00Z",)"
      R"("CS":[{"GI":1,"CN":7,"GD":1,"SG":0,"LV":1,"SL":1,"EQ":false,"ST":true,"CH":false}],)"
      R"("CO":2},)"
      R"("EF":[{"ID":1,"RT":"2026-12-27T14:00:00Z","CT":"0001-01-01T00:00:00","CO":1,"IS":true}],)"
      R"("PB":[{"PN":12,"PC":"pkg_start","BT":"2026-12-20T08:00:00.01Z","IB":true,"RC":false,)"
      R"("PR":-1}],)"
      R"("PS":[{"LN":1,"FS":3,"PS":0,"IP":false}],)"
      R"("DR":[{"TR":true},{"FC":0,"AC":2,"PT":"2026-12-27T11:00:00Z"},)"
      R"({"LS":[{"ID":1,"RT":2,"RV":100,"BT":1,"PR":50,"DS":10,"IB":false}],)"
      R"("DT":"2026-12-27T00:00:00Z","AD":true}],)"
      R"("AS":true,"RB":true,"LA":"2026-12-27T12:00:00Z","CT":"2026-12-01T09:30:00Z","RG":4,)"
      R"("RT":"2026-12-02T10:00:00","YS":true,"VS":null},)"
      R"("option":{"VR":false,"EF":true,"SD":false,"QS":true,"PS":false,"LG":"ko"}})";
  // The literal is already in the form the writer produces, so equality after one read and one
  // write means nothing was dropped, reordered or reformatted. A value added here in another form,
  // such as 1.50, would fail even if it were read correctly.
  const All_Data tree = SaveJson::FromJson<All_Data>(full);
  EXPECT_EQ(SaveJson::ToJson(tree), full);

  const auto& toys = *tree.user->listToyData;
  EXPECT_EQ(toys[0]->type, Toy_Type::Ad_Boost_Time);
  // Exact equality is needed: EXPECT_FLOAT_EQ tolerates a few units in the last place and would
  // hide a result that is one float off.
  EXPECT_EQ(toys[4]->value, 7.038531e-26f);
  EXPECT_TRUE(std::isinf(toys[6]->value));
  EXPECT_EQ((*tree.user->listUpgradeData)[0]->upgradeType, Upgrade_Type::multyprice);
  EXPECT_EQ(*(*tree.user->listUpgradeData)[0]->upgradeName, "say \"chef\"\\\n\t\x01 é한");
  EXPECT_EQ(tree.user->reviewTime.Kind(), DateTimeKind::Unspecified);
  // Seven fraction digits fit whole ticks, so .1234567 s leaves a remainder of 1234567. Rounding
  // to milliseconds or microseconds would lose the tail.
  EXPECT_EQ(tree.user->helpCharacter->endTime.Ticks() % engine::TimeSpan::TicksPerSecond, 1234567);
}

TEST_F(SaveModel, FloatsTakeTheirShortestFormWithAPointOrExponent) {
  struct Case {
    float value;
    const char* text;
  };
  // The rows straddle the points where the form changes: 0.0001 stays plain but 1E-05 takes an
  // exponent, and 16777216.0 stays plain but 1E+15 does not. Whole values gain ".0", and NaN and
  // infinity become quoted strings because JSON has no number for them.
  const Case cases[] = {
      {2.0f, "2.0"},
      {1.5f, "1.5"},
      {0.1f, "0.1"},
      {1.1f, "1.1"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {100000.0f, "100000.0"},
      {1e-4f, "0.0001"},
      {1e-5f, "1E-05"},
      {1e15f, "1E+15"},
      {1e20f, "1E+20"},
      {16777216.0f, "16777216.0"},
      {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
      {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
  };
  for (const Case& c : cases) {
    Toy_Data toy;
    toy.value = c.value;
    const std::string text = SaveJson::ToJson(toy);
    EXPECT_EQ(text, std::string(R"({"TT":0,"LV":0,"VL":)") + c.text + "}") << c.text;
    const float back = SaveJson::FromJson<Toy_Data>(text).value;
    // NaN compares unequal even to itself, so EXPECT_EQ would fail on a correct read.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      EXPECT_EQ(back, c.value) << c.text;
      // -0.0f == 0.0f holds, so only the sign bit shows that the minus survived.
      EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.text;
    }
  }
}

TEST_F(SaveModel, StringsStayValidJsonWhateverTheyHold) {
  AuthData auth;
  auth.os = 1;
  // The explicit length takes exactly nine bytes. \xc3 opens a two-byte sequence, but "(" cannot
  // continue it, so only \xc3 is bad and "(" is kept.
  auth.key = std::string("a\x7f\xff\xc3(b\xe2\x82\xac", 9);  // DEL, two bad bytes, a euro sign
  const std::string text = SaveJson::ToJson(auth);
  // Each bad byte becomes its own U+FFFD (EF BF BD), while DEL is written raw, as JSON demands
  // escapes only below 0x20. The replacement is lossy: the read below returns the marks, not the
  // original bytes.
  EXPECT_EQ(text, "{\"OS\":1,\"KY\":\"a\x7f\xEF\xBF\xBD\xEF\xBF\xBD(b\xe2\x82\xac\"}");
  EXPECT_EQ(SaveJson::FromJson<AuthData>(text).key, "a\x7f\xEF\xBF\xBD\xEF\xBF\xBD(b\xe2\x82\xac");

  AuthData blank;
  EXPECT_EQ(SaveJson::ToJson(blank), R"({"OS":0,"KY":null})");
  // Unset and empty keys stay distinct in the text, null against "".
  blank.key = "";
  EXPECT_EQ(SaveJson::ToJson(blank), R"({"OS":0,"KY":""})");
}

TEST_F(SaveModel, MoneyIsSavedAsItsDisplayText) {
  struct Case {
    const char* mantissa;
    const char* suffix;
    const char* text;
    const char* readMantissa;
  };
  // Display text keeps at most two decimals, so 12.3456 is saved, and later read, as 12.35.
  // Rounding does not carry into the suffix: 999.996 with "a" becomes 1000a.
  const Case cases[] = {
      {"12.3456", "b", "12.35b", "12.35"},
      {"100", "", "100", "100"},
      {"0", "", "0", "0"},
      {"999.996", "a", "1000a", "1000"},
  };
  for (const Case& c : cases) {
    Upgrade_Data upgrade;
    upgrade.price = std::make_shared<CustomNumeric>(Decimal::Parse(c.mantissa), c.suffix);
    const std::string text = SaveJson::ToJson(upgrade);
    EXPECT_NE(text.find(std::string("\"PR\":\"") + c.text + "\""), std::string::npos) << text;
    const Upgrade_Data back = SaveJson::FromJson<Upgrade_Data>(text);
    ASSERT_NE(back.price, nullptr);
    // The comparison uses the rounded mantissa, because the digits cut on saving cannot come back.
    EXPECT_EQ(back.price->NumericPart(), Decimal::Parse(c.readMantissa)) << c.text;
    EXPECT_EQ(back.price->AlphaPart(), c.suffix);
  }
}

TEST_F(SaveModel, ListsWriteOnlyRecordsTheReaderCanTypeAgain) {
  Help_Character help;
  help.costumes = MakeSaveList<Costume>();
  help.costumes->push_back(nullptr);
  help.costumes->push_back(std::make_shared<Costume>());
  // Matching "[" directly followed by the record proves that the leading null was left out, not
  // written as null.
  EXPECT_NE(SaveJson::ToJson(help).find(R"("CS":[{"GI":0,)"), std::string::npos);

  All_Data all = NewPlayer();
  all.user->listAdData = MakeSaveList<AdData>();
  all.user->listAdData->push_back(nullptr);
  // The null goes in front so that, if it were written, the array could not open with the bag's
  // "FC".
  all.user->listDailyData->insert(all.user->listDailyData->begin(), nullptr);
  const std::string text = SaveJson::ToJson(all);
  EXPECT_NE(text.find(R"("AD":[],)"), std::string::npos);
  EXPECT_NE(text.find(R"("DR":[{"FC":1,)"), std::string::npos);

  // A kind the reader could not tell apart must not reach the file.
  struct OtherAd : AdData {};
  // OtherAd adds no key that would identify it. Unlike a null entry it is not skipped: the write
  // throws, so the record is not lost silently.
  all.user->listAdData->push_back(std::make_shared<OtherAd>());
  EXPECT_THROW(SaveJson::ToJson(all), std::logic_error);
}

TEST_F(SaveModel, BareUserRecordWritesNullMoneyAndCannotBeReadBack) {
  All_Data all;
  all.user = std::make_shared<User_Data>();
  const std::string text = SaveJson::ToJson(all);
  EXPECT_NE(text.find(R"("CN":null)"), std::string::npos);
  EXPECT_NE(text.find(R"("option":null)"), std::string::npos);
  // A try block lets the message be pinned as well as the failure. FAIL returns from the test if
  // the read succeeds.
  try {
    SaveJson::FromJson<All_Data>(text);
    FAIL() << "null money read back";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Input string cannot be null or empty.");
  }
}

TEST_F(SaveModel, DailyResetsPutEachRecordBackToItsStartOfDay) {
  RShopBag bag;
  // Both counts are used up first, so the checks cannot pass on values that were already at their
  // start.
  bag.freeCount = 0;
  bag.adCount = 0;
  bag.ResetData();
  EXPECT_EQ(bag.freeCount, 1);
  EXPECT_EQ(bag.adCount, 3);
  EXPECT_EQ(bag.adPickTime, Now() - engine::TimeSpan(0, 15, 0));
  EXPECT_EQ(bag.adPickTime.Kind(), DateTimeKind::Utc);

  RBusinessTrip trip;
  trip.tripReward = true;
  trip.ResetData();
  EXPECT_FALSE(trip.tripReward);

  // The shop keeps the day's slots through any number of resets on that day.
  auto shop = std::make_shared<UserSpecialShop>();
  ResetManager<UserSpecialShop> holder(shop);
  holder.ResetDailyData();
  EXPECT_EQ(shop->dataTime, DateTime(2026, 12, 27, DateTimeKind::Utc));
  EXPECT_EQ(shop->dataTime.Kind(), DateTimeKind::Utc);
  // A filled list and a set flag give the next resets something to lose, so keeping and clearing
  // can be told apart.
  shop->listSpecialShop = MakeSaveList<SpecialShop>();
  shop->listSpecialShop->push_back(std::make_shared<SpecialShop>());
  shop->adReward = true;
  // Nearly half a day later, yet on the same date, so the reset must leave the shop as it is.
  SetNow(DateTime(2026, 12, 27, 23, 59, 59, DateTimeKind::Utc));
  holder.ResetDailyData();
  ASSERT_NE(shop->listSpecialShop, nullptr);
  EXPECT_TRUE(shop->adReward);

  // Only two seconds after the previous clock value, but past midnight: the date decides, not the
  // time elapsed.
  SetNow(DateTime(2026, 12, 28, 0, 0, 1, DateTimeKind::Utc));
  holder.ResetDailyData();
  EXPECT_EQ(shop->listSpecialShop, nullptr);
  EXPECT_FALSE(shop->adReward);
  EXPECT_EQ(shop->dataTime, DateTime(2026, 12, 28, DateTimeKind::Utc));
  // The record was changed in place, so pointers taken from the holder before a reset still see
  // the current day.
  EXPECT_EQ(holder.GetData(), shop);
}

TEST_F(SaveModel, NewRecordsCarryTheirDefaults) {
  const User_Data user;
  EXPECT_EQ(user.lastActiveTime, Now());
  EXPECT_EQ(user.currentMoney, nullptr);
  EXPECT_EQ(user.listAdData, nullptr);
  // The daily list starts empty but the ad list starts null, so code that adds an ad has to create
  // its list first.
  ASSERT_NE(user.listDailyData, nullptr);
  EXPECT_TRUE(user.listDailyData->empty());
  ASSERT_NE(user.helpCharacter, nullptr);

  // The culture is consulted when Option_Data is constructed. "pt-BR" is cut to "pt", and "ko",
  // with no region, is kept whole.
  SaveEnvironment::SetCulture([] { return std::string("pt-BR"); });
  EXPECT_EQ(Option_Data().language, "pt");
  SaveEnvironment::SetCulture([] { return std::string("ko"); });
  EXPECT_EQ(Option_Data().language, "ko");

  EXPECT_EQ(Package_Buy_Data().processResult, -1);
  const Food_Data food;
  // Food_Data creates its own prices at zero, unlike User_Data, whose money stays null until it is
  // set.
  ASSERT_TRUE(food.upPrice && food.sellPrice);
  EXPECT_EQ(food.sellPrice->ToString(), "0");
}
