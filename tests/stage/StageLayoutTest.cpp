/*
 * Checks how stage layout text becomes a StageLayout, and how bad text becomes a StageLayoutError
 * that names a file and a field. Most tests start from one valid small stage held as JSON, spoil a
 * single value, turn it back into text and compare the field path in the error. The fixture
 * further down moves the asset root to a temporary directory, so that Load can be given files
 * whose names and contents disagree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Assets.h"
#include "scenes/StageLayoutError.h"
#include "scenes/StageLayoutReader.h"

using game::StageLayout;
using game::StageLayoutError;
using game::StageLayoutReader;
using nlohmann::json;

namespace {

constexpr const char* kSmallStage = "stages/Stage_Test.json";

// Parses the asset anew on each call, so a case can spoil its copy without touching the next
// one's.
json SmallStage() {
  return json::parse(*engine::Assets::LoadText(kSmallStage));
}

}  // namespace

TEST(StageLayoutTest, TheSmallStageReadsWithItsDefaults) {
  StageLayout layout = StageLayoutReader::LoadAsset(kSmallStage);
  EXPECT_EQ(layout.file, kSmallStage);
  EXPECT_FALSE(layout.driveThrough);
  ASSERT_EQ(layout.tables.size(), 1u);
  const StageLayout::TableLayout& t = layout.tables[0];
  EXPECT_TRUE(t.active);
  ASSERT_EQ(t.chairs.size(), 2u);
  EXPECT_TRUE(t.chairs[0].active);
  EXPECT_FALSE(t.chairs[1].active);
  EXPECT_TRUE(t.imgs[0].shown);
  EXPECT_FALSE(t.imgs[1].shown);
  EXPECT_EQ(layout.stations.at(0).foodNum, 1);
  EXPECT_EQ(layout.mainSpot, (engine::Vector2{1.2f, -1.2f}));
  EXPECT_FLOAT_EQ(layout.camera.clampMin, -9.6f);  // no camera block: the defaults
  EXPECT_FLOAT_EQ(layout.camera.orthoSize, 13);
}

TEST(StageLayoutTest, ABrokenLayoutNamesTheFileAndTheField) {
  struct Case {
    const char* field;
    std::function<void(json&)> breakIt;
  };
  // The field is the path the reader must blame. Where two entries clash, that is the later one:
  // copying station 0 to the end repeats its foodNum, and the error points at stations[1].foodNum.
  const Case cases[] = {
      {"stations", [](json& j) { j.erase("stations"); }},
      {"stations", [](json& j) { j["stations"] = json::array(); }},
      {"stations[1].foodNum", [](json& j) { j["stations"].push_back(j["stations"][0]); }},
      {"stations[0].benches", [](json& j) { j["stations"][0]["benches"] = json::array(); }},
      {"stations[0].benches[0].stand",
       [](json& j) {
         // Two numbers, so the shape is right and it is the value that has to be refused.
         j["stations"][0]["benches"][0]["stand"] = {0, 40};
       }},
      {"tables[0].chairs[0].position",
       [](json& j) { j["tables"][0]["chairs"][0]["position"] = {1}; }},
      {"tables[0].chairs[1].position",
       [](json& j) {
         // Chair 1 is the inactive one in this stage, so positions are checked for seats that are
         // not yet in service too.
         j["tables"][0]["chairs"][1]["position"] = {30, 0};
       }},
      {"tables[0].chiars", [](json& j) { j["tables"][0]["chiars"] = j["tables"][0]["chairs"]; }},
      {"tables[0].orders", [](json& j) { j["tables"][0]["orders"] = json::array(); }},
      {"tables[0].imgs[0].size",
       [](json& j) {
         j["tables"][0]["imgs"][0]["size"] = {-1, 1};
       }},
      {"tables[0].active", [](json& j) { j["tables"][0]["active"] = "yes"; }},
      {"tables", [](json& j) { j["tables"] = json::array(); }},
      {"grid.max",
       [](json& j) {
         // With min and max in conflict, the error goes to max.
         j["grid"]["max"] = {-3, 2};
       }},
      {"grid.min",
       [](json& j) {
         // Grid corners are whole cell indexes, so 0.5 is refused although it is a valid number.
         j["grid"]["min"] = {0.5, 1};
       }},
      {"guestStart",
       [](json& j) {
         j["guestStart"] = {-99, 0};
       }},
      {"serverSlots[0]",
       [](json& j) {
         j["serverSlots"][0] = {0, -99};
       }},
      {"main",
       [](json& j) {
         j["main"] = {99, 0};
       }},
      {"kitchens[0].pickups", [](json& j) { j["kitchens"][0]["pickups"][0]["active"] = false; }},
      {"kitchens[0].plates", [](json& j) { j["kitchens"][0].erase("plates"); }},
      {"kitchens", [](json& j) { j.erase("kitchens"); }},
      {"driveCounter", [](json& j) { j["driveThrough"] = true; }},
      {"camera.clampMax",
       [](json& j) {
         // The small stage has no camera block, so this adds one. Each limit is fine alone; only
         // the pair, 1 above 0, is wrong.
         j["camera"] = {{"clampMin", 1.0}, {"clampMax", 0.0}};
       }},
      {"location", [](json& j) { j["location"] = 1.5; }},
      {"walls[0].size", [](json& j) { j["walls"][0].erase("size"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    json doc = SmallStage();
    c.breakIt(doc);
    try {
      StageLayoutReader::Parse(doc.dump(), "Stage_9_9.json");
      // ADD_FAILURE records the miss and lets the remaining cases run, where FAIL would leave the
      // test.
      ADD_FAILURE() << "read without complaint";
    } catch (const StageLayoutError& e) {
      EXPECT_EQ(e.File(), "Stage_9_9.json");
      EXPECT_EQ(e.Field(), c.field);
      // rfind with start 0 can match only at index 0, which makes this a starts-with check.
      EXPECT_EQ(std::string(e.what()).rfind(std::string("Stage_9_9.json: ") + c.field, 0), 0u)
          << e.what();
    }
  }
}

// Numbers that JSON allows but the library or the field's type cannot hold are the
// reader's error too, not an exception that slips past it.
TEST(StageLayoutTest, ANumberOutOfRangeNamesTheFileAndTheField) {
  struct Case {
    const char* field;
    const char* number;
    std::function<json&(json&)> at;
  };
  // 1e999 is too big for a double, and 1e39 fits a double but not a float, which ends near 3.4e38.
  // 3000000000 is above the 32-bit maximum of 2147483647, -2147483649 is one below the minimum,
  // and 4294967296 is 2^32, which would wrap to 0 if cut to 32 bits.
  const Case cases[] = {
      {"stage", "1e999", [](json& j) -> json& { return j["stage"]; }},
      {"location", "-1e999", [](json& j) -> json& { return j["location"]; }},
      {"stage", "3000000000", [](json& j) -> json& { return j["stage"]; }},
      {"stations[0].foodNum", "-2147483649",
       [](json& j) -> json& { return j["stations"][0]["foodNum"]; }},
      {"tables[0].chairs[1].position[0]", "1e999",
       [](json& j) -> json& { return j["tables"][0]["chairs"][1]["position"][0]; }},
      {"tables[0].position[1]", "1e39",
       [](json& j) -> json& { return j["tables"][0]["position"][1]; }},
      {"grid.max[0]", "4294967296", [](json& j) -> json& { return j["grid"]["max"][0]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    json doc = SmallStage();
    c.at(doc) = "NUMBER";
    std::string text = doc.dump();
    // A json value cannot hold 1e999, so the number is put in as text. The marker is dumped with
    // its quotes, 6 + 2 = 8 characters, and all 8 go, leaving a bare number.
    text.replace(text.find("\"NUMBER\""), 8, c.number);
    try {
      StageLayoutReader::Parse(text, "Stage_9_9.json");
      ADD_FAILURE() << "read without complaint";
    } catch (const StageLayoutError& e) {
      EXPECT_EQ(e.File(), "Stage_9_9.json");
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
  }
}

TEST(StageLayoutTest, TextThatIsNotJsonNamesTheFile) {
  try {
    // The object breaks off after a comma, so there is no field to blame and the message names the
    // file alone.
    StageLayoutReader::Parse("{\"location\": 1,", "Stage_9_9.json");
    FAIL();
  } catch (const StageLayoutError& e) {
    EXPECT_EQ(e.Field(), "");
    EXPECT_NE(std::string(e.what()).find("Stage_9_9.json: not valid JSON"), std::string::npos);
  }
}

class StageLayoutFilesTest : public ::testing::Test {
 protected:
  // The fixture's address in the name keeps directories of fixtures alive at the same time apart.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("stage_layout_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  json small;
  void SetUp() override {
    // Read before SetRoot: afterwards asset paths lead to the temporary directory, which does not
    // hold the small stage.
    small = SmallStage();
    std::filesystem::create_directories(dir / "stages");
    engine::Assets::SetRoot(dir);
  }
  void TearDown() override {
    engine::Assets::Reset();
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& name, const json& doc) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a Load that follows.
    std::ofstream(dir / "stages" / name) << doc.dump();
  }
};

TEST_F(StageLayoutFilesTest, AStageLoadsOnlyFromItsOwnFileAndItsOwnNumbers) {
  json doc = small;
  doc["location"] = 3;
  doc["stage"] = 4;
  Write("Stage_3_4.json", doc);
  EXPECT_EQ(StageLayoutReader::Load(3, 4).stage, 4);

  // Same file name, but the contents now claim stage 5, so a request for stage 4 must fail on that
  // field.
  doc["stage"] = 5;
  Write("Stage_3_4.json", doc);
  try {
    StageLayoutReader::Load(3, 4);
    FAIL();
  } catch (const StageLayoutError& e) {
    EXPECT_EQ(e.File(), "stages/Stage_3_4.json");
    EXPECT_EQ(e.Field(), "stage");
  }
  try {
    StageLayoutReader::Load(3, 9);
    FAIL();
  } catch (const StageLayoutError& e) {
    EXPECT_EQ(e.File(), "stages/Stage_3_9.json");
    EXPECT_NE(std::string(e.what()).find("no such layout"), std::string::npos);
  }
}
