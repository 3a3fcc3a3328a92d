#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/CustomStringEnumConverter.h"

using namespace Pallomir::Common;

namespace sample {

enum class Standard : int32_t { None = 0, My = 1, Top = 2, Page = 3 };
constexpr auto EnumMembers(Standard) {
  using enum Standard;
  return std::to_array<EnumMember<Standard>>(
      {{None, "None"}, {My, "My"}, {Top, "Top"}, {Page, "Page"}});
}

enum class Flags : int32_t { None = 0, Create = 1, Force = 4 };
constexpr auto EnumMembers(Flags) {
  using enum Flags;
  return std::to_array<EnumMember<Flags>>({{None, "None"}, {Create, "Create"}, {Force, "Force"}});
}

struct Inner {
  int32_t Id = 0;
  std::string Name;
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("N", Name);
  }
};

struct Record : BaseRequest {
  int32_t Count = 0;
  int64_t Big = 0;
  uint64_t Gift = 0;
  bool Flag = false;
  double Ratio = 0;
  float Scale = 0;
  std::string Text;                 // empty text is written
  std::optional<std::string> Desc;  // null until set
  std::optional<int32_t> Maybe;     // a present 0 is not null
  Standard ByName = Standard::None;
  Flags ByNumber = Flags::None;
  std::vector<int32_t> Days;  // empty at construction, written
  std::vector<Inner> Items;
  Inner Nested;                  // by value: always written
  std::shared_ptr<Inner> Login;  // absent: left out
  std::map<std::string, int32_t> Named;
  int64_t After = 0;  // computed, never read

  template <class V>
  void Fields(V& v) {
    BaseRequest::Fields(v);
    v("C", Count);
    v("B", Big);
    v("G", Gift);
    v("F", Flag);
    v("R", Ratio);
    v("S", Scale);
    v("T", Text);
    v("Desc", Desc);
    v("M", Maybe);
    v("ST", ByName, JsonOption::EnumName);
    v("SF", ByNumber);
    v("Days", Days);
    v("Items", Items);
    v("Nested", Nested);
    v("LD", Login);
    v("Named", Named);
    v("After", After, JsonOption::WriteOnly);
  }
};

struct Reply : BaseNotify {
  int64_t UID = 0;
  std::vector<Inner> Gifts;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("U", UID);
    v("GL", Gifts);
  }
};

}  // namespace sample

using sample::Flags;
using sample::Inner;
using sample::Record;
using sample::Reply;
using sample::Standard;

TEST(CustomJson, DefaultsAndNullsAreLeftOutEmptyTextsAndListsAreNot) {
  Record r;
  EXPECT_EQ(CustomJson::SerializeObject(r),
            R"({"T":"","Days":[],"Items":[],"Nested":{"N":""},"Named":{}})");
  EXPECT_EQ(CustomJson::SerializeObject(BaseRequest{}), "{}");
}

TEST(CustomJson, SetMembersAreWrittenInDeclarationOrder) {
  Record r;
  r.Count = -3;
  r.Big = 9007199254740993;
  r.Gift = 18446744073709551615u;
  r.Flag = true;
  r.Ratio = 0.25;
  r.Scale = 0.1f;
  r.Text = "a\"b";
  r.Desc = "";
  r.Maybe = 0;
  r.ByName = Standard::My;
  r.ByNumber = Flags::Force;
  r.Days = {1, 2};
  r.Items = {Inner{7, "x"}};
  r.Login = std::make_shared<Inner>();
  r.Named = {{"k", 1}};
  r.After = 5;
  EXPECT_EQ(
      CustomJson::SerializeObject(r),
      R"({"C":-3,"B":9007199254740993,"G":18446744073709551615,"F":true,"R":0.25,"S":0.1,)"
      R"("T":"a\"b","Desc":"","M":0,"ST":"My","SF":4,"Days":[1,2],"Items":[{"Id":7,"N":"x"}],)"
      R"("Nested":{"N":""},"LD":{"N":""},"Named":{"k":1},"After":5})");
}

TEST(CustomJson, InvalidUtf8IsWrittenAsReplacement) {
  Inner i;
  i.Name = "a\xFF";
  EXPECT_EQ(CustomJson::SerializeObject(i), "{\"N\":\"a\xEF\xBF\xBD\"}");
}

