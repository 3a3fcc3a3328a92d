/*
 * Checks the reading of XML game tables at three levels: text into rows of typed columns, rows
 * into single values or whole records, and named assets into the loaded lists. Parsing throws on a
 * broken table, while loading catches that, logs it and leaves the list empty, so one bad asset
 * does not stop the others. The comma-separated etc entries take a separate path, where a missing
 * or unreadable value gives way to the caller's fallback. Assets come from an in-memory map, so a
 * test decides which files exist and what they hold.
 */
#include "data/XmlTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "data/Stage_Data.h"
#include "engine/Log.h"

namespace game {
namespace {

// The element name matters: a document whose root is not called Root parses without error but
// yields no rows.
std::string Table(const std::string& groups) {
  return "<Root>" + groups + "</Root>";
}

TEST(XmlTablesParse, TypesEachColumnByItsValueElement) {
  auto rows = XmlTables::ParseTable(
      Table("<group><key>n</key><integer> -7 </integer><key>f</key><float>2.5</float>"
            "<key>s</key><string> a b </string><key>d</key><double>1.0</double>"
            "<note>ignored</note></group><group/>"));
  // The empty group still counts as a row, so row numbers follow the groups of the document.
  ASSERT_EQ(rows.size(), 2u);
  const XmlRow& row = rows[0];
  // Numbers are trimmed before conversion, while the string column below keeps its outer spaces.
  EXPECT_EQ(std::get<std::int32_t>(row.at("n")), -7);
  EXPECT_EQ(std::get<float>(row.at("f")), 2.5f);
  EXPECT_EQ(std::get<std::string>(row.at("s")), " a b ");
  // An element type the parser does not know still creates its column, holding no value. That is
  // why the row has four columns, with the stray note element adding none.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(row.at("d")));
  EXPECT_EQ(row.size(), 4u);
  EXPECT_TRUE(rows[1].empty());
}

TEST(XmlTablesParse, RejectsBrokenDocuments) {
  // Besides malformed XML, a number must use its whole text and fit its type: 99999999999 is above
  // the 32-bit limit of 2147483647. A repeated key is an error too, not a silent overwrite.
  for (const char* text : {
           "<Root><group><key>a</key><integer>1</integer>",                 // malformed XML
           "<Root><group><key>a</key><integer>x</integer></group></Root>",  // bad number
           "<Root><group><key>a</key><integer>99999999999</integer></group></Root>",
           "<Root><group><key>a</key><float>1.5.2</float></group></Root>",
           "<Root><group><key>a</key><integer/></group></Root>",  // empty number
           "<Root><group><key>a</key><string/><key>a</key><string/></group></Root>",
           "<Root><group><key>a</key></group></Root>",  // no value element
       }) {
    EXPECT_THROW(XmlTables::ParseTable(text), XmlTableError) << text;
  }
}

TEST(XmlTablesParse, OtherRootsGiveNoRows) {
  EXPECT_TRUE(XmlTables::ParseTable("<Table><group><key>a</key><string/></group></Table>").empty());
}

TEST(XmlTablesGetData, FollowsTheConversionTable) {
  auto rows = XmlTables::ParseTable(
      Table("<group><key>i</key><integer>12</integer><key>f</key><float>1.5</float>"
            "<key>s12</key><string>12</string><key>s</key><string>12.5</string>"
            "<key>e</key><double>3</double></group>"));
  const XmlRow& row = rows[0];
  // None is zero because a failed enum read must reset its target to the zero value.
  enum class Kind { None = 0, Seven = 7 };
  struct Case {
    const char* column;
    bool intOk;
    int intValue;
    bool floatOk;
    bool stringOk;
    bool enumOk;
  };
  // Each case reads one column as four types. Integers also serve as enums, and a string can be
  // read as an integer if all of it is one: "12" gives 12, "12.5" fails. No string is read as a
  // float here, and an integer column is not widened to one.
  for (const Case& c : {
           Case{"i", true, 12, false, false, true},
           Case{"f", false, 0, true, false, false},
           Case{"s12", true, 12, false, true, false},
           Case{"s", false, 0, false, true, false},
           Case{"e", false, 0, false, false, false},
           Case{"missing", false, 0, false, false, false},
       }) {
    // The targets start with values no failed read may leave behind, which proves that failure
    // clears them instead of keeping the old content.
    std::int32_t i = -1;
    float f = -1;
    std::string s = "x";
    Kind k = Kind::Seven;
    EXPECT_EQ(XmlTables::GetData(row, c.column, i), c.intOk) << c.column;
    EXPECT_EQ(i, c.intValue) << c.column;
    EXPECT_EQ(XmlTables::GetData(row, c.column, f), c.floatOk) << c.column;
    EXPECT_EQ(XmlTables::GetData(row, c.column, s), c.stringOk) << c.column;
    EXPECT_EQ(XmlTables::GetData(row, c.column, k), c.enumOk) << c.column;
    if (!c.floatOk) {
      EXPECT_EQ(f, 0.0f) << c.column;
    }
    if (!c.stringOk) {
      EXPECT_EQ(s, "") << c.column;
    }
    if (!c.enumOk) {
      EXPECT_EQ(k, Kind::None) << c.column;
    }
  }
  std::int32_t seven = 0;
  auto enumRows = XmlTables::ParseTable(Table("<group><key>t</key><integer>7</integer></group>"));
  Kind k{};
  EXPECT_TRUE(XmlTables::GetData(enumRows[0], "t", k));
  EXPECT_EQ(k, Kind::Seven);
  EXPECT_FALSE(XmlTables::GetData(row, "f", seven));
}

struct Record {
  std::int32_t whole = 5;
  float ratio = 0.5f;
  bool flag = false;
  std::string text = "default";
  // These members are what a row can fill, matched by exact name; a member without a column keeps
  // its initialiser, such as 5 for whole.
  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Record, whole), ORVESSA_FIELD(Record, ratio),
                      ORVESSA_FIELD(Record, flag), ORVESSA_FIELD(Record, text)};
  }
};

