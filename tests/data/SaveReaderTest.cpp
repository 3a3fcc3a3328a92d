/*
 * Feeds hand-written JSON to SaveJson::FromJson through two tables: texts that must load, each
 * with a check on the resulting tree, and texts that must fail, each with its message. Each loop
 * names its row with SCOPED_TRACE, so a failure points to the case. User supplies the surrounding
 * user record and ElementAs exposes the class chosen for a list element, which keeps rows down to
 * the members they test. The pinned clock and culture matter where keys are missing, because the
 * record then keeps the values it was constructed with.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "SaveFixture.h"
#include "data/AdBoostData.h"
#include "data/AdRewardData.h"
#include "data/All_Data.h"
#include "data/JsonSerializationError.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/SaveJson.h"
#include "data/SpecialRewardData.h"
#include "data/UserSpecialShop.h"

using namespace game;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

// A user record with valid money around the members under test.
std::string User(const std::string& members) {
  // Members are raw JSON without outer braces: "AD":5 gives {"user":{"CN":"0","AD":5}}. The comma
  // is added only when something follows, since a trailing one would not parse.
  return R"({"user":{"CN":"0")" + std::string(members.empty() ? "" : ",") + members + "}}";
}

// Yields null when the element is of another class, so callers assert before they dereference. The
// pointer is borrowed from the list and must not outlive it.
template <class T>
const T* ElementAs(const SaveList<AdData>& list, std::size_t i) {
  return dynamic_cast<const T*>((*list)[i].get());
}
template <class T>
const T* ElementAs(const SaveList<DailyResetData>& list, std::size_t i) {
  return dynamic_cast<const T*>((*list)[i].get());
}

struct ReadCase {
  const char* name;
  std::string text;
  std::function<void(const All_Data&)> check;
};

struct FailCase {
  const char* name;
  std::string text;
  std::string message;  // whole message, or its start when it ends in "*"
};

}  // namespace

class SaveReader : public SaveFixture {};

TEST_F(SaveReader, ReadsWhatTheFormatAllows) {
  const ReadCase cases[] = {
      {"ad elements typed by the first key they have",
       User(R"("AD":[{"GW":1,"PM":1.5},{"GW":2,"QT":"x"},{"QT":"5","ET":"2026-01-02T03:04:05Z"}])"),
       [](const All_Data& d) {
         const auto& list = d.user->listAdData;
         ASSERT_EQ(list->size(), 3u);
         // Precedence among the keys decides, not their order in the text: this element lists "GW"
         // first, yet "PM" makes it a boost. Likewise "GW" outranks "QT" in the second element.
         ASSERT_NE(ElementAs<AdBoostData>(list, 0), nullptr);
         EXPECT_EQ(ElementAs<AdBoostData>(list, 0)->priceM, 1.5f);
         ASSERT_NE(ElementAs<AdRewardData>(list, 1), nullptr);
         EXPECT_EQ(ElementAs<AdRewardData>(list, 1)->gem_reward, 2);
         ASSERT_NE(ElementAs<SpecialRewardData>(list, 2), nullptr);
         EXPECT_EQ(*ElementAs<SpecialRewardData>(list, 2)->quantitiy, "5");
       }},
      {"daily elements typed by key, a null value counting as present",
       User(R"("DR":[{"LS":null,"DT":"2026-12-27T00:00:00Z","AD":false},{"TR":true},)"
            R"({"AC":2,"FC":0}])"),
       [](const All_Data& d) {
         const auto& list = d.user->listDailyData;
         ASSERT_EQ(list->size(), 3u);
         // "LS" is present although null, and presence alone picks the class. The third element
         // shows that key order is free, with "AC" ahead of "FC".
         const auto* shop = ElementAs<UserSpecialShop>(list, 0);
         ASSERT_NE(shop, nullptr);
         EXPECT_EQ(shop->listSpecialShop, nullptr);
         EXPECT_EQ(shop->dataTime, DateTime(2026, 12, 27, DateTimeKind::Utc));
         ASSERT_NE(ElementAs<RBusinessTrip>(list, 1), nullptr);
         EXPECT_TRUE(ElementAs<RBusinessTrip>(list, 1)->tripReward);
         ASSERT_NE(ElementAs<RShopBag>(list, 2), nullptr);
         EXPECT_EQ(ElementAs<RShopBag>(list, 2)->adCount, 2);
       }},
      {"null lists, records and strings are absent",
       User(R"("AD":null,"DR":null,"TD":null,"HC":null,"VS":null)"),
       [](const All_Data& d) {
         // An explicit null replaces the default, so even lists and records that a new user starts
         // with become null. Leaving the key out keeps them.
         EXPECT_EQ(d.user->listAdData, nullptr);
         EXPECT_EQ(d.user->listDailyData, nullptr);
         EXPECT_EQ(d.user->listToyData, nullptr);
         EXPECT_EQ(d.user->helpCharacter, nullptr);
         EXPECT_FALSE(d.user->currentVersion.has_value());
         EXPECT_EQ(d.option, nullptr);
       }},
      {"missing keys keep the new record's values", User(R"("CS":[{"GI":4}],"PB":[{}])"),
       [](const All_Data& d) {
         const auto& costume = *(*d.user->costumes)[0];
         EXPECT_EQ(costume.gradeIdx, 4);
         // The text gives only "GI", so these ones come from a new Costume. A reader that zeroed
         // missing members would fail here.
         EXPECT_EQ(costume.grade, 1);
         EXPECT_EQ(costume.level, 1);
         EXPECT_EQ(costume.slot, 0);
         EXPECT_EQ((*d.user->listPackageBuy)[0]->processResult, -1);
         EXPECT_EQ((*d.user->listPackageBuy)[0]->buyTime, DateTime::MinValue);
         ASSERT_NE(d.user->listFoodData, nullptr);
         ASSERT_NE(d.user->helpCharacter, nullptr);
         EXPECT_EQ(d.user->listAdData, nullptr);
         // The pinned clock shows through because "LA" is missing. The literal has no kind, which
         // is harmless as equality ignores it.
         EXPECT_EQ(d.user->lastActiveTime, DateTime(2026, 12, 27, 12, 34, 56, 789));
       }},
      {"a record read without its money key gets zero, not an unwritable null",
       R"({"user":{"UD":[{"SN":1}]}})",
       [](const All_Data& d) {
         // A new User_Data has null money, so the reader itself must put zero here. That covers a
         // missing key only: an explicit null is an error in the failure table.
         ASSERT_NE(d.user->currentMoney, nullptr);
         EXPECT_EQ(d.user->currentMoney->ToString(), "0");
         ASSERT_NE((*d.user->listUpgradeData)[0]->price, nullptr);
         // Writing and reading once more proves the filled-in zero can be saved, where a null
         // would be written but refused on the next load.
         EXPECT_EQ(SaveJson::FromJson<All_Data>(SaveJson::ToJson(d)).user->currentMoney->ToString(),
                   "0");
       }},
      {"missing option keys keep the option defaults", R"({"option":{"VR":false}})",
       [](const All_Data& d) {
         // A missing top-level record stays null instead of becoming a default one, so users of
         // the tree must test for it.
         EXPECT_EQ(d.user, nullptr);
         EXPECT_FALSE(d.option->vibrate);
         EXPECT_TRUE(d.option->push);
         EXPECT_EQ(d.option->language, "en");
       }},
      {"unknown keys are skipped at every level",
       R"({"user":{"CN":"0","ZZ":{"deep":[1,{"x":null}]},"LN":4,)"
       R"("HC":{"CI":2,"??":true},"TD":[{"TT":3,"new":"x"}]},"option":{"XX":1},"more":[]})",
       [](const All_Data& d) {
         // "LN" stands after the unknown nested value, so this shows the whole of that value was
         // passed over.
         EXPECT_EQ(d.user->localNum, 4);
         EXPECT_EQ(d.user->helpCharacter->charIdx, 2);
         EXPECT_EQ((*d.user->listToyData)[0]->type, Toy_Type::Ad_Boost);
         EXPECT_TRUE(d.option->vibrate);
       }},
      {"time kinds follow the mark; the minimum date reads back equal",
       User(R"("LA":"2026-12-27T10:00:00","CT":"2026-12-27T10:00:00Z","RT":"0001-01-01T00:00:00")"),
       [](const All_Data& d) {
         // No mark gives Unspecified, neither local nor UTC, while Z gives Utc.
         EXPECT_EQ(d.user->lastActiveTime.Kind(), DateTimeKind::Unspecified);
         EXPECT_EQ(d.user->confirmTime.Kind(), DateTimeKind::Utc);
         EXPECT_EQ(d.user->lastActiveTime, d.user->confirmTime);  // ticks alone
         EXPECT_EQ(d.user->reviewTime, DateTime::MinValue);
       }},
      {"null entries of a record list hold nothing and are dropped",
       User(R"("CS":[null,{"CN":9},null])"),
       [](const All_Data& d) {
         // Dropping nulls shifts positions: the second entry of the text is at index 0. The daily
         // list differs, as a null there fails the load because it has no keys to type it by.
         ASSERT_EQ(d.user->costumes->size(), 1u);
         EXPECT_EQ((*d.user->costumes)[0]->costumeNum, 9);
       }},
      {"a special-shop day that does not read is a fresh day, the rest of the save kept",
       User(R"("CG":7,"DR":[{"FC":1},{"LS":[{"ID":true}],"DT":"2026-01-01T00:00:00"}])"),
       [](const All_Data& d) {
         // The boolean "ID" cannot be read as an integer, but that error stays inside the shop
         // record, so the gems and the bag survive.
         EXPECT_EQ(d.user->currentGem, 7);
         ASSERT_EQ(d.user->listDailyData->size(), 2u);
         auto day = std::dynamic_pointer_cast<UserSpecialShop>((*d.user->listDailyData)[1]);
         ASSERT_NE(day, nullptr);
         EXPECT_EQ(day->listSpecialShop, nullptr);
         // "DT" was readable in the text and is discarded too: the whole record is replaced, not
         // just its bad list.
         EXPECT_EQ(day->dataTime, engine::DateTime());
       }},
      {"integers at the edges of 32 bits, any enum value, numbers as floats",
       User(R"("CG":2147483647,"RG":-2147483648,"TD":[{"TT":42,"VL":3}])"),
       [](const All_Data& d) {
         EXPECT_EQ(d.user->currentGem, 2147483647);
         // Written as a subtraction because 2147483648 does not fit an int, so negating that
         // literal would not give an int expression.
         EXPECT_EQ(d.user->reviewGrade, -2147483647 - 1);
         EXPECT_EQ(static_cast<int>((*d.user->listToyData)[0]->type), 42);
         EXPECT_EQ((*d.user->listToyData)[0]->value, 3.0f);
       }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    All_Data data;
    // ASSERT stops the test on a throw, so the check never inspects a tree that was not read.
    ASSERT_NO_THROW(data = SaveJson::FromJson<All_Data>(c.text));
    // An ASSERT inside a check returns from that lambda only, so the remaining rows still run.
    c.check(data);
  }
}

TEST_F(SaveReader, FailsWholeWithTheFormatsMessages) {
  // Paths join members with dots and number list elements from zero, so user.TD[1].VL is in the
  // second toy. At the root the path is empty and the message ends after the space. 2147483648 is
  // one past the largest 32-bit integer. The null "TR" row fails in two stages: the key's presence
  // selects the trip record, then null is refused as a boolean.
  const FailCase cases[] = {
      {"daily list as an object", User(R"("DR":{})"), "Expected array at path: user.DR"},
      {"ad list as a number", User(R"("AD":5)"), "Expected array at path: user.AD"},
      {"ad element with none of the keys", User(R"("AD":[{"TP":1,"ET":"2026-01-01T00:00:00"}])"),
       "Cannot determine the concrete type of AdData."},
      {"daily element with none of the keys", User(R"("DR":[{"TR":false},{"DT":null}])"),
       "Cannot determine the concrete type of DailyResetData."},
      {"daily element that is not an object", User(R"("DR":[null])"),
       "Cannot determine the concrete type of DailyResetData."},
      {"typed by a null key, then read with its fields", User(R"("DR":[{"TR":null}])"),
       "Expected boolean at path: user.DR[0].TR"},
      {"money null", R"({"user":{"CN":null}})", "Input string cannot be null or empty."},
      {"money empty", R"({"user":{"CN":""}})", "Input string cannot be null or empty."},
      {"money as a number", R"({"user":{"CN":12}})", "Input string cannot be null or empty."},
      {"money text without a number", R"({"user":{"CN":"abc"}})",
       "Invalid numeric part in input string : abc"},
      {"money inside a menu row", User(R"("FD":[{"UP":"x1"}])"),
       "Invalid numeric part in input string : x1"},
      {"integer as text", User(R"("LN":"1")"), "Expected integer at path: user.LN"},
      {"integer with a fraction", User(R"("HC":{"CO":1.5})"),
       "Expected integer at path: user.HC.CO"},
      {"integer beyond 32 bits", User(R"("CG":2147483648)"),
       "Integer out of range at path: user.CG"},
      {"boolean as a number", User(R"("PS":[{"IP":1}])"),
       "Expected boolean at path: user.PS[0].IP"},
      {"float as text", User(R"("TD":[{},{"VL":"1.5"}])"),
       "Expected number at path: user.TD[1].VL"},
      {"time that is not a date", User(R"("LA":"yesterday")"), "Expected date at path: user.LA"},
      {"time null", User(R"("EF":[{"RT":null}])"), "Expected date at path: user.EF[0].RT"},
      {"string as a number", R"({"option":{"LG":1}})", "Expected string at path: option.LG"},
      {"record as a list", User(R"("HC":[])"), "Expected object at path: user.HC"},
      {"list as an object", User(R"("CS":{})"), "Expected array at path: user.CS"},
      {"root not an object", "[]", "Expected object at path: "},
      {"malformed text", R"({"user":)", "[json.exception.parse_error*"},
      {"trailing text", R"({} {})", "[json.exception.parse_error*"},
      {"empty text", "", "[json.exception.parse_error*"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      SaveJson::FromJson<All_Data>(c.text);
      // ADD_FAILURE records the problem without leaving the loop, so one row that loads does not
      // hide the others.
      ADD_FAILURE() << "read without error: " << c.text;
    } catch (const std::exception& e) {
      const std::string message = e.what();
      // The star is cut off before comparing, and rfind with position 0 can match only at the
      // start, so 0 means the message begins with the rest. Expected messages must not be empty,
      // because back() needs a character.
      if (c.message.back() == '*') {
        EXPECT_EQ(message.rfind(c.message.substr(0, c.message.size() - 1), 0), 0u) << message;
      } else {
        EXPECT_EQ(message, c.message);
      }
      // Money text errors are the money parser's own; everything else is the format's.
      const bool money = message.rfind("Input string", 0) == 0 || message.rfind("Invalid", 0) == 0;
      // Both directions are checked: a money error must not be a JsonSerializationError, and the
      // other failures, malformed JSON included, must be one. Since money errors are recognised by
      // their opening words, a format message starting with "Invalid" or "Input string" would be
      // sorted wrongly.
      EXPECT_EQ(dynamic_cast<const JsonSerializationError*>(&e) != nullptr, !money) << message;
    }
  }
}