TEST(CustomJson, ReadingFillsPresentKeysAndKeepsTheRest) {
  auto reply = CustomJson::DeserializeObject<Reply>("{}");
  EXPECT_EQ(reply.ErrorCode, 0);
  EXPECT_EQ(reply.ErrorMessage, "Successed!");

  reply = CustomJson::DeserializeObject<Reply>(R"({"_E":6,"U":12,"extra":[1,{"x":2}]})");
  EXPECT_EQ(reply.ErrorCode, 6);
  EXPECT_EQ(reply.ErrorMessage, "Successed!");
  EXPECT_EQ(reply.UID, 12);

  Record r;
  r.Count = 9;
  r.After = 5;
  CustomJson::PopulateObject(
      R"({"T":"t","Desc":null,"M":3,"ST":"Top","SF":1,"Days":[4],"Items":[{"Id":2}],)"
      R"("LD":{"Id":8},"Named":{"a":2},"After":99,"G":18446744073709551615})",
      r);
  EXPECT_EQ(r.Count, 9);
  EXPECT_EQ(r.Text, "t");
  EXPECT_FALSE(r.Desc.has_value());
  EXPECT_EQ(r.Maybe, 3);
  EXPECT_EQ(r.ByName, Standard::Top);
  EXPECT_EQ(r.ByNumber, Flags::Create);
  EXPECT_EQ(r.Days, std::vector<int32_t>{4});
  ASSERT_EQ(r.Items.size(), 1u);
  EXPECT_EQ(r.Items[0].Id, 2);
  ASSERT_NE(r.Login, nullptr);
  EXPECT_EQ(r.Login->Id, 8);
  EXPECT_EQ(r.Named.at("a"), 2);
  EXPECT_EQ(r.After, 5);
  EXPECT_EQ(r.Gift, 18446744073709551615u);
}

TEST(CustomJson, WrongTokensAndMalformedTextFailClearly) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"C":"5"})", "JSON value at 'C' is not an integer"},
      {R"({"C":5.5})", "JSON value at 'C' is not an integer"},
      {R"({"C":4294967296})", "JSON value at 'C' is not in range"},
      {R"({"G":-1})", "JSON value at 'G' is not in range"},
      {R"({"F":1})", "JSON value at 'F' is not a boolean"},
      {R"({"T":5})", "JSON value at 'T' is not a string"},
      {R"({"Days":{}})", "JSON value at 'Days' is not an array"},
      {R"({"Items":[{"Id":"x"}]})", "JSON value at 'Items[0].Id' is not an integer"},
      {R"({"SF":"Unknown"})", "JSON value at 'SF' is not a member of its enum"},
      {R"([1])", "JSON value at '' is not an object"},
  };
  for (auto [text, error] : cases) {
    try {
      CustomJson::DeserializeObject<Record>(text);
      ADD_FAILURE() << text;
    } catch (const JsonReadError& e) {
      EXPECT_EQ(std::string(e.what()), error) << text;
    }
  }
  for (const char* bad : {"", "{", "{\"C\":}", "nul"}) {
    EXPECT_THROW(CustomJson::DeserializeObject<Record>(bad), JsonReadError) << bad;
  }
}

// An enum with no name list, like an error code, travels as its number.
enum class Code : int32_t { Ok = 0, Bad = 75 };
struct Coded {
  Code code = Code::Ok;
  template <class V>
  void Fields(V& v) {
    v("C", code);
  }
};

TEST(CustomJson, BoundedReaderStopsAtDepthAndElementBudget) {
  const JsonLimits limits{3, 10};
  auto deep = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  struct Case {
    std::string text;
    bool fits;
  } cases[] = {
      {deep(3), true},
      {deep(4), false},
      {R"({"a":{"b":[1]}})", true},
      {R"({"a":{"b":[{}]}})", false},
      {"[1,2,3,4,5,6,7,8,9]", true},  // the array and nine items
      {"[1,2,3,4,5,6,7,8,9,10]", false},
      {R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9})", true},
      {R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":0})", false},
      {deep(5000000), false},  // stops long before it would build the whole nest
  };
  for (const auto& c : cases) {
    if (c.fits) {
      EXPECT_EQ(CustomJson::Parse(c.text, limits), CustomJson::Parse(c.text)) << c.text;
    } else {
      EXPECT_THROW(CustomJson::Parse(c.text, limits), JsonLimitError) << c.text.substr(0, 40);
    }
  }
  // Malformed text is a plain read error, and a limit error is one too.
  try {
    CustomJson::Parse("[1,", limits);
    ADD_FAILURE();
  } catch (const JsonLimitError&) {
    ADD_FAILURE() << "malformed text is not past a limit";
  } catch (const JsonReadError&) {
  }
  Record record;
  EXPECT_THROW(CustomJson::PopulateObject(deep(4), record, limits), JsonReadError);
}

TEST(CustomJson, EnumsWithoutNamesAreWrittenAndReadAsNumbers) {
  EXPECT_EQ(CustomJson::SerializeObject(Coded{Code::Bad}), R"({"C":75})");
  EXPECT_EQ(CustomJson::DeserializeObject<Coded>(R"({"C":75})").code, Code::Bad);
}