// Wraps the columns in one group and converts that single row. Both the parse and the conversion
// may throw XmlTableError.
Record FromRow(const std::string& group) {
  return XmlTables::ParseDictionaryToClass<Record>(
      XmlTables::ParseTable(Table("<group>" + group + "</group>"))[0]);
}

TEST(XmlTablesParseDictionary, ConvertsByFieldName) {
  Record r = FromRow("<key>Whole</key><integer>9</integer><key>other</key><integer>1</integer>");
  // Neither "Whole" nor "other" matches a member, and such columns are ignored, not reported.
  EXPECT_EQ(r.whole, 5);  // names are case-sensitive
  EXPECT_EQ(r.text, "default");

  r = FromRow(
      "<key>whole</key><float>2.5</float><key>ratio</key><integer>3</integer>"
      "<key>flag</key><integer>2</integer><key>text</key><float>1.25</float>");
  EXPECT_EQ(r.whole, 2);  // ties to even
  EXPECT_EQ(r.ratio, 3.0f);
  EXPECT_TRUE(r.flag);
  EXPECT_EQ(r.text, "1.25");

  // The partner of the 2.5 case: a tie goes to the even neighbour, so 3.5 becomes 4 while 2.5
  // became 2. Rounding half up would have given 3 there.
  EXPECT_EQ(FromRow("<key>whole</key><float>3.5</float>").whole, 4);
  EXPECT_EQ(FromRow("<key>whole</key><string>-12</string>").whole, -12);
  EXPECT_EQ(FromRow("<key>ratio</key><string>0.25</string>").ratio, 0.25f);
  EXPECT_EQ(FromRow("<key>text</key><integer>42</integer>").text, "42");
  // A column without a value turns into empty text, though the same column is an error for a
  // number or a flag.
  EXPECT_EQ(FromRow("<key>text</key><double/>").text, "");
  EXPECT_TRUE(FromRow("<key>flag</key><string> true </string>").flag);
}

TEST(XmlTablesParseDictionary, ValuesThatDoNotFitAreErrors) {
  // This conversion is strict where GetData merely returns false. 3e9 is a valid float but too
  // large for a 32-bit integer, and a flag in text form may have outer spaces but not inner ones.
  for (const char* group : {
           "<key>whole</key><double/>",
           "<key>ratio</key><double/>",
           "<key>flag</key><double/>",
           "<key>whole</key><string>1.5</string>",
           "<key>whole</key><float>3e9</float>",
           "<key>flag</key><string>yes</string>",
           "<key>flag</key><string>tr ue</string>",
       }) {
    EXPECT_THROW(FromRow(group), XmlTableError) << group;
  }
}

