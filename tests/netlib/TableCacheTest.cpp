/*
 * Plays the server's side of a table download by hand and checks what the cache asks for, keeps in
 * memory and writes to disk. A version list goes in through Full, the table records the batch of
 * names it wants, and Batch then hands it the rows, so Full has to come first. The files are read
 * back and decrypted, and a second table object opened on the same directory shows what a
 * restarted client would load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/ServicesScope.h"
#include "netlib/AppHarness.h"
#include "netlib/common/AES.h"
#include "netlib/common/CustomJson.h"

using App::TableVersionCheckFullNotify;
using App::TableVersionPatchNotify;
using App::VersionTable;
using harness::RecordingTable;
using Pallomir::Common::AES;
using Pallomir::Common::CustomJson;

namespace {

// Relative to the data root. Init and the direct file reads in these tests must use the same path
// to meet the same files.
constexpr const char* kDir = "live/datas/tables";

// Without json the entry is one the server merely lists; with json it is one that a download reply
// carries.
VersionTable Entry(std::string name, int64_t version, int64_t size = 10,
                   std::optional<std::string> json = std::nullopt) {
  VersionTable t;
  t.name = std::move(name);
  t.version = version;
  t.size = size;
  t.json_data = std::move(json);
  return t;
}

// A client whose cache agrees with this top version and count can load from disk without asking
// for the full list.
App::TableVersionCheckSimpleNotify Simple(int64_t top, int32_t count) {
  App::TableVersionCheckSimpleNotify notify;
  notify.top_version = top;
  notify.count = count;
  return notify;
}

struct TableCache : ::testing::Test {
  // Comes first because root is built from its path, and members are initialised in the order they
  // are declared.
  engine::testing::ServicesScope services;
  engine::DataDirectory root{services.Dir().Path()};
  RecordingTable table;

  void SetUp() override { table.Init(nullptr, kDir); }

  // The server lists `tables`; the client asks for what it lacks.
  void Full(std::vector<VersionTable> tables) {
    TableVersionCheckFullNotify notify;
    notify.tables = std::move(tables);
    table.OnVersionCheckFull(notify);
  }
  // Answers the batch that Full caused to be requested. It may name fewer tables than were asked
  // for, or arrive when nothing is awaited.
  void Batch(std::vector<VersionTable> tables) {
    TableVersionPatchNotify notify;
    notify.tables = std::move(tables);
    table.OnVersionPatchCache(notify);
  }
  // Returns the decrypted text of a cached file. The "<missing>" marker keeps an absent file apart
  // from one that decrypts to empty text.
  std::string Plain(const std::string& file) {
    auto stored = root.ReadText(std::string(kDir) + "/" + file);
    return stored ? AES::Decrypt(*stored) : std::string("<missing>");
  }
  std::vector<VersionTable> VersionFile() {
    return CustomJson::DeserializeObject<std::vector<VersionTable>>(Plain("versions"));
  }
};

TEST_F(TableCache, OnlyMissingAndOlderTablesAreFetched) {
  Full({Entry("BT_AD", 2)});
  Batch({Entry("BT_AD", 2, 10, R"([{"id":1}])")});
  ASSERT_EQ(table.completions, 1);

  Full({Entry("BT_AD", 2), Entry("BT_SHOP", 3), Entry("BT_URL", 1)});
  ASSERT_EQ(table.batches.size(), 2u);
  // Index 0 is the first round's request. BT_AD is already held at version 2, so the second
  // request names only the two tables that are not cached.
  EXPECT_EQ(table.batches[1], (std::vector<std::string>{"BT_SHOP", "BT_URL"}));
}

// The server answers only one of two tables: the download goes on past both and
// completes, instead of asking for the same batch again and again.
TEST_F(TableCache, AShortBatchReplyStillEndsTheDownload) {
  Full({Entry("BT_AD", 1), Entry("BT_SHOP", 1)});
  ASSERT_EQ(table.batches.size(), 1u);
  Batch({Entry("BT_AD", 1, 10, R"([{"id":5}])")});
  EXPECT_EQ(table.batches.size(), 1u);
  EXPECT_EQ(table.completions, 1);
  EXPECT_TRUE(table.LoadCompleted());
  EXPECT_EQ(table.failed, std::vector<std::string>{"BT_SHOP"});
  EXPECT_EQ(table.AdMap.count(5), 1u);
  ASSERT_EQ(table.ClientCacheTable().size(), 1u);

  // A late duplicate of the reply changes nothing.
  Batch({Entry("BT_SHOP", 1, 10, "[]")});
  EXPECT_EQ(table.completions, 1);
  // BT_SHOP came after the download had completed, so it is not added and the cache still lists
  // BT_AD alone.
  EXPECT_EQ(table.ClientCacheTable().size(), 1u);
}

TEST_F(TableCache, ABrokenTableKeepsTheOldRowsAndTheDownloadGoesOn) {
  Full({Entry("BT_SHOP", 1)});
  Batch({Entry("BT_SHOP", 1, 10, R"([{"id":7,"name":"gems"}])")});
  // Kept to compare with the file after the failed update below.
  const std::string goodFile = Plain("BT_SHOP");

  engine::LogCapture log;
  Full({Entry("BT_SHOP", 2), Entry("BT_AD", 2)});
  // The text "seven" cannot be read as a numeric id, so BT_SHOP fails. It comes first in the reply
  // on purpose: BT_AD behind it must still be applied.
  Batch({Entry("BT_SHOP", 2, 10, R"([{"id":"seven"}])"), Entry("BT_AD", 2, 10, "[{\"id\":3}]")});
  EXPECT_EQ(table.failed, std::vector<std::string>{"BT_SHOP"});
  EXPECT_TRUE(log.Contains("BT_SHOP", engine::LogLevel::Error));
  // One completion for each of the two rounds; a failed table does not hold back the second.
  EXPECT_EQ(table.completions, 2);
  ASSERT_EQ(table.ShopMap.count(7), 1u);
  EXPECT_EQ(table.ShopMap.at(7).name, "gems");
  EXPECT_EQ(table.AdMap.count(3), 1u);
  // On disk too: the good file and its version stay, so the next check asks again.
  EXPECT_EQ(Plain("BT_SHOP"), goodFile);
  for (const auto& t : VersionFile()) {
    if (t.name == "BT_SHOP") {
      EXPECT_EQ(t.version, 1);
    }
  }
}

TEST_F(TableCache, TheVersionFileHoldsNoRowsAndACorruptCacheIsFetchedAgain) {
  Full({Entry("BT_AD", 4), Entry("BT_URL", 4)});
  Batch({Entry("BT_AD", 4, 10, R"([{"id":1}])"), Entry("BT_URL", 4, 10, R"([{"id":2}])")});
  auto versions = VersionFile();
  ASSERT_EQ(versions.size(), 2u);
  // An absent json_data and an empty one are equally acceptable; what matters is that rows are
  // kept in the tables' own files and not a second time here.
  for (const auto& t : versions) EXPECT_EQ(t.json_data.value_or(""), "");
  EXPECT_EQ(Plain("versions").find("\"id\""), std::string::npos);
  EXPECT_EQ(table.TopVersion(), 4);
  EXPECT_EQ(table.TopVersionCount(), 2);

  // A file that no longer decrypts is reported and the other tables still load.
  root.WriteText(std::string(kDir) + "/BT_AD", "not the cipher");
  // A new object on the same directory has no rows in memory, so whatever it shows after the
  // version check came from disk.
  RecordingTable restarted;
  restarted.Init(nullptr, kDir);
  // Version 4 and count 2 equal what the cache reported above, so the tables are loaded from their
  // files. The damaged BT_AD is listed as failed, yet loading still completes with BT_URL.
  restarted.OnVersionCheckSimple(Simple(4, 2));
  EXPECT_EQ(restarted.failed, std::vector<std::string>{"BT_AD"});
  EXPECT_EQ(restarted.UrlMap.count(2), 1u);
  EXPECT_TRUE(restarted.LoadCompleted());

  // An unreadable version file counts as an empty cache.
  root.WriteText(std::string(kDir) + "/versions", "garbage");
  RecordingTable fresh;
  engine::LogCapture log;
  // The version file is read during Init, so the log capture has to be in place before this call.
  fresh.Init(nullptr, kDir);
  EXPECT_TRUE(fresh.ClientCacheTable().empty());
  // An empty cache reports -1, which is below the versions the server lists here.
  EXPECT_EQ(fresh.TopVersion(), -1);
  EXPECT_TRUE(log.Contains("versions", engine::LogLevel::Error) ||
              log.Contains(kDir, engine::LogLevel::Error));
}

TEST_F(TableCache, TableNamesBecomeSafeFileNames) {
  Full({Entry("bt_ad", 1), Entry("BT:URL", 1), Entry("../outside", 1), Entry("a/b", 1),
        Entry("versions", 1)});
  // Refused names are reported before any request goes out, in the order they were listed. Two of
  // them contain a path separator, and "versions" would overwrite the cache's own version file.
  EXPECT_EQ(table.failed, (std::vector<std::string>{"../outside", "a/b", "versions"}));
  ASSERT_EQ(table.batches.size(), 1u);
  EXPECT_EQ(table.batches[0], (std::vector<std::string>{"bt_ad", "BT:URL"}));
  Batch({Entry("bt_ad", 1, 10, R"([{"id":8}])"), Entry("BT:URL", 1, 10, R"([{"id":9}])")});
  EXPECT_EQ(table.AdMap.count(8), 1u);
  // The colon is dropped from the file name, so BT:URL is stored as BTURL.
  EXPECT_NE(Plain("BTURL"), "<missing>");
  // From live/datas/tables the name "../outside" would lead to this path, so nothing may exist
  // there.
  EXPECT_FALSE(std::filesystem::exists(services.Dir().Path() / "live/datas/outside"));

  RecordingTable restarted;
  restarted.Init(nullptr, kDir);
  restarted.OnVersionCheckSimple(Simple(1, 2));
  // The cached names still match after a restart: no full list is asked for, and the lower-case
  // bt_ad finds its way into AdMap again.
  EXPECT_EQ(restarted.fullChecks, 0);
  EXPECT_TRUE(restarted.failed.empty());
  EXPECT_EQ(restarted.AdMap.count(8), 1u);
}

TEST_F(TableCache, KeyedTablesKeepTheLaterRowAndEveryRowInTheList) {
  // The list keeps both rows, while the map is keyed by id, so the second row replaces the first
  // there.
  ASSERT_TRUE(table.OnParse("BT_SHOP", R"([{"id":1,"name":"first"},{"id":1,"name":"second"}])"));
  EXPECT_EQ(table.Shops.size(), 2u);
  EXPECT_EQ(table.ShopMap.at(1).name, "second");
  ASSERT_TRUE(table.OnParse("BT_CONFIG", R"([{"key":"max","value":9}])"));
  int32_t value = 0;
  EXPECT_TRUE(table.ConfigTryGetValue("max", value));
  EXPECT_EQ(value, 9);
  EXPECT_FALSE(table.ConfigTryGetValue("min", value));
  // A failed lookup also resets the output to 0; the 9 from the lookup before does not remain.
  EXPECT_EQ(value, 0);
  // Nothing to read leaves the rows; a name of no table is ignored; no name is no table.
  EXPECT_TRUE(table.OnParse("BT_SHOP", ""));
  EXPECT_TRUE(table.OnParse("BT_SHOP", "null"));
  EXPECT_EQ(table.Shops.size(), 2u);
  EXPECT_TRUE(table.OnParse("BT_OTHER", "[1]"));
  EXPECT_FALSE(table.OnParse("", "[]"));
  // A single object where an array is expected throws. The two rows read earlier must survive, so
  // the old rows may be replaced only once the new text has been read in full.
  EXPECT_THROW(table.OnParse("BT_SHOP", R"({"id":1})"), std::exception);
  EXPECT_EQ(table.Shops.size(), 2u);
}

TEST_F(TableCache, ReadsTheResetTypeByName) {
  ASSERT_TRUE(table.OnParse(
      "BT_ASSET",
      R"([{"id":1,"reset_type":"WEEKLY","reset_value":3},{"id":2,"reset_type":"daily"}])"));
  // Names are matched without regard to case: "WEEKLY" and "daily" are both recognised.
  EXPECT_EQ(table.AssetMap.at(1).reset_type, App::RESET_TYPE::WEEKLY);
  EXPECT_EQ(table.AssetMap.at(2).reset_type, App::RESET_TYPE::DAILY);
}

TEST_F(TableCache, ClearJsonFileRemovesTheWholeDirectory) {
  App::BaseDataTable::SaveJsonFile(kDir, "x", "plain", false);
  EXPECT_EQ(App::BaseDataTable::LoadJsonFile(kDir, "x", false), "plain");
  // A missing file reads as empty text, not as an error.
  EXPECT_EQ(App::BaseDataTable::LoadJsonFile(kDir, "missing", true), "");
  App::BaseDataTable::ClearJsonFile(kDir);
  EXPECT_FALSE(root.Exists(kDir));
  // Clearing a directory that is already gone must be harmless, since there may be no cache yet.
  EXPECT_NO_THROW(App::BaseDataTable::ClearJsonFile(kDir));
}

}  // namespace