TEST(CustomJson, TopLevelListsRoundTrip) {
  std::vector<Inner> items = {{1, "a"}, {0, ""}};
  std::string text = CustomJson::SerializeObject(items);
  EXPECT_EQ(text, R"([{"Id":1,"N":"a"},{"N":""}])");
  auto back = CustomJson::DeserializeObject<std::vector<Inner>>(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Name, "a");
  EXPECT_EQ(CustomJson::SerializeObject(std::vector<Inner>{}), "[]");
}

TEST(CustomStringEnumConverter, WritesNamesAndRefusesNonMembers) {
  EXPECT_EQ(CustomStringEnumConverter::WriteJson(Standard::My), "My");
  const Flags notMembers[] = {static_cast<Flags>(5), static_cast<Flags>(64)};
  for (Flags f : notMembers) {
    try {
      CustomStringEnumConverter::WriteJson(f);
      ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Enum not found");
    }
  }
  // A by-name member that holds a combination fails the whole write.
  Record r;
  r.ByName = static_cast<Standard>(7);
  EXPECT_THROW(CustomJson::SerializeObject(r), std::invalid_argument);
}

TEST(CustomStringEnumConverter, ReadingKeepsThePreviousValueOnFailure) {
  struct Case {
    const char* json;
    Standard expected;
  };
  const Case cases[] = {
      {R"({"ST":"Page"})", Standard::Page}, {R"({"ST":"page"})", Standard::Page},
      {R"({"ST":2})", Standard::Top},       {R"({"ST":"3"})", Standard::Page},
      {R"({"ST":"Nope"})", Standard::My},   {R"({"ST":true})", Standard::My},
      {R"({"ST":null})", Standard::My},
  };
  for (const auto& c : cases) {
    Record r;
    r.ByName = Standard::My;
    r.Count = 0;
    CustomJson::PopulateObject(std::string(c.json).insert(1, R"("C":1,)"), r);
    EXPECT_EQ(r.ByName, c.expected) << c.json;
    EXPECT_EQ(r.Count, 1) << "the rest of the record is still read: " << c.json;
  }
}

TEST(CustomStringEnumConverter, EnumTryParseIgnoresCase) {
  Standard s = Standard::Page;
  EXPECT_TRUE(CustomStringEnumConverter::EnumTryParse("tOp", s));
  EXPECT_EQ(s, Standard::Top);
  EXPECT_FALSE(CustomStringEnumConverter::EnumTryParse("2", s));
  EXPECT_EQ(s, Standard::None);
  EXPECT_FALSE(CustomStringEnumConverter::EnumTryParse("Topp", s));
}

namespace sample {

struct Dated {
  engine::DateTime MakeTime;
  std::optional<engine::DateTime> LastSync;
  template <class V>
  void Fields(V& v) {
    v("MakeTime", MakeTime);
    v("L", LastSync);
  }
};

}  // namespace sample

TEST(CustomJson, DatesUseTheLibraryFormAndZeroIsADefault) {
  sample::Dated d;
  EXPECT_EQ(CustomJson::SerializeObject(d), "{}");
  d.LastSync = engine::DateTime();  // present but zero: written
  d.MakeTime = engine::DateTime(2026, 3, 4, 5, 6, 7, 890, engine::DateTimeKind::Utc);
  EXPECT_EQ(CustomJson::SerializeObject(d),
            R"({"MakeTime":"2026-03-04 05:06:07","L":"0001-01-01 00:00:00"})");

  const std::pair<const char*, engine::DateTime> cases[] = {
      {R"({"MakeTime":"2026-03-04 05:06:07"})", engine::DateTime(2026, 3, 4, 5, 6, 7)},
      {R"({"MakeTime":"2026-03-04T05:06:07.5Z"})", engine::DateTime(2026, 3, 4, 5, 6, 7, 500)},
  };
  for (const auto& [text, expected] : cases) {
    auto back = CustomJson::DeserializeObject<sample::Dated>(text);
    EXPECT_EQ(back.MakeTime, expected) << text;
  }
  for (const char* bad : {R"({"MakeTime":"yesterday"})", R"({"MakeTime":5})",
                          R"({"MakeTime":"2026-02-30 00:00:00"})"}) {
    EXPECT_THROW(CustomJson::DeserializeObject<sample::Dated>(bad), JsonReadError) << bad;
  }
  auto cleared = CustomJson::DeserializeObject<sample::Dated>(R"({"L":null})");
  EXPECT_FALSE(cleared.LastSync.has_value());
}