class FakeAssets {
 public:
  std::map<std::string, std::string, std::less<>> files;
  // The returned function keeps a pointer to this object, so the FakeAssets must outlive the
  // tables that use it; the tests declare it first for that reason. An absent path gives nullopt,
  // which differs from an empty file.
  XmlTables::TextSource Source() {
    return [this](std::string_view path) -> std::optional<std::string> {
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
};

TEST(XmlTablesLoad, ABrokenTableIsLoggedAndTheNextOnesStillLoad) {
  FakeAssets assets;
  const std::string good = Table("<group><key>idx</key><integer>1</integer></group>");
  // Gives each catalogue path the same valid one-row table; the next lines then spoil one and
  // remove another, so the two kinds of failure can be told apart by their log messages.
  for (auto& [path, list] : XmlTables().TableCatalogue()) assets.files[std::string(path)] = good;
  assets.files[std::string(XmlTables::kToy)] = "<Root><group>";
  assets.files.erase(std::string(XmlTables::kItem));
  XmlTables tables(assets.Source());
  engine::LogCapture log;
  tables.InitData();
  EXPECT_TRUE(tables.ToyList.empty());
  EXPECT_TRUE(tables.ItemList.empty());
  EXPECT_EQ(tables.StageList.size(), 1u);  // after the broken one
  EXPECT_EQ(tables.LanguageList.size(), 1u);
  EXPECT_TRUE(log.Contains("XmlData/Toy", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("XML file not assigned!", engine::LogLevel::Error));
}

TEST(XmlTablesLoad, PerLocationTablesAreReplacedOrEmptied) {
  FakeAssets assets;
  assets.files["XmlData/Food_Data_3"] =
      Table("<group><key>level</key><integer>1</integer></group>");
  assets.files["XmlData/Operation_Upgrade_3"] = "not xml";
  XmlTables tables(assets.Source());
  engine::LogCapture log;
  // The location number is the suffix of the asset path, so 3 reads XmlData/Food_Data_3.
  tables.LoadLocateStageData(3);
  EXPECT_EQ(tables.FoodDataList.size(), 1u);
  EXPECT_TRUE(tables.UpgradeDataList.empty());
  // Location 4 has no files. The list must be emptied, or the rows of location 3 would pass for
  // those of the new location.
  tables.LoadLocateStageData(4);
  EXPECT_TRUE(tables.FoodDataList.empty());
  EXPECT_TRUE(log.Contains("XML file not found!", engine::LogLevel::Error));
}

TEST(XmlTablesEtc, SplitsEntriesAndAppliesFallbacks) {
  FakeAssets assets;
  assets.files["XmlData/Etc"] =
      "<Root><balloon>x,600</balloon><pair>1,,2</pair><Other><offline>9</offline></Other>"
      "<god_of_sales>120</god_of_sales></Root>";
  XmlTables tables(assets.Source());
  tables.InitEtcData();
  // The empty middle entry is kept, since dropping it would shift the positions of the values
  // after it.
  EXPECT_THAT(tables.LoadEtc("pair"), ::testing::Optional(std::vector<std::string>{"1", "", "2"}));
  EXPECT_EQ(tables.LoadEtc("offline"), std::nullopt);  // not directly under a Root
  EXPECT_EQ(tables.LoadEtc("missing"), std::nullopt);

  engine::LogCapture log;
  // Positions count from 1: entry 1 of "x,600" is x, no number, so the fallback 6 is used, while
  // entry 2 gives 600.
  EXPECT_EQ(tables.EtcValue<std::int32_t>(StringHandler::Balloon, 1,
                                          StringHandler::BalloonPeriodFallback),
            6);
  EXPECT_EQ(tables.EtcValue<std::int32_t>(StringHandler::Balloon, 2, 0), 600);
  EXPECT_EQ(tables.EtcValue<std::int32_t>(StringHandler::GodOfSales, 1,
                                          StringHandler::GodOfSalesWorkFallback),
            120);
  // The entry holds just "120", so position 2 does not exist and the fallback applies.
  EXPECT_EQ(tables.EtcValue<std::int32_t>(StringHandler::GodOfSales, 2,
                                          StringHandler::GodOfSalesCoolFallback),
            1800);
  EXPECT_EQ(tables.EtcValue<std::int32_t>(StringHandler::BusinessTrip, 1,
                                          StringHandler::BusinessTripGemsFallback),
            12);
  EXPECT_EQ(tables.EtcValue<float>(StringHandler::Offline, 4, 0.0f), 0.0f);
  EXPECT_TRUE(log.Contains("business_trip", engine::LogLevel::Error));
}

TEST(XmlTablesEtc, MissingEtcDocumentLeavesEveryEntryToItsFallback) {
  FakeAssets assets;
  XmlTables tables(assets.Source());
  engine::LogCapture log;
  // Without the document the call only logs; later reads must still work and return their
  // fallbacks.
  tables.InitEtcData();
  EXPECT_TRUE(log.Contains("XML file not assigned!", engine::LogLevel::Error));
  EXPECT_EQ(tables.EtcValue<std::int32_t>(StringHandler::Ad_boost, 1,
                                          StringHandler::AdBoostSecondsFallback),
            300);
}

TEST(StringHandlerTest, ParsesEtcStringsByType) {
  std::int32_t i = 0;
  float f = 0;
  std::string s;
  // Surrounding spaces and a leading plus sign are accepted for integers.
  StringHandler::ParseEtcString(" +42 ", i);
  EXPECT_EQ(i, 42);
  StringHandler::ParseEtcString("2.0", f);
  EXPECT_EQ(f, 2.0f);
  StringHandler::ParseEtcString("a b", s);
  EXPECT_EQ(s, "a b");
  EXPECT_THROW(StringHandler::ParseEtcString("1.5", i), std::runtime_error);
  EXPECT_THROW(StringHandler::ParseEtcString("", i), std::runtime_error);
  // One above the largest 32-bit integer, so it has to be refused, not wrapped round.
  EXPECT_THROW(StringHandler::ParseEtcString("2147483648", i), std::runtime_error);
  EXPECT_THROW(StringHandler::ParseEtcString("abc", f), std::runtime_error);
  bool b = false;
  try {
    StringHandler::ParseEtcString("1", b);
    // Reached only if nothing was thrown; the message is compared in full because the type, not
    // the text "1", is at fault.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unsupported type");
  }
}

}  // namespace
}  // namespace game
